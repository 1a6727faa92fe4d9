/*
 * Reads the options of a screenshot request from its raw target and builds the editor's event
 * payload and the HTTP answers. Parsing yields either a complete query or a ready 400 answer, so
 * the caller can send the error unchanged.
 */
#include "companion/screenshot_route.hpp"

#include <charconv>

namespace korvo::companion {

namespace {

constexpr std::string_view kRoute = "/api/screenshot";

std::optional<unsigned> whole_number(std::string_view text) {
    unsigned value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first character that is not a digit, so "12px" leaves `end` short of
    // the text's end. Empty text, a sign and a value too large for unsigned set `error`.
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

bool is_screenshot_route(std::string_view target) { return target.starts_with(kRoute); }

std::expected<ScreenshotQuery, HttpAnswer> parse_screenshot_query(std::string_view target) {
    ScreenshotQuery query;
    auto mark = target.find('?');
    if (mark == std::string_view::npos) return query;
    std::string_view rest = target.substr(mark + 1);
    while (!rest.empty()) {
        auto amp = rest.find('&');
        std::string_view pair = rest.substr(0, amp);
        // Without another '&' the rest becomes empty and ends the loop; substr(amp + 1) would wrap
        // to 0 and read the same pair again.
        rest = amp == std::string_view::npos ? std::string_view{} : rest.substr(amp + 1);
        auto equals = pair.find('=');
        std::string_view key = pair.substr(0, equals);
        std::string_view value = equals == std::string_view::npos ? std::string_view{} : pair.substr(equals + 1);
        if (key == "view") {
            query.view = value == "1" || value == "true";
        } else if (key == "width") {
            auto width = whole_number(value);
            if (!width || *width < 1 || *width > kMaxScreenshotWidth) {
                return std::unexpected(error_answer(400, "width must be a whole number from 1 to 4096"));
            }
            query.width = width;
        }
    }
    return query;
}

nlohmann::json screenshot_request_payload(std::string_view request_id, const ScreenshotQuery& query) {
    return {{"requestId", request_id},
            {"view", query.view},
            {"width", query.width ? nlohmann::json(*query.width) : nlohmann::json(nullptr)}};
}

HttpAnswer png_answer(std::string png) { return {200, std::move(png), "image/png"}; }

HttpAnswer screenshot_timeout_answer() { return error_answer(504, "The editor did not answer within 10 seconds"); }

}  // namespace korvo::companion
