// Feeds raw request bytes through the HTTP parser the server uses and then through the server's own
// handling: the Host and Origin checks and the GET and POST routes. Beyond crashes, sanitizer reports
// and exceptions (which would end the application), it checks that every answer is one of the
// server's statuses with a JSON body, and that an accepted agent payload is relayed with its count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

#include "companion/agent_payload.hpp"
#include "companion/request_guard.hpp"
#include "companion/routes.hpp"

namespace {

namespace http = boost::beast::http;
using korvo::companion::HttpAnswer;

std::string_view view(boost::beast::string_view text) { return {text.data(), text.size()}; }

const korvo::companion::CompanionConfig& config() {
    static const korvo::companion::CompanionConfig config = [] {
        korvo::companion::CompanionConfig made;
        made.port = 48123;
        // The application hands the payload on as JSON text; writing it must not fail either.
        made.emit = [](std::string_view, const nlohmann::json& payload) { (void)payload.dump(); };
        made.board_file_path = []() -> std::expected<std::filesystem::path, std::string> {
            return std::filesystem::path("/nonexistent/korvo_board_v1.json");
        };
        made.print_line = [](std::string_view) {};
        made.print_error_line = [](std::string_view) {};
        return made;
    }();
    return config;
}

void check_answer(const HttpAnswer& answer) {
    if (answer.status != 200 && answer.status != 400 && answer.status != 404) std::abort();
    if (!nlohmann::json::accept(answer.body)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    http::request_parser<http::string_body> parser;
    parser.eager(true);
    parser.body_limit(korvo::companion::kBodyLimit);
    boost::beast::error_code ec;
    parser.put(boost::asio::buffer(data, size), ec);
    if (ec == http::error::need_more) parser.put_eof(ec);
    if (ec || !parser.is_done()) return 0;

    const auto& request = parser.get();
    for (const auto& field : request) {
        if (field.name() == http::field::host) (void)korvo::companion::is_loopback_host(view(field.value()), 48123);
        if (field.name() == http::field::origin) (void)korvo::companion::is_web_page_origin(view(field.value()));
    }
    const std::string_view target = view(request.target());
    if (request.method() == http::verb::get) check_answer(korvo::companion::answer_get(target, config()));
    if (request.method() != http::verb::post) return 0;

    const HttpAnswer answer = korvo::companion::answer_post(target, request.body(), config());
    check_answer(answer);
    const bool agent_route = target.starts_with("/api/agent/command") || target.starts_with("/api/cli");
    if (answer.status == 200 && agent_route) {
        const auto count = korvo::companion::validate_agent_payload(nlohmann::json::parse(request.body()));
        if (!count || nlohmann::json::parse(answer.body).at("count") != *count) std::abort();
    }
    return 0;
}
