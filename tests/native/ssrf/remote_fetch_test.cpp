#include <gtest/gtest.h>

#include "app_error_printer.hpp"

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "common/base64.hpp"
#include "https_test_server.hpp"
#include "security/ssrf/remote_image_fetch.hpp"
#include "test_certificate.hpp"
#include "test_png.hpp"

namespace korvo::ssrf {
namespace {

using testing::Exchange;
using testing::http_response;
using testing::HttpsTestServer;
using testing::TestCertificate;

constexpr std::string_view kPngDataUrlPrefix = "data:image/png;base64,";

// Shared by the redirect and strict guard tables, which compare whole errors, so a change of
// wording or error kind in the fetch code fails both.
const AppError kRestricted = AppError::asset_validation("Private, local, or restricted image hosts are not permitted");

std::string png_response(const std::string& png) {
    return http_response("HTTP/1.1 200 OK", "Content-Type: image/png\r\nContent-Length: " + std::to_string(png.size()) + "\r\n",
                         png);
}

// The location is written exactly as given, so a test can send a path, a relative name or a full
// address. Content-Length 0 ends the answer without a body.
std::string redirect_to(std::string_view location) {
    return http_response("HTTP/1.1 302 Found", "Location: " + std::string(location) + "\r\nContent-Length: 0\r\n", "");
}

// Writes a chunked body of `total` bytes in 64 KiB chunks; stops early when the client hangs up.
void write_chunked(Exchange& exchange, std::size_t total) {
    if (!exchange.write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nTransfer-Encoding: chunked\r\n\r\n")) return;
    // One buffer serves every chunk; the last write takes just a prefix of it. For a total of 10
    // MiB + 1 that makes 160 full chunks and a final one of a single byte.
    const std::string chunk(64 * 1024, 'x');
    for (std::size_t sent = 0; sent < total;) {
        const std::size_t length = std::min(chunk.size(), total - sent);
        char size_line[32];
        // Chunk sizes are hexadecimal in HTTP/1.1, so a full 65536-byte chunk is announced as
        // "10000".
        std::snprintf(size_line, sizeof size_line, "%zx\r\n", length);
        if (!exchange.write(size_line) || !exchange.write(std::string_view(chunk).substr(0, length)) ||
            !exchange.write("\r\n")) {
            return;
        }
        sent += length;
    }
    // The zero-sized chunk marks the end of the body. Without it the client would see an
    // unfinished transfer instead of a complete body of the wanted size.
    exchange.write("0\r\n\r\n");
}

class RemoteFetch : public ::testing::Test {
protected:
    // Created once for the suite, before the first SetUp, which dereferences it. The policy hands
    // the same certificate to the client as its trusted authority, so server and client have to
    // use this one object.
    static void SetUpTestSuite() { certificate_ = std::make_unique<TestCertificate>(); }
    static void TearDownTestSuite() { certificate_.reset(); }

    void SetUp() override {
        server_ = std::make_unique<HttpsTestServer>(*certificate_);
        const auto png = test::encode_test_png(3, 2, 37);
        png_.assign(png.begin(), png.end());
        // Registered for every test, so a test that only needs a good image adds no route. png_
        // stays as the reference for the byte comparison.
        server_->respond("/img.png", png_response(png_));
    }

    // The port is known only once SetUp has started the server, so addresses are built inside the
    // tests and not kept as constants.
    std::string url(std::string_view host, std::string_view target) const {
        return "https://" + std::string(host) + ":" + std::to_string(server_->port()) + std::string(target);
    }

    // The strict rule except for 127.0.0.1, where the test server listens; names from a table.
    FetchPolicy policy() const {
        // The transparent comparator lets find take the string_view host directly. private.test
        // maps to a private address on purpose: its name looks harmless and only the resolved
        // address gives it away.
        const std::map<std::string, std::string, std::less<>> names{
            {"img.test", "127.0.0.1"}, {"cdn.test", "127.0.0.1"}, {"private.test", "192.168.1.20"}};
        return FetchPolicy{
            .resolver = [names](std::string_view host, std::uint16_t) -> std::optional<std::vector<IpAddress>> {
                const auto found = names.find(host);
                // A name outside the table counts as a failed lookup, so no test falls back to the
                // system's resolver.
                if (found == names.end()) return std::nullopt;
                return std::vector{*parse_ip_literal(found->second)};
            },
            .is_restricted = [](const IpAddress& address) {
                // The exemption covers exactly one address. Other loopback forms such as ::1 still
                // go through the normal rule, which the redirect test relies on.
                return address != *parse_ip_literal("127.0.0.1") && is_private_or_restricted_ip(address);
            },
            .transfer = {.connect_timeout = std::chrono::seconds(5),
                         .total_timeout = std::chrono::seconds(15),
                         .trusted_ca = certificate_->certificate()},
        };
    }

    // A failed ASSERT here returns from this helper only, and the calling test carries on with its
    // next line.
    void expect_png_data_url(const Result<std::string>& data_url) const {
        ASSERT_TRUE(data_url.has_value()) << data_url.error().display();
        ASSERT_TRUE(data_url->starts_with(kPngDataUrlPrefix)) << data_url->substr(0, 40);
        // Decoding starts after the prefix, and the result is compared byte for byte with the
        // served file, so a truncated or altered image fails even if its header is intact.
        const auto decoded = decode_base64_strict(std::string_view(*data_url).substr(kPngDataUrlPrefix.size()));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), png_);
    }

