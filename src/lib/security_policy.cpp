/*
 * Builds the content security policy as one header-style string and prepares the nonce that ties
 * it to the entry page. A nonce comes from make_style_nonce, and the same value has to go to both
 * security_policy and add_style_nonce for the page's styles to apply.
 */
#include "lib/security_policy.hpp"

#include <array>
#include <span>

#include <openssl/rand.h>

#include "common/base64.hpp"
#include "lib/identity.hpp"

namespace korvo {

std::string security_policy(BuildKind kind, std::string_view style_nonce, std::string_view announcement_origin) {
    const bool development = kind == BuildKind::Development;
    const std::string ipc_sources = "ipc: " + std::string(identity::ipc_http_origin);
    std::string policy;
    // Joins directives with "; " but puts none before the first, giving text such as "object-src
    // 'none'; base-uri 'self'".
    auto directive = [&policy](std::string_view name, const std::string& sources) {
        if (!policy.empty()) policy += "; ";
        policy += name;
        policy += ' ';
        policy += sources;
    };
    directive("default-src", "'self' " + ipc_sources +
                                 (development ? " " + std::string(identity::dev_server_origin) : std::string()));
    directive("img-src", "'self' asset: data: blob: https:");
    if (development) {
        directive("style-src", "'self' 'unsafe-inline'");
    } else {
        directive("style-src", "'self' 'nonce-" + std::string(style_nonce) + "'");
        // A nonce can admit style elements but not style attributes, so attributes need their own
        // directive in production.
        directive("style-src-attr", "'unsafe-inline'");
    }
    directive("font-src", "'self' data:");
    std::string connect = "'self' " + ipc_sources;
    if (development) {
        connect += " " + std::string(identity::dev_server_origin) + " " + std::string(identity::dev_server_socket_origin);
    }
    connect += " " + std::string(announcement_origin);
    directive("connect-src", connect);
    directive("object-src", "'none'");
    directive("base-uri", "'self'");
    directive("form-action", "'none'");
    if (!development) directive("frame-ancestors", "'none'");
    return policy;
}

std::string make_style_nonce() {
    // 18 bytes are a multiple of three, so Base64 turns them into exactly 24 characters without
    // padding.
    std::array<unsigned char, 18> bytes{};
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        // A predictable nonce would let injected style elements through; refuse to serve one.
        return {};
    }
    return encode_base64(std::span<const unsigned char>(bytes));
}

// Copies the page piece by piece, inserting the attribute right after each matching tag name. The
// match is case-sensitive, and a page without a match comes back unchanged.
std::string add_style_nonce(std::string_view page, std::string_view nonce) {
    std::string result;
    result.reserve(page.size() + 64);
    const std::string attribute = " nonce=\"" + std::string(nonce) + "\"";
    std::size_t position = 0;
    for (;;) {
        auto found = page.find("<style", position);
        if (found == std::string_view::npos) break;
        // Six is the length of the searched text, so the attribute lands between the tag name and
        // whatever follows it.
        const std::size_t after_name = found + 6;
        result.append(page.substr(position, after_name - position));
        // Only the element itself, not e.g. <styles>.
        if (after_name < page.size() && (page[after_name] == '>' || page[after_name] == ' ')) result += attribute;
        position = after_name;
    }
    result.append(page.substr(position));
    return result;
}

}  // namespace korvo
