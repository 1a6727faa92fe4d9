#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace korvo::ssrf {

// Addresses in network byte order.
using Ipv4Address = std::array<std::uint8_t, 4>;
using Ipv6Address = std::array<std::uint8_t, 16>;
using IpAddress = std::variant<Ipv4Address, Ipv6Address>;

// A four-part dotted IPv4 address or IPv6 text; nullopt for anything else (names, zone ids,
// shortened or octal IPv4 forms).
std::optional<IpAddress> parse_ip_literal(std::string_view text);

// The usual text form: dotted quad, or compressed IPv6 without brackets.
std::string ip_to_text(const IpAddress& address);

// True for names that must never be fetched from whatever they resolve to: localhost,
// the cloud metadata service's single-label name, and the local, internal and reverse-lookup zones.
bool is_restricted_hostname(std::string_view host);

// True for the IPv4 ranges that are not public unicast (private, loopback, link-local, shared,
// documentation, benchmarking, relay, multicast and reserved).
bool is_restricted_ipv4(const Ipv4Address& address);

// The IPv4 rule, or for IPv6 the rule on any IPv4 address it embeds, plus the IPv6 ranges that
// are not public unicast.
bool is_private_or_restricted_ip(const IpAddress& address);

// Decides whether an address may be connected to; true means refused.
using AddressRule = std::function<bool(const IpAddress&)>;

}  // namespace korvo::ssrf
