/*
 * Decides where the webview may go by comparing an address's scheme, then its host or its origin,
 * with fixed values. The helpers return views into the caller's address, so nothing is copied, and
 * an empty view means that part could not be found. Whatever matches no rule is refused.
 */
#include "lib/navigation_rule.hpp"

#include "lib/identity.hpp"
#include "lib/security_policy.hpp"

namespace korvo {
namespace {

// Host of an hierarchical address: between "//" and the first of "/?#", without user info or port.
std::string_view host_of(std::string_view rest_after_scheme) {
    if (!rest_after_scheme.starts_with("//")) return {};
    auto authority = rest_after_scheme.substr(2);
    // The path is cut off before the search for user info, so an "@" in a path cannot pass for the
    // host separator: "//a/@b" gives "a".
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (auto at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
    // A bracketed IPv6 host contains colons, so it ends at the bracket: "[::1]:80" gives "[::1]".
    // Without a closing bracket, npos + 1 wraps to 0 and the host is empty.
    if (authority.starts_with('[')) return authority.substr(0, authority.find(']') + 1);
    return authority.substr(0, authority.find(':'));
}

std::string_view origin_of(std::string_view address) {
    auto scheme_end = address.find("://");
    if (scheme_end == std::string_view::npos) return {};
    auto path_start = address.find_first_of("/?#", scheme_end + 3);
    return address.substr(0, path_start);
}

}  // namespace

bool navigation_allowed(std::string_view address, BuildKind kind) {
    auto colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    const std::string_view scheme = address.substr(0, colon);
    const std::string_view rest = address.substr(colon + 1);
    if (scheme == "ipc" || scheme == identity::page_scheme || scheme == "asset") return true;
    if (scheme == "http" || scheme == "https") {
        // The local host matches on whatever port, while the dev server must match scheme, host
        // and port together.
        if (host_of(rest) == identity::local_http_host) return true;
        return kind == BuildKind::Development && origin_of(address) == identity::dev_server_origin;
    }
    return false;
}

}  // namespace korvo
