#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "common/app_error.hpp"
#include "security/ssrf/address_rules.hpp"

namespace korvo::ssrf {

// Every address a name resolves to for the port; nullopt when the resolver fails.
using HostResolver = std::function<std::optional<std::vector<IpAddress>>(std::string_view host, std::uint16_t port)>;

// The operating system's resolver (getaddrinfo), all address families.
HostResolver system_resolver();

// The address the connection must use: the literal itself, or the first address the name
// resolves to, provided the name and every one of its addresses pass the rules.
Result<IpAddress> resolve_and_validate_host(std::string_view host, std::uint16_t port,
                                            const HostResolver& resolver = system_resolver(),
                                            const AddressRule& is_restricted = is_private_or_restricted_ip);

}  // namespace korvo::ssrf
