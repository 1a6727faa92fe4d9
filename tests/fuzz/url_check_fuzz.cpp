// The URL check and redirect resolution on arbitrary text. Input: the address, optionally
// followed by a line feed and a Location value.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "security/ssrf/address_rules.hpp"
#include "security/ssrf/target_url.hpp"

namespace {

void require(bool condition) {
    if (!condition) __builtin_trap();
}

// An address written by a redirect from a checked address must pass the check again and keep
// the host and port, or the next hop would be judged on a different host than it connects to.
void check_same_origin(const korvo::ssrf::ParsedTargetUrl& current, const std::string& next,
                       std::string_view expected_target) {
    const auto reparsed = korvo::ssrf::parse_and_validate_url(next);
    require(reparsed.has_value());
    require(reparsed->scheme == current.scheme && reparsed->host == current.host && reparsed->port == current.port);
    require(reparsed->request_target == expected_target);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t line_end = input.find('\n');
    const std::string_view url = input.substr(0, line_end);
    const std::string_view location = line_end == std::string_view::npos ? std::string_view{} : input.substr(line_end + 1);

    const auto parsed = korvo::ssrf::parse_and_validate_url(url);
    if (!parsed) return 0;
    require(!parsed->host.empty() && !parsed->request_target.empty());
    require(parsed->scheme == "http" || parsed->scheme == "https");
    require(std::string_view("/?#").find(parsed->request_target.front()) != std::string_view::npos);

    korvo::ssrf::is_restricted_hostname(parsed->host);
    if (const auto literal = korvo::ssrf::parse_ip_literal(parsed->host)) {
        korvo::ssrf::is_private_or_restricted_ip(*literal);
        require(korvo::ssrf::parse_ip_literal(korvo::ssrf::ip_to_text(*literal)) == literal);
    }

    korvo::ssrf::resolve_redirect_url(*parsed, location);
    // Port 0 is only admitted inside brackets and never connects, so its redirects are not compared.
    if (parsed->port == 0) return 0;
    check_same_origin(*parsed, korvo::ssrf::resolve_redirect_url(*parsed, "/img.png"), "/img.png");
    const std::size_t last_slash = parsed->request_target.rfind('/');
    const std::string folder = last_slash == std::string::npos ? "/" : parsed->request_target.substr(0, last_slash + 1);
    check_same_origin(*parsed, korvo::ssrf::resolve_redirect_url(*parsed, "img.png"), folder + "img.png");
    return 0;
}
