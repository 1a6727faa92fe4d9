/*
 * Checks how the editor's answer to a screenshot request is decoded and passed on. A test opens a
 * request in the process-wide registry, runs the answer command with that id, and looks at what
 * the request's callback received. A bad picture is reported to the waiting request while the
 * command itself succeeds; the command fails when no such request is waiting.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app_error_printer.hpp"
#include "commands/screenshot_commands.hpp"
#include "common/base64.hpp"
#include "companion/screenshot_requests.hpp"
#include "fake_app_handle.hpp"

namespace korvo::commands {
namespace {

// The eight signature bytes of a PNG and then plain text, so these tests need a picture that
// starts like one, not one that can be drawn.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "body";

std::string data_url(const std::string& bytes, const std::string& type = "image/png") {
    return "data:" + type + ";base64," +
           encode_base64({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

class AnswerScreenshotTest : public ::testing::Test {
protected:
    // Opens a request on the process's registry and records what reaches it.
    std::string open() {
        // The registry outlives the fixture the callback points into, so the tests answer or
        // withdraw what they open.
        return companion::screenshot_requests().open([this](companion::ScreenshotResult result) { got_ = result; });
    }

    Reply answer(const std::string& id, const std::string& url, const std::string& error = "") {
        auto bound = answer_screenshot_command().bind({{"requestId", id}, {"dataUrl", url}, {"error", error}});
        // Turned into an error reply, so a failed binding fails the caller's assertion and brings
        // its reason along.
        if (!bound) return std::unexpected(AppError::generic("bind failed: " + bound.error()));
        return (*bound)(app_);
    }

    test::FakeAppHandle app_{test::MainTasks::Queue};
    std::optional<companion::ScreenshotResult> got_;
};

TEST_F(AnswerScreenshotTest, APngDataUrlReachesTheWaitingRequestAsBytes) {
    auto id = open();
    ASSERT_TRUE(answer(id, data_url(kPng)));
    // Two questions in one: whether a result arrived, and whether it holds a picture rather than
    // an error.
    ASSERT_TRUE(got_ && *got_);
    EXPECT_EQ(**got_, kPng);
}

TEST_F(AnswerScreenshotTest, AnythingButAPngAnswersTheRequestWithAReason) {
    // The first row has good bytes under the wrong type, the second the right type over bytes
    // without the signature. "%%%" is not base64 and gets the same reason as the second.
    const std::pair<std::string, std::string> cases[] = {
        {data_url(kPng, "image/jpeg"), "The editor's picture is not a PNG data URL"},
        {data_url("GIF89a not a png"), "The editor's picture is not a PNG"},
        {"data:image/png;base64,%%%", "The editor's picture is not a PNG"},
    };
    for (const auto& [url, reason] : cases) {
        got_.reset();
        ASSERT_TRUE(answer(open(), url));
        ASSERT_TRUE(got_ && !*got_) << url;
        EXPECT_EQ(got_->error(), reason);
    }
    // With an error given the empty URL is not judged, and the editor's words arrive unchanged.
    ASSERT_TRUE(answer(open(), "", "The editor could not draw the board: no canvas"));
    EXPECT_EQ(got_->error(), "The editor could not draw the board: no canvas");
}

TEST_F(AnswerScreenshotTest, ARequestThatIsNoLongerWaitingIsAnError) {
    auto id = open();
    // Takes the request out of the registry, as if it had stopped waiting, so its id is now
    // unknown.
    ASSERT_TRUE(companion::screenshot_requests().withdraw(id));
    auto reply = answer(id, data_url(kPng));
    ASSERT_FALSE(reply);
    EXPECT_EQ(reply.error().message(), "No screenshot request " + id + " is waiting (it timed out)");
    // The withdrawn request's callback was not called by the late answer.
    EXPECT_FALSE(got_);
}

}  // namespace
}  // namespace korvo::commands
