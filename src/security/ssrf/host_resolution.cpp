/*
 * Turns a host into the one address a connection may use, or an error. The name is judged first,
 * then a literal address is judged directly, and other names go through the resolver, whose whole
 * answer must pass the address rule. The resolver and the rule are passed in, so both can be
 * replaced without touching the order of checks.
 */
#include "security/ssrf/host_resolution.hpp"

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace korvo::ssrf {
namespace {

// Checks family and length before the cast, so the structure read is really there. Other families
// give nullopt and are left out by the caller.
std::optional<IpAddress> address_of(const addrinfo& entry) {
    if (entry.ai_family == AF_INET && entry.ai_addrlen >= sizeof(sockaddr_in)) {
        Ipv4Address v4{};
        std::memcpy(v4.data(), &reinterpret_cast<const sockaddr_in*>(entry.ai_addr)->sin_addr, v4.size());
        return v4;
    }
    if (entry.ai_family == AF_INET6 && entry.ai_addrlen >= sizeof(sockaddr_in6)) {
        Ipv6Address v6{};
        std::memcpy(v6.data(), &reinterpret_cast<const sockaddr_in6*>(entry.ai_addr)->sin6_addr, v6.size());
        return v6;
    }
    return std::nullopt;
}

std::optional<std::vector<IpAddress>> resolve_with_getaddrinfo(std::string_view host, std::uint16_t port) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    // Without a socket type getaddrinfo may list the same address once for each type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    const std::string name(host);
    const std::string service = std::to_string(port);
    if (getaddrinfo(name.c_str(), service.c_str(), &hints, &list) != 0) return std::nullopt;
    // Frees the list on every way out, including an exception from push_back.
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owner(list, freeaddrinfo);
    std::vector<IpAddress> addresses;
    for (const addrinfo* entry = list; entry != nullptr; entry = entry->ai_next) {
        if (auto address = address_of(*entry)) addresses.push_back(*address);
    }
    return addresses;
}

AppError restricted_host_error() {
    return AppError::asset_validation("Private, local, or restricted image hosts are not permitted");
}

}  // namespace

HostResolver system_resolver() { return resolve_with_getaddrinfo; }

Result<IpAddress> resolve_and_validate_host(std::string_view host, std::uint16_t port, const HostResolver& resolver,
                                            const AddressRule& is_restricted) {
    // Comes before the lookup, so a restricted name is refused without asking the resolver.
    if (is_restricted_hostname(host)) return std::unexpected(restricted_host_error());
    if (const auto literal = parse_ip_literal(host)) {
        if (is_restricted(*literal)) return std::unexpected(restricted_host_error());
        return *literal;
    }
    const auto addresses = resolver(host, port);
    if (!addresses) return std::unexpected(AppError::asset_validation("Unable to resolve image host"));
    if (addresses->empty()) return std::unexpected(AppError::asset_validation("Host resolved to no IP addresses"));
    if (std::ranges::any_of(*addresses, is_restricted)) return std::unexpected(restricted_host_error());
    return addresses->front();
}

}  // namespace korvo::ssrf
