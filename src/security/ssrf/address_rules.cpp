/*
 * Classifies host names and IP addresses as restricted or not, and converts addresses between text
 * and network-order bytes. IPv4 addresses are matched against a table of ranges. IPv6 addresses
 * are first searched for an embedded IPv4 address, which is sent through that same table, so
 * wrapping a private address in IPv6 does not change the verdict. IPv6 addresses without one are
 * tested on their leading bytes.
 */
#include "security/ssrf/address_rules.hpp"

#include <arpa/inet.h>

#include <algorithm>
#include <span>

#include "security/ssrf/text_scan.hpp"

namespace korvo::ssrf {
namespace {

// A range matches when the address, cut to prefix_length bits, equals network. Bits of network
// beyond the prefix must therefore be zero, or the entry never matches.
struct Ipv4Range {
    std::uint32_t network;
    int prefix_length;
};

constexpr std::uint32_t ipv4(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    return (std::uint32_t{a} << 24) | (std::uint32_t{b} << 16) | (std::uint32_t{c} << 8) | d;
}

constexpr std::array kRestrictedIpv4Ranges{
    Ipv4Range{ipv4(0, 0, 0, 0), 8},       Ipv4Range{ipv4(10, 0, 0, 0), 8},     Ipv4Range{ipv4(100, 64, 0, 0), 10},
    Ipv4Range{ipv4(127, 0, 0, 0), 8},     Ipv4Range{ipv4(169, 254, 0, 0), 16}, Ipv4Range{ipv4(172, 16, 0, 0), 12},
    Ipv4Range{ipv4(192, 0, 0, 0), 24},    Ipv4Range{ipv4(192, 0, 2, 0), 24},   Ipv4Range{ipv4(192, 88, 99, 0), 24},
    Ipv4Range{ipv4(192, 168, 0, 0), 16},  Ipv4Range{ipv4(198, 18, 0, 0), 15},  Ipv4Range{ipv4(198, 51, 100, 0), 24},
    Ipv4Range{ipv4(203, 0, 113, 0), 24},  Ipv4Range{ipv4(224, 0, 0, 0), 4},    Ipv4Range{ipv4(240, 0, 0, 0), 4},
};

// The cloud instance-metadata service also answers to this single-label name.
constexpr std::string_view kMetadataServiceName = "instance-data";
// The leading dot limits a match to names below the zone: "printer.local" matches, "mylocal" does
// not.
constexpr std::array<std::string_view, 4> kRestrictedSuffixes{".localhost", ".local", ".internal", ".arpa"};

bool ends_with_any(std::string_view name, std::span<const std::string_view> suffixes) {
    return std::ranges::any_of(suffixes, [&](std::string_view suffix) { return name.ends_with(suffix); });
}

// The offset may be at most 12, since four bytes are read from the sixteen.
Ipv4Address ipv4_at(const Ipv6Address& address, std::size_t offset) {
    Ipv4Address embedded{};
    std::copy_n(address.begin() + static_cast<std::ptrdiff_t>(offset), embedded.size(), embedded.begin());
    return embedded;
}

bool starts_with_bytes(const Ipv6Address& address, std::initializer_list<std::uint8_t> prefix) {
    return std::equal(prefix.begin(), prefix.end(), address.begin());
}

// The embedding forms return early with the IPv4 verdict, so the range tests at the end see just
// the addresses that carry no IPv4 part in one of these forms.
bool is_restricted_ipv6(const Ipv6Address& a) {
    constexpr std::size_t kEmbeddedOffset = 12;
    if (starts_with_bytes(a, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff})) {  // ::ffff:0:0/96, IPv4-mapped
        return is_restricted_ipv4(ipv4_at(a, kEmbeddedOffset));
    }
    if (starts_with_bytes(a, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})) {  // ::/96, IPv4-compatible
        const bool unspecified_or_loopback = a[12] == 0 && a[13] == 0 && a[14] == 0 && a[15] <= 1;
        return unspecified_or_loopback || is_restricted_ipv4(ipv4_at(a, kEmbeddedOffset));
    }
    if (starts_with_bytes(a, {0, 0x64, 0xff, 0x9b, 0, 0, 0, 0, 0, 0, 0, 0})) {  // 64:ff9b::/96, NAT64
        return is_restricted_ipv4(ipv4_at(a, kEmbeddedOffset));
    }
    if (starts_with_bytes(a, {0x20, 0x02})) return is_restricted_ipv4(ipv4_at(a, 2));  // 2002::/16, 6to4
    const bool multicast = a[0] == 0xff;
    // The prefix is ten bits long, so the top two bits of the second byte count as well: fe80 to
    // febf match, fec0 does not.
    const bool link_local = a[0] == 0xfe && (a[1] & 0xc0) == 0x80;
    // Masking the lowest bit covers both fc and fd as first byte, which is fc00::/7.
    const bool unique_local = (a[0] & 0xfe) == 0xfc;
    const bool documentation = starts_with_bytes(a, {0x20, 0x01, 0x0d, 0xb8});
    const bool discard = starts_with_bytes(a, {0x01, 0x00, 0x00, 0x00});
    return multicast || link_local || unique_local || documentation || discard;
}

}  // namespace

// IPv4 is tried first and IPv6 second. The copy is needed because inet_pton reads up to a
// terminating NUL, which a string_view does not guarantee.
std::optional<IpAddress> parse_ip_literal(std::string_view text) {
    const std::string terminated(text);
    Ipv4Address v4{};
    if (inet_pton(AF_INET, terminated.c_str(), v4.data()) == 1) return v4;
    Ipv6Address v6{};
    if (inet_pton(AF_INET6, terminated.c_str(), v6.data()) == 1) return v6;
    return std::nullopt;
}

std::string ip_to_text(const IpAddress& address) {
    char buffer[INET6_ADDRSTRLEN] = {};
    if (const auto* v4 = std::get_if<Ipv4Address>(&address)) {
        inet_ntop(AF_INET, v4->data(), buffer, sizeof buffer);
    } else {
        inet_ntop(AF_INET6, std::get<Ipv6Address>(address).data(), buffer, sizeof buffer);
    }
    return buffer;
}

bool is_restricted_hostname(std::string_view host) {
    const std::string name = ascii_lower(trim_unicode_whitespace(host));
    // The shortest entry, ".arpa", has five characters, so a name of four or fewer cannot match.
    if (name.size() <= 4) return false;
    return name == "localhost" || name == kMetadataServiceName || ends_with_any(name, kRestrictedSuffixes);
}

bool is_restricted_ipv4(const Ipv4Address& address) {
    const std::uint32_t value = ipv4(address[0], address[1], address[2], address[3]);
    return std::ranges::any_of(kRestrictedIpv4Ranges, [value](const Ipv4Range& range) {
        const std::uint32_t mask = ~std::uint32_t{0} << (32 - range.prefix_length);
        return (value & mask) == range.network;
    });
}

bool is_private_or_restricted_ip(const IpAddress& address) {
    if (const auto* v4 = std::get_if<Ipv4Address>(&address)) return is_restricted_ipv4(*v4);
    return is_restricted_ipv6(std::get<Ipv6Address>(address));
}

}  // namespace korvo::ssrf
