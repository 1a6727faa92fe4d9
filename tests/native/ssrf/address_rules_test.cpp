/*
 * Tests the rules that decide whether a host name or IP address is refused as local, private or
 * reserved. Tables of text and expected verdict are run through the name rule, the IPv4 rule and
 * the combined IP rule, the addresses being parsed first by parse_ip_literal. The tables
 * concentrate on the edges of each range and on IPv6 forms that carry an IPv4 address. The last
 * test fixes which spellings count as an address at all and how addresses are written back.
 */
#include <gtest/gtest.h>

#include "security/ssrf/address_rules.hpp"

namespace korvo::ssrf {
namespace {

// Here restricted means refused: true is the verdict for an address or name that must not be
// contacted.
struct Verdict {
    const char* text;
    bool restricted;
};

// Reports a text that does not parse but still returns a default address, so the calling loop goes
// on with its remaining rows. ASSERT_TRUE could not be used, as it needs a function returning
// void.
IpAddress literal(const char* text) {
    const auto address = parse_ip_literal(text);
    EXPECT_TRUE(address.has_value()) << text;
    return address.value_or(IpAddress{});
}

TEST(HostnameRule, RefusesLocalAndInternalNamesOnly) {
    // Suffixes count only behind a dot: "printer.local" is refused, while "local" and "mylocal"
    // pass. "instance-data" is refused only as the whole name. Letter case and surrounding white
    // space make no difference, and an empty name is not restricted by this rule.
    const Verdict cases[] = {
        {"localhost", true},         {"LOCALHOST", true},        {" localhost\t", true},
        {"app.localhost", true},     {"printer.local", true},    {"Printer.LOCAL", true},
        {"db.internal", true},       {"metadata.google.internal", true},
        {"instance-data", true},     {"INSTANCE-DATA", true},    {"1.0.0.127.in-addr.arpa", true},
        {"example.com", false},      {"local", false},           {"mylocal", false},
        {"localhost.example.com", false}, {"internal", false},   {"instance-data.example.com", false},
        {"", false},                 {"arpa", false},
    };
    for (const auto& [name, restricted] : cases) {
        EXPECT_EQ(is_restricted_hostname(name), restricted) << '"' << name << '"';
    }
}

TEST(Ipv4Rule, EveryRangeEdgeAndItsNeighbours) {
    const Verdict cases[] = {
        {"0.0.0.0", true},           {"0.255.255.255", true},    {"1.0.0.0", false},
        {"9.255.255.255", false},    {"10.0.0.0", true},         {"10.255.255.255", true},   {"11.0.0.0", false},
        {"100.63.255.255", false},   {"100.64.0.0", true},       {"100.127.255.255", true},  {"100.128.0.0", false},
        {"126.255.255.255", false},  {"127.0.0.0", true},        {"127.255.255.255", true},  {"128.0.0.0", false},
        {"169.253.255.255", false},  {"169.254.0.0", true},      {"169.254.255.255", true},  {"169.255.0.0", false},
        {"172.15.255.255", false},   {"172.16.0.0", true},       {"172.31.255.255", true},   {"172.32.0.0", false},
        {"191.255.255.255", false},  {"192.0.0.0", true},        {"192.0.0.255", true},      {"192.0.1.0", false},
        {"192.0.1.255", false},      {"192.0.2.0", true},        {"192.0.2.255", true},      {"192.0.3.0", false},
        {"192.88.98.255", false},    {"192.88.99.0", true},      {"192.88.99.255", true},    {"192.88.100.0", false},
        {"192.167.255.255", false},  {"192.168.0.0", true},      {"192.168.255.255", true},  {"192.169.0.0", false},
        {"198.17.255.255", false},   {"198.18.0.0", true},       {"198.19.255.255", true},   {"198.20.0.0", false},
        {"198.51.99.255", false},    {"198.51.100.0", true},     {"198.51.100.255", true},   {"198.51.101.0", false},
        {"203.0.112.255", false},    {"203.0.113.0", true},      {"203.0.113.255", true},    {"203.0.114.0", false},
        {"223.255.255.255", false},  {"224.0.0.0", true},        {"239.255.255.255", true},
        {"240.0.0.0", true},         {"255.255.255.255", true},  {"8.8.8.8", false},
    };
    for (const auto& [text, restricted] : cases) {
        const auto address = literal(text);
        // std::get throws if the text was parsed as IPv6. The same verdict is then asked of the
        // combined rule, which has to pass IPv4 addresses on unchanged.
        EXPECT_EQ(is_restricted_ipv4(std::get<Ipv4Address>(address)), restricted) << text;
        EXPECT_EQ(is_private_or_restricted_ip(address), restricted) << text;
    }
}

TEST(Ipv6Rule, EmbeddedIpv4AndRestrictedRanges) {
    const Verdict cases[] = {
        // IPv4-mapped and IPv4-compatible: the IPv4 rule on the last 32 bits.
        {"::ffff:192.168.1.1", true}, {"::ffff:127.0.0.1", true}, {"::ffff:8.8.8.8", false},
        {"::", true},                 {"::1", true},              {"::2", true},
        {"::10.0.0.1", true},         {"::8.8.8.8", false},
        // NAT64 only with the exact 96-bit prefix.
        {"64:ff9b::10.0.0.1", true},  {"64:ff9b::8.8.8.8", false}, {"64:ff9b:0:0:0:1:a00:1", false},
        // 6to4 carries its IPv4 address in bits 16 to 47.
        {"2002:a00:1::", true},       {"2002:7f00:1::1", true},   {"2002:808:808::", false},
        {"ff00::", true},             {"ff02::1", true},          {"feff::1", false},
        {"fe7f:ffff::", false},       {"fe80::", true},           {"febf:ffff::", true},      {"fec0::1", false},
        {"fbff:ffff::", false},       {"fc00::", true},           {"fdff:ffff::1", true},     {"fe00::", false},
        {"2001:db7:ffff::", false},   {"2001:db8::", true},       {"2001:db8:ffff::1", true}, {"2001:db9::", false},
        {"100::", true},              {"100:0:ffff::1", true},    {"100:1::", false},         {"ff::", false},
        {"2001::1", false},           {"2606:4700::1", false},
    };
    for (const auto& [text, restricted] : cases) {
        EXPECT_EQ(is_private_or_restricted_ip(literal(text)), restricted) << text;
    }
}

TEST(IpLiteral, OnlyDottedQuadsAndIpv6TextAreLiterals) {
    // Several of these are spellings that some resolvers read as an address: 2130706433 is
    // 0x7F000001, that is 127.0.0.1. They must not count as literals here, nor may a zone suffix
    // or brackets.
    for (const char* text : {"127.1", "2130706433", "0x7f.0.0.1", "010.0.0.1", "fe80::1%eth0", "[::1]", "example.com"}) {
        EXPECT_FALSE(parse_ip_literal(text).has_value()) << text;
    }
    // Output is in the short form, with the run of zero groups folded into "::", so differently
    // written equal addresses give the same text.
    EXPECT_EQ(ip_to_text(literal("2606:4700:0:0:0:0:0:1")), "2606:4700::1");
    EXPECT_EQ(ip_to_text(literal("93.184.216.34")), "93.184.216.34");
}

}  // namespace
}  // namespace korvo::ssrf
