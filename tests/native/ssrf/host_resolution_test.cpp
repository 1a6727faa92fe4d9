/*
 * Tests how a host name becomes the one address a connection is pinned to.
 * resolve_and_validate_host refuses restricted names and literals first, returns a public literal
 * directly, and asks a resolver for everything else. Every address in the answer has to pass the
 * rule before the first one is returned. Most tests plug in a table instead of the network and can
 * count the lookups; the last one uses the system resolver with numeric names that need no name
 * server.
 */
#include <gtest/gtest.h>

#include "app_error_printer.hpp"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "security/ssrf/host_resolution.hpp"

namespace korvo::ssrf {
namespace {

// Restricted names, literals and resolved addresses share this error, so a caller cannot tell from
// it which of them was the reason.
const AppError kRestricted = AppError::asset_validation("Private, local, or restricted image hosts are not permitted");

// For test data only: value() throws on text that is not an address, so a typo ends the test at
// once.
IpAddress ip(const char* text) { return parse_ip_literal(text).value(); }

// A resolver that answers from a table and counts how often it is asked.
struct TableResolver {
    // Two kinds of failure are kept apart: no value means the lookup failed, an empty list means
    // it succeeded without addresses.
    std::map<std::string, std::optional<std::vector<IpAddress>>> answers;
    int calls = 0;

    // The returned function captures this, so the table must outlive it. In return, calls counts
    // every lookup, even if the function object is copied.
    HostResolver as_resolver() {
        return [this](std::string_view host, std::uint16_t) -> std::optional<std::vector<IpAddress>> {
            ++calls;
            const auto found = answers.find(std::string(host));
            return found == answers.end() ? std::nullopt : found->second;
        };
    }
};

TEST(HostResolution, RefusesANameWhenAnyOfItsAddressesIsRestricted) {
    TableResolver table;
    // In all three lists the restricted address comes last, behind public ones. A check that
    // stopped at the first address would let each of these names through.
    table.answers["mixed4.example"] = std::vector{ip("93.184.216.34"), ip("10.0.0.1")};
    table.answers["mixed6.example"] = std::vector{ip("2606:4700::1"), ip("fd00::1")};
    table.answers["private-last.example"] = std::vector{ip("93.184.216.34"), ip("1.1.1.1"), ip("::ffff:127.0.0.1")};
    for (const char* name : {"mixed4.example", "mixed6.example", "private-last.example"}) {
        const auto pinned = resolve_and_validate_host(name, 443, table.as_resolver());
        ASSERT_FALSE(pinned.has_value()) << name;
        EXPECT_EQ(pinned.error(), kRestricted) << name;
    }
}

TEST(HostResolution, PinsTheFirstAddressOfAPublicName) {
    TableResolver table;
    // The IPv6 address is expected because it stands first; the resolver's order is kept and
    // neither family is preferred.
    table.answers["img.example"] = std::vector{ip("2606:4700::1"), ip("93.184.216.34")};
    const auto pinned = resolve_and_validate_host("img.example", 443, table.as_resolver());
    ASSERT_TRUE(pinned.has_value());
    EXPECT_EQ(*pinned, ip("2606:4700::1"));
}

TEST(HostResolution, ResolverFailuresHaveTheirOwnMessages) {
    TableResolver table;
    table.answers["empty.example"] = std::vector<IpAddress>{};
    const auto unknown = resolve_and_validate_host("unknown.example", 443, table.as_resolver());
    const auto empty = resolve_and_validate_host("empty.example", 443, table.as_resolver());
    ASSERT_FALSE(unknown.has_value());
    ASSERT_FALSE(empty.has_value());
    EXPECT_EQ(unknown.error(), AppError::asset_validation("Unable to resolve image host"));
    EXPECT_EQ(empty.error(), AppError::asset_validation("Host resolved to no IP addresses"));
}

TEST(HostResolution, RestrictedNamesAndLiteralsNeverReachTheResolver) {
    TableResolver table;
    for (const char* host : {"localhost", "LOCALHOST", "printer.local", "metadata.google.internal", "127.0.0.1",
                             "10.1.2.3", "169.254.169.254", "::1", "fd00::1", "::ffff:192.168.1.1"}) {
        // The table is empty, so a host that did reach it would give "Unable to resolve image
        // host" and not the restricted error.
        const auto pinned = resolve_and_validate_host(host, 443, table.as_resolver());
        ASSERT_FALSE(pinned.has_value()) << host;
        EXPECT_EQ(pinned.error(), kRestricted) << host;
    }
    const auto literal = resolve_and_validate_host("2606:4700::1", 443, table.as_resolver());
    ASSERT_TRUE(literal.has_value());
    EXPECT_EQ(*literal, ip("2606:4700::1"));
    // Covers every call above, including the public literal, which is returned without a lookup.
    EXPECT_EQ(table.calls, 0);
}

TEST(HostResolution, SystemResolverTranslatesBothFamiliesAndItsAnswerIsJudgedByTheDefaultRule) {
    // Numeric forms are answered by the system resolver itself, so this holds on a machine with no
    // hosts file and no name server.
    const std::vector<std::pair<const char*, const char*>> cases{
        {"2130706433", "127.0.0.1"},        {"0x7f.1", "127.0.0.1"},         {"1572395042", "93.184.216.34"},
        {"2606:4700::1", "2606:4700::1"}, {"::ffff:10.0.0.1", "::ffff:10.0.0.1"}};
    // The numbers are 32-bit addresses: 1572395042 = 93·2^24 + 184·2^16 + 216·2^8 + 34, so
    // 93.184.216.34. In "0x7f.1" the last part fills the remaining three bytes, giving 127.0.0.1.
    for (const auto& [name, expected] : cases) {
        const auto addresses = system_resolver()(name, 443);
        ASSERT_TRUE(addresses.has_value()) << name;
        // The list must hold exactly one entry, so a resolver that reports the same address
        // several times would fail here. The IPv4-mapped address has to stay IPv6.
        EXPECT_EQ(*addresses, std::vector{ip(expected)}) << name;
    }
    // Shortened and numeric IPv4 forms are names to the URL check; the resolver's answer is still judged.
    const auto loopback = resolve_and_validate_host("2130706433", 443);
    ASSERT_FALSE(loopback.has_value());
    EXPECT_EQ(loopback.error(), kRestricted);
    // Without a third argument the system resolver is used. The public number shows that numeric
    // names are not refused for their form, only for the address they lead to.
    const auto pinned = resolve_and_validate_host("1572395042", 443);
    ASSERT_TRUE(pinned.has_value());
    EXPECT_EQ(*pinned, ip("93.184.216.34"));
}

}  // namespace
}  // namespace korvo::ssrf
