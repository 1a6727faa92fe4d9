/*
 * Tests the parser that splits a raw HTTP response into status, headers and body. It has to find
 * the end of the header block for either line end style, step over interim 100 blocks, and leave
 * the body bytes untouched. One table holds accepted responses with their parsed parts, the other
 * holds refused ones with the exact message. Header names are stored in lower case and in order of
 * arrival, and a lookup by name relies on both.
 */
#include <gtest/gtest.h>

#include "app_error_printer.hpp"

#include <string>
#include <utility>
#include <vector>

#include "security/ssrf/http_response.hpp"

namespace korvo::ssrf {
namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

// raw and body are std::string because some rows hold NUL bytes, which a C string would cut off.
struct ParsedCase {
    const char* name;
    std::string raw;
    std::uint16_t status;
    Headers headers;
    std::string body;
};

TEST(HttpResponseParser, ParsesHeaderBlocksOfEveryLineEndStyle) {
    // The length of 17 is needed because the literal holds a NUL after eight bytes. The body also
    // contains CRLF CRLF, so in the bare LF row the parser must stop at the earlier blank line and
    // not search for CRLF CRLF first.
    const std::string binary_body("\x89PNG\r\n\x1a\n\0\r\n\r\nrest", 17);
    const ParsedCase cases[] = {
        {"crlf", "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nX-Pad:   spaced value  \r\n\r\nBODY", 200,
         {{"content-type", "image/png"}, {"x-pad", "spaced value"}}, "BODY"},
        {"bare lf", "HTTP/1.1 200 OK\nContent-Type: image/png\nX-Pad:   spaced value  \n\nBODY", 200,
         {{"content-type", "image/png"}, {"x-pad", "spaced value"}}, "BODY"},
        {"bare lf, body holding crlf crlf", "HTTP/1.1 200 OK\nA: 1\n\n" + binary_body, 200, {{"a", "1"}}, binary_body},
        {"100 continue first", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nA: 1\r\n\r\nxyz", 200, {{"a", "1"}}, "xyz"},
        {"two interim blocks", "HTTP/1.1 100 Continue\n\nHTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 302 Found\r\nLocation: /b\r\n\r\n",
         302, {{"location", "/b"}}, ""},
        {"names lower-cased, lines without colon skipped, colon in value kept",
         "HTTP/1.1 301 Moved\r\nLoCaTiOn : https://h/x:1\r\nno colon here\r\nlocation: second\r\n\r\n", 301,
         {{"location", "https://h/x:1"}, {"location", "second"}}, ""},
        {"plus sign and extra spaces in the status line", "HTTP/1.1   +204\r\n\r\n", 204, {}, ""},
        {"body kept byte for byte", std::string("HTTP/1.0 200 OK\r\n\r\n\0\n\n\r\n", 24), 200, {},
         std::string("\0\n\n\r\n", 5)},
    };
    for (const auto& [name, raw, status, headers, body] : cases) {
        SCOPED_TRACE(name);
        const auto response = parse_http_response(raw);
        // The message is evaluated only when the assertion fails, so error() is not called on a
        // successful response.
        ASSERT_TRUE(response.has_value()) << response.error().message();
        EXPECT_EQ(response->status, status);
        // The comparison includes order and repeated names: both location headers must survive
        // parsing.
        EXPECT_EQ(response->headers, headers);
        EXPECT_EQ(response->body, body);
    }
}

TEST(HttpResponseParser, FirstHeaderOfANameWins) {
    // Both names become "location" in lower case, and header() returns the first match, so a later
    // duplicate cannot replace the redirect target.
    const auto response = parse_http_response("HTTP/1.1 302 Found\r\nLocation: /first\r\nLOCATION: /second\r\n\r\n");
    ASSERT_TRUE(response.has_value());
    EXPECT_EQ(response->header("location"), "/first");
    // A header that was not sent gives no value, which differs from one sent with an empty value.
    EXPECT_EQ(response->header("content-type"), std::nullopt);
}

struct RefusedCase {
    std::string raw;
    const char* message;
};

TEST(HttpResponseParser, RefusesMalformedResponses) {
    const char* no_delimiter = "Malformed HTTP response: missing header delimiter";
    // A lone 100 block counts as a missing delimiter, since no final response follows it. A blank
    // line at the very start leaves an empty header block and so an empty status line. 70000 is
    // refused because the status is a 16-bit number with a maximum of 65535, and "-200" because
    // only a plus sign is tolerated.
    const RefusedCase cases[] = {
        {"", "Empty response from image fetcher"},
        {"HTTP/1.1 200 OK\r\nContent-Length: 0\r\n", no_delimiter},
        {"HTTP/1.1 100 Continue\r\n\r\n", no_delimiter},
        {"HTTP/1.1 200 OK\r\nX: \xff\xfe\r\n\r\nbody", "Invalid HTTP headers (non-UTF8)"},
        {"\r\n\r\nbody", "Empty HTTP status line"},
        {"HTTP/1.1 2xx OK\r\n\r\n", "Invalid HTTP status line: HTTP/1.1 2xx OK"},
        {"HTTP/1.1\r\n\r\n", "Invalid HTTP status line: HTTP/1.1"},
        {"HTTP/1.1 70000 Big\n\n", "Invalid HTTP status line: HTTP/1.1 70000 Big"},
        {"HTTP/1.1 -200 OK\r\n\r\n", "Invalid HTTP status line: HTTP/1.1 -200 OK"},
    };
    for (const auto& [raw, message] : cases) {
        SCOPED_TRACE(raw);
        const auto response = parse_http_response(raw);
        ASSERT_FALSE(response.has_value());
        EXPECT_EQ(response.error(), AppError::asset_validation(message));
    }
}

}  // namespace
}  // namespace korvo::ssrf
