/*
 * Checks which requests the companion server turns away by their Host and Origin headers, first on
 * the guard functions alone and then over real connections. A request needs a loopback Host with
 * the server's own port, and its Origin must not be that of a web page. The fixture records the
 * events the server emits, so an empty list shows that a refused command had no effect. The last
 * test checks that clients which stop sending do not hold up others.
 */
#include <string>
#include <vector>

#include "companion/request_guard.hpp"
#include "companion_fixture.hpp"

namespace korvo::companion::testing {
namespace {

using CompanionGuardTest = CompanionFixture;

// Writes the headers exactly as given, so a test can send a wrong Host or none. Each header passed
// in has to end with its own line break, because the blank line that closes the head is added
// here.
std::string raw_request(const std::string& method, const std::string& target, const std::string& headers,
                        const std::string& body = "") {
    std::string text = method + " " + target + " HTTP/1.1\r\nConnection: close\r\n" + headers;
    if (!body.empty()) text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    return text + "\r\n" + body;
}

TEST(RequestGuard, LoopbackHostNeedsALoopbackNameAndTheServersPort) {
    struct Case {
        std::string host;
        bool allowed;
    };
    const std::vector<Case> cases{
        {"127.0.0.1:48123", true},  {"localhost:48123", true},      {"LocalHost:48123", true},
        {"[::1]:48123", true},      {"127.0.0.1", false},           {"localhost", false},
        {"127.0.0.1:80", false},    {"127.0.0.1:048123", false},    {"evil.example:48123", false},
        {"localhost.evil.example:48123", false}, {"127.0.0.2:48123", false}, {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_loopback_host(c.host, 48123), c.allowed) << c.host;
    }
}

TEST(RequestGuard, WebPageOriginsAreHttpHttpsAndOpaque) {
    // "null" is what browsers send for an opaque origin, such as a sandboxed frame, so it counts
    // as a web page.
    for (std::string origin : {"http://localhost:5173", "https://evil.example", "HTTPS://EVIL.EXAMPLE", "null"}) {
        EXPECT_TRUE(is_web_page_origin(origin)) << origin;
    }
    for (std::string origin : {"chrome-extension://abcdef", "moz-extension://1234-5678", "korvo://localhost"}) {
        EXPECT_FALSE(is_web_page_origin(origin)) << origin;
    }
}

TEST_F(CompanionGuardTest, ForeignOrMissingHostIsRefusedOnEveryRoute) {
    const std::string foreign = "Host: rebound.example:" + std::to_string(port_) + "\r\n";
    const std::string wrong_port = "Host: localhost:" + std::to_string(port_ + 1) + "\r\n";
    // The empty string sends no Host header at all, which must be refused like a wrong one.
    for (const auto& host : {foreign, wrong_port, std::string()}) {
        SCOPED_TRACE(host);
        for (const auto& request : {raw_request("GET", "/api/status", host), raw_request("GET", "/api/board", host),
                                    raw_request("POST", "/api/cli", host, R"({"action":"center"})")}) {
            auto reply = send_request(port_, request);
            EXPECT_EQ(reply.status, 403u);
            EXPECT_EQ(reply.body, R"({"error":"Host not allowed","ok":false})");
        }
    }
    // The refused POST carried the same action that a permitted client may send, so an event here
    // would mean it ran before the Host check.
    EXPECT_TRUE(events().empty());
    auto allowed = send_request(port_, raw_request("GET", "/api/status", "Host: localhost:" + std::to_string(port_) + "\r\n"));
    EXPECT_EQ(allowed.status, 200u);
}

TEST_F(CompanionGuardTest, WebPagesAreRefusedOnEveryRoute) {
    const std::string refused = R"({"error":"Origin not allowed","ok":false})";
    const std::string host = "Host: 127.0.0.1:" + std::to_string(port_) + "\r\n";
    for (std::string origin : {"https://evil.example", "http://localhost:5173", "null"}) {
        const std::string headers = host + "Origin: " + origin + "\r\n";
        // The list includes an unknown route, a preflight and a method the route may not take. All
        // must get the same 403, so the Origin check has to come before routing and its 404.
        for (const auto& request :
             {raw_request("OPTIONS", "/api/status", headers), raw_request("GET", "/", headers),
              raw_request("GET", "/api/status", headers), raw_request("GET", "/api/board", headers),
              raw_request("GET", "/no/such/route", headers), raw_request("PUT", "/api/cli", headers),
              raw_request("POST", "/api/agent/command", headers, R"({"action":"clear_board"})"),
              raw_request("POST", "/api/image", headers, R"({"src":"https://evil.example/x.png"})")}) {
            SCOPED_TRACE(request);
            auto reply = send_request(port_, request);
            EXPECT_EQ(reply.status, 403u);
            EXPECT_EQ(reply.body, refused);
        }
    }
    EXPECT_TRUE(events().empty());

    // Extensions and clients without Origin (the CLI, agents, curl) keep every route.
    const std::string extension = "Origin: chrome-extension://abcdef\r\n";
    EXPECT_EQ(send_request(port_, request_text("OPTIONS", "/api/status", port_, "", extension)).status, 204u);
    EXPECT_EQ(get("/api/status", extension).status, 200u);
    EXPECT_EQ(get("/api/board", extension).status, 200u);
    EXPECT_EQ(get("/no/such/route", extension).status, 404u);
    EXPECT_EQ(post("/api/image", R"({"src":"a.png"})", extension).status, 200u);
    EXPECT_EQ(post("/api/text", R"({"text":"b"})", "Origin: moz-extension://1234\r\n").status, 200u);
    EXPECT_EQ(post("/api/cli", R"({"action":"center"})").status, 200u);
    // One event for each of the three POSTs just above; the GET and OPTIONS requests add none, and
    // neither did the refused ones.
    EXPECT_EQ(events().size(), 3u);
}

TEST_F(CompanionGuardTest, StalledClientIsDroppedWithoutBlockingOthers) {
    LoopbackConnection stalled_header(port_);
    // Without the closing blank line the server is left waiting for more headers.
    stalled_header.send("POST /api/cli HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) + "\r\n");
    LoopbackConnection stalled_body(port_);
    // Promises 100 bytes but sends 9, so the server is left waiting for the rest of the body.
    stalled_body.send("POST /api/cli HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) +
                      "\r\nContent-Length: 100\r\n\r\n{\"action\"");

    // Served while both stalled clients still hold their connections.
    EXPECT_EQ(get("/api/status").status, 200u);

    // The fixture's read timeout is 1.5 s; the wait here only keeps a broken server from hanging the test.
    EXPECT_TRUE(stalled_header.closed_by_server(std::chrono::seconds(5)));
    EXPECT_TRUE(stalled_body.closed_by_server(std::chrono::seconds(5)));
    // An unfinished command must be dropped with its connection, not carried out on the part that
    // arrived.
    EXPECT_TRUE(events().empty());
}

}  // namespace
}  // namespace korvo::companion::testing
