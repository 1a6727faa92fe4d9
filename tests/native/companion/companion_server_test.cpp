/*
 * Drives a running companion server over real loopback sockets and checks what a client sees, down
 * to header order and exact body text. Each test sends requests to port_, then compares the reply
 * with the events and log lines the fixture recorded. A request that is refused must leave no
 * event behind, and one that is accepted must leave exactly one. Events pile up during a test, so
 * checks either compare counts before and after or expect an exact total.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "companion_fixture.hpp"

namespace korvo::companion::testing {
namespace {

// Replies are compared with this as text, not as parsed JSON, so a changed key order, an added
// space or a new version string makes the status tests fail. The adjacent raw literals are joined
// into one string without line breaks.
const std::string kStatusDocument =
    R"({"app":"korvo","cli":true,"companion":true,"endpoints":["GET /api/status","GET /api/board","GET /api/screenshot",)"
    R"("POST /api/agent/command","POST /api/cli","POST /api/image","POST /api/text","POST /api/queue"],)"
    R"("status":"ok","version":"1.2.1"})";
// The keys stand in the order title, items, connections, which is not alphabetical. Building the
// answer from a JSON type that sorts its keys would therefore break the text comparison.
const std::string kEmptyBoard = R"({"title":"Untitled","items":[],"connections":[]})";

// Checks the first four headers by position, so a server that adds a header of its own has to put
// it after these. Names are compared with their exact letter case.
void expect_json_headers_first(const HttpReply& reply) {
    const std::vector<std::pair<std::string, std::string>> expected{
        {"Access-Control-Allow-Origin", "*"},
        {"Access-Control-Allow-Methods", "GET, POST, OPTIONS"},
        {"Access-Control-Allow-Headers", "Content-Type, Authorization, *"},
        {"Content-Type", "application/json"},
    };
    // A failed ASSERT leaves only this helper and the calling test goes on. It is needed here
    // because begin() + 4 below would run past the end of a shorter list.
    ASSERT_GE(reply.headers.size(), expected.size());
    EXPECT_EQ(std::vector(reply.headers.begin(), reply.headers.begin() + 4), expected);
    // The comparison above has already found one Content-Type in fourth place, so a count of 1
    // rules out a second one further down.
    auto content_types = std::ranges::count_if(reply.headers, [](const auto& h) { return h.first == "Content-Type"; });
    EXPECT_EQ(content_types, 1);
}

using CompanionServerTest = CompanionFixture;

// The path is one that no other test uses, since OPTIONS is answered without regard to the route.
// Content-Type is expected even though there is no body, while Content-Length must be absent.
TEST_F(CompanionServerTest, OptionsAnswersNoContentWithTheFourHeaders) {
    auto reply = send_request(port_, request_text("OPTIONS", "/anything", port_));
    EXPECT_EQ(reply.status, 204u);
    EXPECT_EQ(reply.body, "");
    expect_json_headers_first(reply);
    EXPECT_EQ(std::ranges::count_if(reply.headers, [](const auto& h) { return h.first == "Content-Length"; }), 0);
}

// A target matches when it begins with the route, which is why both "/api/status?x=1" and
// "/api/statusz" give the status document. The root is the exception and has to match whole:
// "/api" also begins with "/" but gets a 404.
TEST_F(CompanionServerTest, GetRoutesMatchTheRawTargetByPrefix) {
    struct Case {
        std::string target;
        unsigned status;
        std::string body;
    };
    // The 404 body puts ok before error, the reverse of the validation errors further down, and
    // both orders are fixed by text comparison.
    const std::vector<Case> cases{
        {"/", 200, kStatusDocument},
        {"/api/status", 200, kStatusDocument},
        {"/api/status?x=1", 200, kStatusDocument},
        {"/api/statusz", 200, kStatusDocument},
        {"/api", 404, R"({"ok":false,"error":"Not found"})"},
        {"/index.html", 404, R"({"ok":false,"error":"Not found"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        auto reply = get(c.target);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.body, c.body);
        expect_json_headers_first(reply);
    }
}

TEST_F(CompanionServerTest, BoardRouteServesTheSavedFileOrTheEmptyBoard) {
    EXPECT_EQ(get("/api/board").body, kEmptyBoard);

    // The two bytes C3 A9 are "é" in UTF-8. The newline and uneven spaces show that the file is
    // sent byte for byte, as parsing and writing it again would lose them.
    const std::string saved = "{\"title\":\"Mood \xC3\xA9t\xC3\xA9\",\n  \"items\": [] }";
    write_board(saved);
    auto reply = get("/api/board?fresh=1");
    EXPECT_EQ(reply.status, 200u);
    EXPECT_EQ(reply.body, saved);

    // The byte FF cannot occur in UTF-8, so the file counts as unreadable and the route falls back
    // to the empty board with status 200 instead of reporting an error.
    write_board("{\"title\":\"\xFF\"}");  // not text
    reply = get("/api/board");
    EXPECT_EQ(reply.status, 200u);
    EXPECT_EQ(reply.body, kEmptyBoard);
}

// Runs the same table over both command routes. A "commands" array takes precedence; if "commands"
// is not an array, as in {"commands":"x","action":"add_node"}, the payload is judged by its
// "action" and counts as 1. Indexes in error messages start at 0, so the second entry is
// commands[1].
TEST_F(CompanionServerTest, AgentPayloadsAreValidatedAndRelayed) {
    struct Case {
        std::string target;
        std::string body;
        unsigned status;
        std::string answer;
    };
    // Brackets inside a string are not nesting. These 3000 must pass, although 1001 real brackets
    // in the last case exceed the limit of 1000 by one.
    const std::string deep_string = "\"" + std::string(3000, '[') + "\"";
    const std::vector<Case> cases{
        {"/api/agent/command", R"({"action":"auto_layout"})", 200, R"({"accepted":true,"count":1,"ok":true})"},
        {"/api/cli", R"({"commands":[{"action":"a"},{"action":"b","x":1}]})", 200,
         R"({"accepted":true,"count":2,"ok":true})"},
        {"/api/agent/command", R"({"commands":"x","action":"add_node"})", 200,
         R"({"accepted":true,"count":1,"ok":true})"},
        {"/api/cli?verbose", R"({"action":"add_text","text":)" + deep_string + "}", 200,
         R"({"accepted":true,"count":1,"ok":true})"},
        {"/api/cli", R"({"commands":[]})", 400, R"({"error":"commands array cannot be empty","ok":false})"},
        {"/api/cli", R"({"commands":[{"action":"a"},{"title":"x"}]})", 400,
         R"({"error":"commands[1] is missing string field 'action'","ok":false})"},
        {"/api/agent/command", R"({"commands":[{"action":7}]})", 400,
         R"({"error":"commands[0] is missing string field 'action'","ok":false})"},
        {"/api/agent/command", "42", 400,
         R"({"error":"Payload must include 'action' string or 'commands' array","ok":false})"},
        {"/api/agent/command", "{\"action\":\"a\xC3\"}", 400,
         R"({"error":"Request body must be valid UTF-8","ok":false})"},
        {"/api/agent/command", std::string(1001, '[') + std::string(1001, ']'), 400,
         R"({"error":"Invalid JSON: nesting deeper than 1000 levels","ok":false})"},
    };
    for (const auto& c : cases) {
        // Some bodies run to thousands of characters, so only the first 60 go into the failure
        // trace.
        SCOPED_TRACE(c.body.substr(0, 60));
        // All cases share one server and its event list, so each is measured by how much the list
        // grows.
        auto before = events().size();
        auto reply = post(c.target, c.body);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.body, c.answer);
        expect_json_headers_first(reply);
        auto after = events();
        if (c.status == 200) {
            // ASSERT, not EXPECT, because back() on an empty list is undefined.
            ASSERT_EQ(after.size(), before + 1);
            EXPECT_EQ(after.back().name, "korvo-agent-command");
            // The payload is relayed whole: a body with two commands gives one event that holds
            // both, not two events.
            EXPECT_EQ(after.back().payload, nlohmann::json::parse(c.body));
        } else {
            EXPECT_EQ(after.size(), before);
        }
    }
}

// Only the prefix and the position are checked, so the rest of the parser's wording may change
// without breaking the test.
TEST_F(CompanionServerTest, InvalidJsonNamesTheParserMessage) {
    // The second stops the parser in the middle of "é", which its message then quotes.
    for (const std::string body : {"{not json", "{\xC3\xA9}"}) {
        SCOPED_TRACE(body);
        auto reply = post("/api/text", body);
        EXPECT_EQ(reply.status, 400u);
        // This parse is itself a check. If the reply carried the lone first byte of "é" unchanged,
        // it would not be valid UTF-8 and nlohmann::json would throw here.
        auto answer = nlohmann::json::parse(reply.body);
        EXPECT_EQ(answer["ok"], false);
        const std::string error = answer["error"];
        EXPECT_TRUE(error.starts_with("Invalid JSON: ")) << error;
        EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    }
    EXPECT_TRUE(events().empty());
}

// A double ends near 1.8e308, so 1e400 does not fit. nlohmann::json throws out_of_range for such
// numbers, not parse_error, so a handler that catches only parse errors would let them through to
// the general failure path.
TEST_F(CompanionServerTest, NumbersBeyondADoubleAreInvalidJsonAndTheServerServesOn) {
    // An integer too long for 64 bits is read as a double, and 400 digits are too many for that as
    // well, so overflow is reached without an exponent.
    const std::string digits(400, '7');
    const std::vector<std::pair<std::string, std::string>> cases{
        {"/api/text", R"({"a":1e400})"},
        {"/api/text", R"({"a":)" + digits + "}"},
        {"/api/cli", R"({"action":"add_node","x":-1e400})"},
    };
    for (const auto& [target, body] : cases) {
        SCOPED_TRACE(body);
        auto reply = post(target, body);
        EXPECT_EQ(reply.status, 400u);
        auto answer = nlohmann::json::parse(reply.body);
        const std::string error = answer["error"];
        EXPECT_TRUE(error.starts_with("Invalid JSON: number overflow")) << error;
        EXPECT_EQ(answer["ok"], false);
    }
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(get("/api/status").body, kStatusDocument);
}

// The client gets a fixed message and the cause goes to the error log only.
TEST_F(CompanionServerTest, FailuresInsideARouteAreAnsweredAndTheServerServesOn) {
    make_callbacks_throw();
    // The board read never fails the request.
    auto board = get("/api/board");
    EXPECT_EQ(board.status, 200u);
    EXPECT_EQ(board.body, kEmptyBoard);

    auto clip = post("/api/text", R"({"target":"x"})");
    EXPECT_EQ(clip.status, 500u);
    EXPECT_EQ(clip.body, R"({"error":"Internal server error","ok":false})");
    // The whole list is compared, so this also shows that the board request above logged no error
    // although the callbacks were already throwing.
    EXPECT_EQ(error_lines(), std::vector<std::string>{"[Korvo Companion] Request failed: standard output exploded"});

    EXPECT_EQ(get("/api/status").body, kStatusDocument);
}

// Clips need no particular shape: even the array [1,2] is relayed. The log shows a string target
// in quotes and prints None where there is no target, which holds for the last two bodies and
// gives the count of 2 below.
TEST_F(CompanionServerTest, ClipsOnOtherPathsAreRelayedAndLogged) {
    const std::vector<std::string> bodies{
        R"({"type":"text","text":"hello","target":"queue"})",
        R"({"type":"image","src":"https://example.org/a.png"})",
        R"([1,2])",
    };
    for (const auto& body : bodies) {
        auto reply = post("/api/text", body);
        EXPECT_EQ(reply.status, 200u);
        EXPECT_EQ(reply.body, R"({"ok":true,"success":true})");
    }
    auto recorded = events();
    ASSERT_EQ(recorded.size(), 3u);
    // Events can be matched to bodies by index because each post waits for its reply before the
    // next one starts.
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        EXPECT_EQ(recorded[i].name, "chrome-extension-clip");
        EXPECT_EQ(recorded[i].payload, nlohmann::json::parse(bodies[i]));
    }
    // Lines are counted instead of comparing the whole list, since the output also holds the line
    // about listening.
    auto lines = out_lines();
    EXPECT_EQ(std::ranges::count(lines, R"([Korvo Companion] Received clip payload: target="queue")"), 1);
    EXPECT_EQ(std::ranges::count(lines, "[Korvo Companion] Received clip payload: target=None"), 2);
}

// The body would be a valid command if posted, so the method alone causes the refusal.
TEST_F(CompanionServerTest, OtherMethodsAreNotAllowed) {
    for (std::string method : {"PUT", "DELETE", "PATCH"}) {
        SCOPED_TRACE(method);
        auto reply = send_request(port_, request_text(method, "/api/agent/command", port_, R"({"action":"a"})"));
        EXPECT_EQ(reply.status, 405u);
        EXPECT_EQ(reply.body, R"({"ok":false,"error":"Method not allowed"})");
        expect_json_headers_first(reply);
    }
    EXPECT_TRUE(events().empty());
}

TEST_F(CompanionServerTest, KeepAliveServesSeveralRequestsOnOneConnection) {
    LoopbackConnection connection(port_);
    const std::string host = "Host: 127.0.0.1:" + std::to_string(port_) + "\r\n";
    // Both requests go out in one write before any answer is read, so the server has to keep the
    // bytes that follow the first request. Without a Connection: close header, HTTP/1.1 leaves the
    // connection open. The length 19 is the exact size of {"action":"center"}.
    connection.send("GET /api/status HTTP/1.1\r\n" + host + "\r\n" + "POST /api/cli HTTP/1.1\r\n" + host +
                    "Content-Length: 19\r\n\r\n{\"action\":\"center\"}");
    EXPECT_EQ(connection.read_reply().body, kStatusDocument);
    EXPECT_EQ(connection.read_reply().body, R"({"accepted":true,"count":1,"ok":true})");
}

// The limit itself is still allowed: 5 * 1024 * 1024 = 5,242,880 bytes. Trailing spaces are legal
// after a JSON value, so the padding changes the size but not the command.
TEST_F(CompanionServerTest, BodyOfExactlyTheLimitIsReadAfterContinue) {
    const std::string command = R"({"action":"add_sticky"})";
    std::string body = command + std::string(5'242'880 - command.size(), ' ');
    LoopbackConnection connection(port_);
    connection.send("POST /api/agent/command HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) +
                    "\r\nExpect: 100-continue\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n");
    // The interim answer has to be read first, or the next read_reply would return it in place of
    // the final one.
    EXPECT_EQ(connection.read_reply().status, 100u);
    connection.send(body);
    auto reply = connection.read_reply();
    EXPECT_EQ(reply.status, 200u);
    EXPECT_EQ(reply.body, R"({"accepted":true,"count":1,"ok":true})");
    ASSERT_EQ(events().size(), 1u);
}

// The announced length is 5,242,880 + 1. With the Expect header the first answer must already be
// the 413, not a 100 that invites the body.
TEST_F(CompanionServerTest, OneByteOverTheLimitIsRefusedBeforeTheBodyIsSent) {
    const std::string too_large = R"({"error":"Request body exceeds 5 MB limit","ok":false})";
    const std::string head = "POST /api/cli HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) + "\r\n";
    // Only the header goes out: the answer must come without any body byte being sent.
    for (std::string expect : {"", "Expect: 100-continue\r\n"}) {
        SCOPED_TRACE(expect);
        LoopbackConnection connection(port_);
        connection.send(head + expect + "Content-Length: 5242881\r\n\r\n");
        auto reply = connection.read_reply();
        EXPECT_EQ(reply.status, 413u);
        EXPECT_EQ(reply.body, too_large);
    }
    // A chunked body announcing a chunk past the limit is refused before the chunk's bytes arrive.
    LoopbackConnection single_chunk(port_);
    // Chunk sizes are hexadecimal: 500001 is 5,242,881, one byte past the limit.
    single_chunk.send(head + "Transfer-Encoding: chunked\r\n\r\n500001\r\n");
    EXPECT_EQ(single_chunk.read_reply().body, too_large);
    // Chunks are counted together: a full first chunk leaves room for no further byte.
    LoopbackConnection two_chunks(port_);
    // 500000 in hexadecimal is exactly the limit, so the first chunk passes. The size line of the
    // second brings the total to 5,242,881, and its single byte is never sent.
    two_chunks.send(head + "Transfer-Encoding: chunked\r\n\r\n500000\r\n" + std::string(5'242'880, ' ') +
                    "\r\n1\r\n");
    auto reply = two_chunks.read_reply();
    EXPECT_EQ(reply.status, 413u);
    EXPECT_EQ(reply.body, too_large);
    EXPECT_TRUE(events().empty());
}

TEST_F(CompanionServerTest, ChunkedBodyWithinTheLimitIsAccepted) {
    LoopbackConnection connection(port_);
    // The chunks of 5, 9 and 1 bytes split the JSON in the middle of a string, so it parses only
    // once they are joined. The chunk of size 0 ends the body.
    connection.send("POST /api/image HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port_) +
                    "\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n{\"src\r\n9\r\n\":\"x.png\"\r\n1\r\n}\r\n0\r\n\r\n");
    EXPECT_EQ(connection.read_reply().body, R"({"ok":true,"success":true})");
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].payload, nlohmann::json::parse(R"({"src":"x.png"})"));
}

// A failed bind is reported through wait_until_bound and the error log, not by an exception from
// start_companion_server.
TEST_F(CompanionServerTest, TakenPortLogsTheBindFailureAndKeepsTheFirstServer) {
    auto lines = out_lines();
    EXPECT_EQ(std::ranges::count(lines, "[Korvo Companion & CLI Bridge] Listening on http://127.0.0.1:" +
                                            std::to_string(port_)),
              1);
    auto second = start_companion_server(config(port_));
    EXPECT_FALSE(second->wait_until_bound());
    EXPECT_EQ(error_lines(),
              std::vector<std::string>{"[Korvo Companion] Failed to bind to port " + std::to_string(port_) +
                                       ": Address already in use"});
    // Destroying the server that failed to bind must not disturb the one that holds the port,
    // which the last request confirms.
    second.reset();
    EXPECT_EQ(get("/api/status").status, 200u);
}

}  // namespace
}  // namespace korvo::companion::testing
