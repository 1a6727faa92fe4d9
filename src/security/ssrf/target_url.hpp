#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/app_error.hpp"

namespace korvo::ssrf {

// One remote image address after the URL check.
struct ParsedTargetUrl {
    std::string scheme;          // text before "://", ASCII-lower-cased
    std::string host;            // host name or address literal; an IPv6 literal without brackets
    std::string request_target;  // path, query and fragment, starting at "/", "?" or "#"; "/" when absent
    std::uint16_t port = 0;      // explicit port, else 443 for https and 80 for http

    bool operator==(const ParsedTargetUrl&) const = default;
};

// Checks an http(s) address for control characters, white space, credentials and curl globbing
// characters, and splits it into its parts. Failures are asset validation errors.
Result<ParsedTargetUrl> parse_and_validate_url(std::string_view url);

// The absolute address a Location header leads to from `current`. Relative targets are written
// with the port always present and an IPv6 host in brackets, so the result passes the URL check.
std::string resolve_redirect_url(const ParsedTargetUrl& current, std::string_view location);

}  // namespace korvo::ssrf