    static std::unique_ptr<TestCertificate> certificate_;
    std::unique_ptr<HttpsTestServer> server_;
    std::string png_;
};

std::unique_ptr<TestCertificate> RemoteFetch::certificate_;

TEST_F(RemoteFetch, AnswersADataUrlOverThePinnedAddressWithTheHostNameKept) {
    expect_png_data_url(fetch_image_as_data_url(url("img.test", "/img.png"), policy()));
    // img.test exists only in the test's resolver: the connection went to the pinned address,
    // while TLS and the request still named the host.
    const auto requests = server_->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target, "/img.png");
    EXPECT_EQ(requests[0].server_name, "img.test");
    EXPECT_EQ(requests[0].host_header, "img.test:" + std::to_string(server_->port()));
}

TEST_F(RemoteFetch, AddressLiteralsAreFetchedWithoutAskingTheResolver) {
    // The replacement resolver reports a test failure when called, so this passes only if the
    // literal in the URL is used as the address directly.
    FetchPolicy literal_only = policy();
    literal_only.resolver = [](std::string_view host, std::uint16_t) -> std::optional<std::vector<IpAddress>> {
        ADD_FAILURE() << "resolver asked for " << host;
        return std::nullopt;
    };
    expect_png_data_url(fetch_image_as_data_url(url("127.0.0.1", "/img.png"), literal_only));
}

TEST_F(RemoteFetch, IgnoresProxyVariables) {
    // Picks a port that is not the test server's: 47199, or 47198 when the server itself sits on
    // 47199. A fetch that obeyed the variables would be sent there and miss the image.
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(server_->port() == 47199 ? 47198 : 47199);
    for (const char* variable : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
        setenv(variable, nowhere.c_str(), 1);
    }
    const auto data_url = fetch_image_as_data_url(url("img.test", "/img.png"), policy());
    // The environment belongs to the whole process, so the variables are removed as soon as the
    // fetch returns, before the result is judged.
    for (const char* variable : {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) unsetenv(variable);
    expect_png_data_url(data_url);
}

TEST_F(RemoteFetch, RefusesAServerCertificateThatIsNotTrusted) {
    FetchPolicy system_trust = policy();
    // Server, name and path stay the same as in the passing tests; only the trusted certificate is
    // taken away, so the refusal can be put down to trust alone.
    system_trust.transfer.trusted_ca.reset();
    const auto data_url = fetch_image_as_data_url(url("img.test", "/img.png"), system_trust);
    ASSERT_FALSE(data_url.has_value());
    EXPECT_TRUE(data_url.error().message().starts_with("Failed to download image: ")) << data_url.error().message();
    EXPECT_NE(data_url.error().message().find("certificate"), std::string::npos) << data_url.error().message();
}

TEST_F(RemoteFetch, FollowsThreeRedirectsOfEveryFormButNotFour) {
    // Absolute path, relative path, then an absolute address on another pinned name.
    server_->respond("/r1", redirect_to("/hop/r2"));
    // "r3" has no leading slash, so it resolves against the folder of /hop/r2 and becomes /hop/r3.
    server_->respond("/hop/r2", redirect_to("r3"));
    server_->respond("/hop/r3", redirect_to(url("cdn.test", "/img.png")));
    expect_png_data_url(fetch_image_as_data_url(url("img.test", "/r1"), policy()));
    const auto followed = server_->requests();
    // Three redirects make four requests: /r1, /hop/r2, /hop/r3 and the image.
    ASSERT_EQ(followed.size(), 4u);
    EXPECT_EQ(followed[3].server_name, "cdn.test");

    // One more hop in front of the same chain: /r0, /r1, /hop/r2 and /hop/r3 are requested, and
    // the fourth redirect is refused. The server's list then holds 4 + 4 = 8 requests.
    server_->respond("/r0", redirect_to("/r1"));
    const auto refused = fetch_image_as_data_url(url("img.test", "/r0"), policy());
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), AppError::asset_validation("Too many redirects (max 3 allowed)"));
    EXPECT_EQ(server_->requests().size(), followed.size() + 4);  // the image itself was never asked for
}

