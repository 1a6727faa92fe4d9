#include "companion/routes.hpp"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <optional>

#include <simdjson.h>

#include "companion/agent_payload.hpp"
#include "companion/companion_log.hpp"
#include "companion/json_nesting.hpp"

namespace korvo::companion {

namespace {

constexpr std::string_view kEmptyBoard = R"({"title":"Untitled","items":[],"connections":[]})";
constexpr std::size_t kLoggedTargetLength = 200;

// nlohmann::json keeps object keys in ascending order, which is the order these answers use. The
// parser's messages quote what it last read, which may end inside a UTF-8 sequence: such bytes are
// written as U+FFFD instead of failing the answer.
std::string compact(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

const std::string& status_document() {
    static const std::string document = compact({
        {"app", "korvo"},
        {"cli", true},
        {"companion", true},
        {"endpoints",
         {"GET /api/status", "GET /api/board", "GET /api/screenshot", "POST /api/agent/command", "POST /api/cli", "POST /api/image",
          "POST /api/text", "POST /api/queue"}},
        {"status", "ok"},
        {"version", "1.2.1"},
    });
    return document;
}

bool starts_with(std::string_view text, std::string_view prefix) { return text.starts_with(prefix); }

std::optional<std::string> read_board_text(const CompanionConfig& config) {
    if (!config.board_file_path) return std::nullopt;
    std::expected<std::filesystem::path, std::string> path;
    try {
        path = config.board_file_path();
    } catch (...) {
        // Resolving the data folder is the application's business; whatever goes wrong there,
        // a reader of the board gets the empty board.
        return std::nullopt;
    }
    if (!path) return std::nullopt;
    std::ifstream file(*path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad() || !simdjson::validate_utf8(text)) return std::nullopt;
    return text;
}

void emit(const CompanionConfig& config, std::string_view event, const nlohmann::json& payload) {
    if (!config.emit) return;
    try {
        config.emit(event, payload);
    } catch (...) {
        // The editor may be gone or busy; the client's request was still valid.
    }
}

std::string parser_message(const nlohmann::json::exception& error) {
    // Drop the library's "[json.exception.parse_error.101] " tag; the rest says what and where.
    std::string_view text = error.what();
    if (auto tag_end = text.find("] "); text.starts_with("[json.exception") && tag_end != std::string_view::npos) {
        text.remove_prefix(tag_end + 2);
    }
    return std::string(text);
}

std::string render_target(const nlohmann::json& payload) {
    if (!payload.is_object()) return "None";
    auto target = payload.find("target");
    if (target == payload.end()) return "None";
    // Escaped JSON keeps the log line on one line; a huge member is cut.
    std::string text = target->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > kLoggedTargetLength) text = text.substr(0, kLoggedTargetLength) + "...";
    return text;
}

HttpAnswer status_answer(const CompanionConfig&) { return {200, status_document()}; }

HttpAnswer board_answer(const CompanionConfig& config) {
    auto board = read_board_text(config);
    return {200, board ? std::move(*board) : std::string(kEmptyBoard)};
}

// GET routes by the raw target (query string included), tried in order; the first match answers.
enum class Match { Exact, Prefix };
struct GetRoute {
    std::string_view path;
    Match match;
    HttpAnswer (*answer)(const CompanionConfig& config);
};
constexpr std::array kGetRoutes{
    GetRoute{"/", Match::Exact, status_answer},
    GetRoute{"/api/status", Match::Prefix, status_answer},
    GetRoute{"/api/board", Match::Prefix, board_answer},
};

}  // namespace

HttpAnswer error_answer(unsigned status, std::string_view message) {
    return {status, compact({{"error", message}, {"ok", false}})};
}

HttpAnswer body_too_large_answer() { return error_answer(413, "Request body exceeds 5 MB limit"); }

HttpAnswer options_answer() { return {204, ""}; }

HttpAnswer method_not_allowed_answer() { return {405, R"({"ok":false,"error":"Method not allowed"})"}; }

HttpAnswer internal_error_answer() { return error_answer(500, "Internal server error"); }

HttpAnswer answer_get(std::string_view target, const CompanionConfig& config) {
    auto route = std::ranges::find_if(kGetRoutes, [target](const GetRoute& candidate) {
        return candidate.match == Match::Exact ? target == candidate.path : starts_with(target, candidate.path);
    });
    if (route == kGetRoutes.end()) return {404, R"({"ok":false,"error":"Not found"})"};
    return route->answer(config);
}

HttpAnswer answer_post(std::string_view target, std::string_view body, const CompanionConfig& config) {
    if (!simdjson::validate_utf8(body)) return error_answer(400, "Request body must be valid UTF-8");
    if (nesting_exceeds(body, kMaxJsonNesting)) {
        return error_answer(400, "Invalid JSON: nesting deeper than " + std::to_string(kMaxJsonNesting) + " levels");
    }
    nlohmann::json payload;
    try {
        payload = nlohmann::json::parse(body);
    } catch (const nlohmann::json::exception& error) {
        // Not only syntax errors: a number beyond a double (1e400, a 400-digit integer) is refused as well.
        return error_answer(400, "Invalid JSON: " + parser_message(error));
    }

    if (starts_with(target, "/api/agent/command") || starts_with(target, "/api/cli")) {
        auto count = validate_agent_payload(payload);
        if (!count) return error_answer(400, count.error());
        emit(config, "korvo-agent-command", payload);
        return {200, compact({{"accepted", true}, {"count", *count}, {"ok", true}})};
    }

    log_line(config, "[Korvo Companion] Received clip payload: target=" + render_target(payload));
    emit(config, "chrome-extension-clip", payload);
    return {200, R"({"ok":true,"success":true})"};
}

}  // namespace korvo::companion
