/*
 * Splits an http(s) address into scheme, host, port and request target, and builds the next
 * address from a Location value. Parsing scans the whole text for malformed UTF-8 and forbidden
 * characters first, then cuts out the authority, and takes that apart into host and port last.
 * Redirect resolution joins strings without validating them, so its result has to go through
 * parse_and_validate_url before it is used.
 */
#include "security/ssrf/target_url.hpp"

#include <charconv>
#include <optional>

#include "security/ssrf/text_scan.hpp"

namespace korvo::ssrf {
namespace {

constexpr std::uint16_t kHttpsPort = 443;
constexpr std::uint16_t kHttpPort = 80;

AppError url_error(std::string message) { return AppError::asset_validation(std::move(message)); }

// Control characters (C0, DEL and C1), the space, and Unicode white space.
bool is_forbidden_code_point(char32_t c) {
    return c <= 32 || (c >= 127 && c <= 159) || is_unicode_whitespace(c);
}

// Decimal digits only: a sign or anything else makes the port invalid.
std::optional<std::uint16_t> parse_port(std::string_view text) {
    std::uint16_t port = 0;
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    // from_chars reports values above 65535 as out of range, and the end check refuses trailing
    // text: "65536" and "80a" give nullopt, "0080" gives 80.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return port;
}

bool starts_with_http_scheme(std::string_view text) {
    return text.starts_with("http://") || text.starts_with("https://");
}

// IPv6 literals, and any other host that was only readable inside brackets, go back in brackets.
std::string authority_for(const ParsedTargetUrl& url) {
    // The stored host has lost its brackets, and without them the next parse would split it at its
    // first colon. Host "::1" with port 443 becomes "[::1]:443".
    const bool needs_brackets = url.host.find_first_of(":[") != std::string::npos;
    std::string authority = needs_brackets ? "[" + url.host + "]" : url.host;
    authority += ':';
    authority += std::to_string(url.port);
    return authority;
}

}  // namespace

Result<ParsedTargetUrl> parse_and_validate_url(std::string_view url) {
    if (!starts_with_http_scheme(url)) return std::unexpected(url_error("Only HTTP(S) URLs are permitted"));

    std::size_t pos = 0;
    while (pos < url.size()) {
        const auto code_point = next_code_point(url, pos);
        // A failed decode leaves `pos` where it was, so the loop has to end here or it would never
        // advance.
        if (!code_point) return std::unexpected(url_error("Invalid image URL structure"));
        if (is_forbidden_code_point(*code_point)) {
            return std::unexpected(url_error("URL contains control characters or whitespace"));
        }
    }

    const std::size_t scheme_end = url.find("://");
    if (scheme_end == std::string_view::npos) return std::unexpected(url_error("Invalid image URL structure"));
    ParsedTargetUrl parsed;
    parsed.scheme = ascii_lower(url.substr(0, scheme_end));
    const std::uint16_t default_port = parsed.scheme == "https" ? kHttpsPort : kHttpPort;

    const std::string_view after_scheme = url.substr(scheme_end + 3);
    const std::size_t authority_end = after_scheme.find_first_of("/?#");
    const std::string_view authority = after_scheme.substr(0, authority_end);
    const std::string_view request_target =
        authority_end == std::string_view::npos ? std::string_view("/") : after_scheme.substr(authority_end);
    if (authority.empty()) return std::unexpected(url_error("Image URL has empty host authority"));
    parsed.request_target = std::string(request_target);

    // The search covers the authority alone; an "@" in the path or query is accepted.
    if (authority.find('@') != std::string_view::npos) {
        return std::unexpected(url_error("URLs containing userinfo credentials are not permitted"));
    }
    const AppError globbing = url_error("URLs containing globbing characters are not permitted");
    // curl would expand such patterns into several addresses. Braces are refused anywhere, but
    // square brackets just in the request target at this point, because the authority may hold an
    // IPv6 literal.
    if (url.find_first_of("{}") != std::string_view::npos ||
        request_target.find_first_of("[]") != std::string_view::npos) {
        return std::unexpected(globbing);
    }

    std::string_view host;
    if (authority.front() == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string_view::npos) return std::unexpected(url_error("Mismatched IPv6 bracket in URL"));
        // For "[::1]:8443" `close` is 4, so the host is the three characters "::1" and the port
        // text starts at index 6.
        host = authority.substr(1, close - 1);
        parsed.port = default_port;
        if (close + 1 < authority.size() && authority[close + 1] == ':') {
            // Port 0 passes here; the connection to it simply fails.
            const auto port = parse_port(authority.substr(close + 2));
            if (!port) return std::unexpected(url_error("Invalid IPv6 port in URL"));
            parsed.port = *port;
        }
    } else {
        if (authority.find_first_of("[]") != std::string_view::npos) return std::unexpected(globbing);
        // Splitting at the first colon makes an unbracketed IPv6 literal fail: "::1" leaves ":1"
        // as port text, which parse_port refuses. Without a colon, substr takes the whole
        // authority.
        const std::size_t colon = authority.find(':');
        host = authority.substr(0, colon);
        parsed.port = default_port;
        if (colon != std::string_view::npos) {
            const auto port = parse_port(authority.substr(colon + 1));
            if (!port) return std::unexpected(url_error("Invalid port number in URL"));
            if (*port == 0) return std::unexpected(url_error("Port 0 is invalid"));
            parsed.port = *port;
        }
    }
    // Reached by "[]" and by ":443", whose port is valid although nothing stands before it.
    if (host.empty()) return std::unexpected(url_error("Image URL hostname cannot be empty"));
    parsed.host = std::string(host);
    return parsed;
}

std::string resolve_redirect_url(const ParsedTargetUrl& current, std::string_view location) {
    const std::string_view target = trim_unicode_whitespace(location);
    if (starts_with_http_scheme(target)) return std::string(target);
    // Has to be tested before the single slash, which would also match and turn the new host into
    // a path on the current one.
    if (target.starts_with("//")) return current.scheme + ":" + std::string(target);
    const std::string origin = current.scheme + "://" + authority_for(current);
    if (target.starts_with("/")) return origin + std::string(target);

    // With "/a/b.png" as the current target, "c.png" leads to "/a/c.png". A target without a
    // slash, such as "?x=1", counts as being in "/".
    const std::size_t last_slash = current.request_target.rfind('/');
    const std::string base_folder =
        last_slash == std::string::npos ? std::string("/") : current.request_target.substr(0, last_slash + 1);
    return origin + base_folder + std::string(target);
}

}  // namespace korvo::ssrf
