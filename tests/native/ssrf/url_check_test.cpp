#include <gtest/gtest.h>

#include "app_error_printer.hpp"

#include "security/ssrf/target_url.hpp"

namespace korvo::ssrf {
namespace {

struct AcceptedUrl {
    const char* url;
    ParsedTargetUrl expected;
};

TEST(UrlCheck, SplitsAcceptedAddresses) {
    const AcceptedUrl cases[] = {
        {"https://example.com", {"https", "example.com", "/", 443}},
        {"http://example.com/x", {"http", "example.com", "/x", 80}},
        {"https://example.com:8443/a/b.png?x=1#top", {"https", "example.com", "/a/b.png?x=1#top", 8443}},
        {"https://example.com?q=1", {"https", "example.com", "?q=1", 443}},
        {"https://example.com#frag", {"https", "example.com", "#frag", 443}},
        {"https://example.com:65535/", {"https", "example.com", "/", 65535}},
        {"https://[2606:4700::1]/img.png", {"https", "2606:4700::1", "/img.png", 443}},
        {"https://[::1]:8443", {"https", "::1", "/", 8443}},
        // Port 0 inside brackets is left to fail at connection time.
        {"https://[::1]:0/", {"https", "::1", "/", 0}},
        {"https://caf\xC3\xA9.example/%20", {"https", "caf\xC3\xA9.example", "/%20", 443}},
    };
    for (const auto& [url, expected] : cases) {
        SCOPED_TRACE(url);
        const auto parsed = parse_and_validate_url(url);
        ASSERT_TRUE(parsed.has_value()) << parsed.error().message();
        EXPECT_EQ(*parsed, expected);
    }
}

struct RefusedUrl {
    std::string url;
    const char* message;
};

TEST(UrlCheck, RefusesWithTheRuleThatFailed) {
    const char* scheme = "Only HTTP(S) URLs are permitted";
    const char* blank = "URL contains control characters or whitespace";
    const char* globbing = "URLs containing globbing characters are not permitted";
    const RefusedUrl cases[] = {
        {"ftp://example.com/a.png", scheme},
        {"HTTPS://example.com/", scheme},
        {" https://example.com/", scheme},
        {"https://exa mple.com/", blank},
        {"https://example.com/a\tb", blank},
        {std::string("https://example.com/\0", 21), blank},
        {"https://example.com/\x7f", blank},
        {"https://example.com/\xC2\x85", blank},      // U+0085, a C1 control
        {"https://example.com/\xC2\xA0", blank},      // no-break space
        {"https://example.com/\xE3\x80\x80", blank},  // ideographic space
        {"https://example.com/\xE2\x80\xAF", blank},  // narrow no-break space
        {"https://", "Image URL has empty host authority"},
        {"https:///img.png", "Image URL has empty host authority"},
        {"https://user:secret@example.com/", "URLs containing userinfo credentials are not permitted"},
        {"https://example.com/?q={a}", globbing},
        {"https://example.com/a[1].png", globbing},
        {"https://exa[mple.com/", globbing},
        {"https://[::1/", "Mismatched IPv6 bracket in URL"},
        {"https://[::1]:x/", "Invalid IPv6 port in URL"},
        {"https://[::1]:70000/", "Invalid IPv6 port in URL"},
        {"https://[]/", "Image URL hostname cannot be empty"},
        {"https://example.com:abc/", "Invalid port number in URL"},
        {"https://example.com:/", "Invalid port number in URL"},
        {"https://example.com:65536/", "Invalid port number in URL"},
        {"https://example.com:+443/", "Invalid port number in URL"},
        {"https://example.com:0/", "Port 0 is invalid"},
        {"https://:443/", "Image URL hostname cannot be empty"},
    };
    for (const auto& [url, message] : cases) {
        SCOPED_TRACE(url);
        const auto parsed = parse_and_validate_url(url);
        ASSERT_FALSE(parsed.has_value());
        EXPECT_EQ(parsed.error(), AppError::asset_validation(message));
    }
}

struct Redirect {
    const char* from;
    const char* location;
    const char* next;
};

TEST(RedirectTarget, WritesPortAndBracketsForEveryRelativeForm) {
    const Redirect cases[] = {
        {"https://h/dir/page.html?x=1", "/img.png", "https://h:443/img.png"},
        {"https://h/dir/page.html?x=1", "img.png", "https://h:443/dir/img.png"},
        {"https://h/dir/page.html", "  ../up.png \r\n", "https://h:443/dir/../up.png"},
        {"https://h?x=1", "img.png", "https://h:443/img.png"},
        {"https://h:8443/a/b", "c?d=1", "https://h:8443/a/c?d=1"},
        {"https://h/a", "//cdn.example/i.png", "https://cdn.example/i.png"},
        {"https://h/a", "https://other.example/i.png", "https://other.example/i.png"},
        {"https://h/a", "http://other.example/i.png", "http://other.example/i.png"},
        {"https://[2606:4700::1]/a/b", "/c", "https://[2606:4700::1]:443/c"},
        {"https://[2606:4700::1]:8443/a/b", "c", "https://[2606:4700::1]:8443/a/c"},
        {"https://[[odd]x/a", "/b", "https://[[odd]:443/b"},
        {"https://[o[dd]/a", "b", "https://[o[dd]:443/b"},
    };
    for (const auto& [from, location, next] : cases) {
        SCOPED_TRACE(std::string(from) + " + " + location);
        const auto current = parse_and_validate_url(from);
        ASSERT_TRUE(current.has_value());
        const std::string resolved = resolve_redirect_url(*current, location);
        EXPECT_EQ(resolved, next);
        // What the redirect writes must pass the URL check again and name the same place.
        if (std::string_view(location).find("//") == std::string_view::npos) {
            const auto reparsed = parse_and_validate_url(resolved);
            ASSERT_TRUE(reparsed.has_value());
            EXPECT_EQ(reparsed->host, current->host);
            EXPECT_EQ(reparsed->port, current->port);
        }
    }
}

}  // namespace
}  // namespace korvo::ssrf