TEST_F(RemoteFetch, ARedirectIsCheckedAgainBeforeTheNextHopConnects) {
    const std::string private_name = url("private.test", "/img.png");
    // The cases cover a name that resolves to a private address, restricted literals, a restricted
    // host name, a downgrade and user info. The downgrade case swaps the five characters "https"
    // for "http" and leaves host and port alone.
    const struct {
        std::string location;
        AppError error;
    } cases[] = {
        {private_name, kRestricted},
        {"https://169.254.169.254/latest/meta-data/", kRestricted},
        {"https://[::1]:" + std::to_string(server_->port()) + "/img.png", kRestricted},
        {"https://localhost:" + std::to_string(server_->port()) + "/img.png", kRestricted},
        {url("img.test", "/img.png").replace(0, 5, "http"),
         AppError::asset_validation("Redirect to insecure or non-HTTPS scheme is restricted")},
        {"https://user@img.test/img.png", AppError::asset_validation("URLs containing userinfo credentials are not permitted")},
    };
    for (const auto& [location, error] : cases) {
        SCOPED_TRACE(location);
        server_->respond("/go", redirect_to(location));
        // The request list keeps growing across the cases, so each one compares with a count taken
        // just before. One more request means /go was answered and nothing followed it to this
        // server.
        const std::size_t before = server_->requests().size();
        const auto data_url = fetch_image_as_data_url(url("img.test", "/go"), policy());
        ASSERT_FALSE(data_url.has_value());
        EXPECT_EQ(data_url.error(), error);
        EXPECT_EQ(server_->requests().size(), before + 1);
    }
}

TEST_F(RemoteFetch, RefusesResponsesThatAreNotAnImage) {
    // All of these arrive as complete HTTP answers and are refused for their content. The HTML
    // case shows that the bytes decide, not the Content-Type. The JPEG text is built with an
    // explicit length of 20 because it contains zero bytes that would otherwise end it early.
    const struct {
        const char* name;
        std::string response;
        const char* message;
    } cases[] = {
        {"204", http_response("HTTP/1.1 204 No Content", "", ""), "Empty response from image URL"},
        {"empty 200", http_response("HTTP/1.1 200 OK", "Content-Length: 0\r\n", ""), "Empty response from image URL"},
        {"html labelled as png", http_response("HTTP/1.1 200 OK", "Content-Type: image/png\r\nContent-Length: 15\r\n", "<html>hi</html>"),
         "Invalid or unsupported image file signature (magic bytes check failed)"},
        {"redirect without location", http_response("HTTP/1.1 301 Moved", "Content-Length: 0\r\n", ""),
         "Redirect response missing Location header"},
        // The JPEG signature and its JFIF segment, then the data ends before the frame header.
        {"jpeg cut before its size",
         http_response("HTTP/1.1 200 OK", "Content-Type: image/jpeg\r\nContent-Length: 20\r\n",
                       std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20)),
         "Decompression dimension inspection failed: Premature end of JPEG file"},
    };
    for (const auto& [name, response, message] : cases) {
        SCOPED_TRACE(name);
        server_->respond("/bad", response);
        const auto data_url = fetch_image_as_data_url(url("img.test", "/bad"), policy());
        ASSERT_FALSE(data_url.has_value());
        EXPECT_EQ(data_url.error(), AppError::asset_validation(message));
    }
}

TEST_F(RemoteFetch, ErrorStatusesFailInTheClient) {
    // No handler is registered for /missing, so the server's own 404 answer is what the client
    // reports.
    const auto data_url = fetch_image_as_data_url(url("img.test", "/missing"), policy());
    ASSERT_FALSE(data_url.has_value());
    EXPECT_TRUE(data_url.error().message().starts_with("Failed to download image: ")) << data_url.error().message();
    EXPECT_NE(data_url.error().message().find("404"), std::string::npos) << data_url.error().message();
}

