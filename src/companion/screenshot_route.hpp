#pragma once

#include <expected>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "companion/routes.hpp"

namespace korvo::companion {

inline constexpr unsigned kMaxScreenshotWidth = 4096;
inline constexpr std::string_view kScreenshotRequestEvent = "korvo-screenshot-request";

// What GET /api/screenshot asks for: the whole board or the window's view, at an optional width.
struct ScreenshotQuery {
    bool view = false;
    std::optional<unsigned> width;
};

bool is_screenshot_route(std::string_view target);

// The query of the raw target; a 400 answer for a width that is not a whole number from 1 to 4096.
std::expected<ScreenshotQuery, HttpAnswer> parse_screenshot_query(std::string_view target);

// The event payload that asks the editor for the picture: {"requestId","view","width"}.
nlohmann::json screenshot_request_payload(std::string_view request_id, const ScreenshotQuery& query);

HttpAnswer png_answer(std::string png);
HttpAnswer screenshot_timeout_answer();

}  // namespace korvo::companion
