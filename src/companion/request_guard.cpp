/*
 * Judges a request by the text of its Host and Origin headers alone, ignoring letter case in names
 * and schemes and keeping no state between calls.
 */
#include "companion/request_guard.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace korvo::companion {

namespace {

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equals_ignoring_case(text.substr(0, prefix.size()), prefix);
}

}  // namespace

bool is_loopback_host(std::string_view host, std::uint16_t port) {
    static constexpr std::array<std::string_view, 3> kLoopbackNames{"127.0.0.1", "localhost", "[::1]"};
    // The last colon starts the port, since an IPv6 name has colons of its own: "[::1]:48123"
    // splits into "[::1]" and "48123". A bare "[::1]" splits inside the brackets and then fails
    // the port comparison.
    auto colon = host.rfind(':');
    if (colon == std::string_view::npos) return false;
    auto name = host.substr(0, colon);
    if (host.substr(colon + 1) != std::to_string(port)) return false;
    return std::ranges::any_of(kLoopbackNames, [&](std::string_view loopback) {
        return equals_ignoring_case(name, loopback);
    });
}

bool is_web_page_origin(std::string_view origin) {
    return origin == "null" || starts_with_ignoring_case(origin, "http:") ||
           starts_with_ignoring_case(origin, "https:");
}

}  // namespace korvo::companion