TEST_F(RemoteFetch, InterimContinueAndChunkTrailersLeaveTheImageIntact) {
    server_->respond("/continue", "HTTP/1.1 100 Continue\r\n\r\n" + png_response(png_));
    server_->route("/trailer", [this](Exchange& exchange) {
        char size_line[32];
        std::snprintf(size_line, sizeof size_line, "%zx\r\n", png_.size());
        // The image travels as one chunk: its size in hex, the bytes, then the zero chunk. The
        // X-Checksum line after that is a trailer and must not end up in the image data.
        exchange.write("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nTrailer: X-Checksum\r\n\r\n" +
                       std::string(size_line) + png_ + "\r\n0\r\nX-Checksum: abc\r\n\r\n");
    });
    expect_png_data_url(fetch_image_as_data_url(url("img.test", "/continue"), policy()));
    expect_png_data_url(fetch_image_as_data_url(url("img.test", "/trailer"), policy()));
}

TEST_F(RemoteFetch, BodiesOverTenMebibytesAreCutOff) {
    // As a compile-time constant it can be used in the handlers below without being captured.
    constexpr std::size_t kLimit = 10 * 1024 * 1024;
    server_->route("/endless-chunks", [](Exchange& exchange) { write_chunked(exchange, 64 * 1024 * 1024); });
    server_->route("/chunks-one-over", [](Exchange& exchange) { write_chunked(exchange, kLimit + 1); });
    server_->respond("/declared-over",
                     http_response("HTTP/1.1 200 OK", "Content-Length: " + std::to_string(kLimit + 1) + "\r\n", ""));
    // The messages differ, so the table also pins which check stops each body: far past the limit,
    // a single byte past it, or a declared length that is refused although no body follows.
    const struct {
        const char* target;
        const char* message_start;
    } cases[] = {
        {"/endless-chunks", "Oversized response exceeds 10 MB limit"},
        {"/chunks-one-over", "Image exceeds maximum allowed size (10 MB)"},
        {"/declared-over", "Failed to download image: Maximum file size exceeded"},
    };
    for (const auto& [target, message_start] : cases) {
        SCOPED_TRACE(target);
        const auto data_url = fetch_image_as_data_url(url("img.test", target), policy());
        ASSERT_FALSE(data_url.has_value());
        EXPECT_TRUE(data_url.error().message().starts_with(message_start)) << data_url.error().message();
    }
}

TEST_F(RemoteFetch, ASlowServerRunsIntoTheTimeLimit) {
    server_->route("/slow", [](Exchange& exchange) {
        // Promises 100 bytes but sends four, so the client has a valid start and keeps waiting.
        // The 30 second stall outlasts the 700 ms limit set below.
        exchange.write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 100\r\n\r\n\x89PNG");
        exchange.stall(std::chrono::seconds(30));
    });
    FetchPolicy impatient = policy();
    impatient.transfer.total_timeout = std::chrono::milliseconds(700);
    const auto data_url = fetch_image_as_data_url(url("img.test", "/slow"), impatient);
    ASSERT_FALSE(data_url.has_value());
    EXPECT_TRUE(data_url.error().message().starts_with("Failed to download image: ")) << data_url.error().message();
    EXPECT_NE(data_url.error().message().find("timed out"), std::string::npos) << data_url.error().message();
}

TEST(RemoteImageCommandGuard, TheStrictGuardRefusesBeforeAnyTraffic) {
    const AppError https_only =
        AppError::asset_validation("Only HTTPS URLs are permitted (insecure or non-HTTPS schemes are restricted)");
    const struct {
        const char* url;
        AppError error;
    } cases[] = {
        {"http://example.com/a.png", https_only},
        {"HTTPS://example.com/a.png", https_only},
        {" https://example.com/a.png", https_only},
        {"https://127.0.0.1:47100/img.png", kRestricted},
        {"https://[::ffff:192.168.1.1]/img.png", kRestricted},
        {"https://localhost/img.png", kRestricted},
        {"https://metadata.google.internal/computeMetadata/v1/", kRestricted},
        {"https://example.com/a.png?{1,2}", AppError::asset_validation("URLs containing globbing characters are not permitted")},
    };
    for (const auto& [url, error] : cases) {
        SCOPED_TRACE(url);
        const auto data_url = fetch_remote_image(url);
        ASSERT_FALSE(data_url.has_value());
        EXPECT_EQ(data_url.error(), error);
    }
}

}  // namespace
}  // namespace korvo::ssrf
