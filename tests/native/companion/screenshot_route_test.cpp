/*
 * Tests the screenshot route from both ends. A background thread makes the HTTP request, while the
 * test plays the editor: it waits for the event, takes the request id from it and answers through
 * requests_, which the server shares. The request blocks until that answer or the timeout, so it
 * cannot run on the test's own thread.
 */
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "companion_fixture.hpp"

namespace korvo::companion::testing {
namespace {

// The signature is followed by plain text, so this is no real picture; the tests only expect the
// bytes back unchanged.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "pixels";

class ScreenshotRouteTest : public CompanionFixture {
protected:
    void adjust(CompanionConfig& config) override {
        config.screenshots = &requests_;
        // Short, because some tests wait it out in full. Tests that answer must do so within these
        // 400 ms.
        config.screenshot_timeout = std::chrono::milliseconds(400);
    }

    // The request id of the n-th screenshot event (counting from 1), once the server has emitted it.
    std::string request_id(std::size_t n) {
        // Polls for up to 200 * 10 ms = 2 s. The count restarts on each pass because events()
        // gives the whole list again.
        for (int attempt = 0; attempt < 200; ++attempt) {
            std::size_t seen = 0;
            for (const auto& event : events()) {
                if (event.name == "korvo-screenshot-request" && ++seen == n) return event.payload["requestId"];
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ADD_FAILURE() << "no screenshot request " << n;
        return "";
    }

    // launch::async starts the request at once; a deferred one would wait for get() and its event
    // would never appear. The strings are captured by copy because the task may outlive the
    // caller's arguments.
    std::future<HttpReply> get_later(const std::string& target, const std::string& headers = "") {
        return std::async(std::launch::async, [this, target, headers] { return get(target, headers); });
    }

    std::string content_type(const HttpReply& reply) {
        for (const auto& [name, value] : reply.headers) {
            if (name == "Content-Type") return value;
        }
        return "";
    }

    ScreenshotRequests requests_;
};

TEST_F(ScreenshotRouteTest, TheEditorsPictureIsTheAnswer) {
    auto reply = get_later("/api/screenshot?view=1&width=800");
    auto id = request_id(1);
    // The query text is converted: view=1 becomes true and width=800 a number.
    EXPECT_EQ(events().back().payload, (nlohmann::json{{"requestId", id}, {"view", true}, {"width", 800}}));
    ASSERT_TRUE(requests_.answer(id, kPng));
    auto answered = reply.get();
    EXPECT_EQ(answered.status, 200u);
    EXPECT_EQ(content_type(answered), "image/png");
    EXPECT_EQ(answered.body, kPng);
    EXPECT_EQ(requests_.waiting(), 0u);
}

TEST_F(ScreenshotRouteTest, ConcurrentRequestsEachGetTheirOwnPicture) {
    auto first = get_later("/api/screenshot");
    // Waiting for the first id before starting the second request fixes which one is number 1.
    auto first_id = request_id(1);
    auto second = get_later("/api/screenshot?width=10");
    auto second_id = request_id(2);
    EXPECT_NE(first_id, second_id);
    // Answered in reverse order, so pictures matched by arrival instead of by id would be swapped.
    ASSERT_TRUE(requests_.answer(second_id, kPng + "2"));
    ASSERT_TRUE(requests_.answer(first_id, kPng + "1"));
    EXPECT_EQ(first.get().body, kPng + "1");
    EXPECT_EQ(second.get().body, kPng + "2");
}

TEST_F(ScreenshotRouteTest, AnUnansweredRequestTimesOutAndLeavesNothingWaiting) {
    auto reply = get_later("/api/screenshot");
    auto id = request_id(1);
    auto answered = reply.get();
    EXPECT_EQ(answered.status, 504u);
    // The text says 10 seconds although 400 ms is set here, so it does not follow the configured
    // timeout.
    EXPECT_EQ(answered.body, R"({"error":"The editor did not answer within 10 seconds","ok":false})");
    EXPECT_EQ(requests_.waiting(), 0u);
    // The editor's late answer finds nobody waiting.
    EXPECT_FALSE(requests_.answer(id, kPng));
}

// Covers 4097, one above the largest width, and "12px", which only starts with a number. A web
// page's origin is refused with 403, while an extension's origin is let through and ends in 504
// because nobody answers.
TEST_F(ScreenshotRouteTest, RefusalsAndEditorFailuresAreJsonErrors) {
    EXPECT_EQ(get("/api/screenshot?width=4097").status, 400u);
    EXPECT_EQ(get("/api/screenshot?width=12px").body, R"({"error":"width must be a whole number from 1 to 4096","ok":false})");
    EXPECT_EQ(get("/api/screenshot", "Origin: https://evil.example\r\n").status, 403u);
    EXPECT_EQ(get("/api/screenshot", "Origin: chrome-extension://abc\r\n").status, 504u);
    EXPECT_EQ(requests_.waiting(), 0u);

    auto reply = get_later("/api/screenshot");
    // This is request 2: the extension's request above was the first to emit an event, and the
    // refused ones emitted none.
    ASSERT_TRUE(requests_.answer(request_id(2), std::unexpected("The editor could not draw the board: no canvas")));
    auto answered = reply.get();
    EXPECT_EQ(answered.status, 500u);
    EXPECT_EQ(answered.body, R"({"error":"The editor could not draw the board: no canvas","ok":false})");
}

}  // namespace
}  // namespace korvo::companion::testing
