/*
 * Drives the save dialog command through dispatch with a fake app that records dialogs instead of
 * showing them. A test opens a dialog, looks at the options that arrived, then calls the recorded
 * callback as the user's answer and reads the reply. The last test calls the option reader alone
 * with mistyped JSON.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "commands/dialog_commands.hpp"
#include "commands/dispatch.hpp"
#include "fake_app_handle.hpp"

namespace korvo::commands {
namespace {

namespace fs = std::filesystem;

class SaveDialogCommand : public ::testing::Test {
protected:
    // Sends the call and returns the reply slot, which stays empty until the dialog is answered.
    std::optional<WireReply>& open(std::string_view arguments) {
        // The callback writes into the fixture, so a dialog must be answered while the fixture is
        // alive.
        dispatch(table_, app_, pool_, "plugin:dialog|save", WireArguments{std::string(arguments)},
                 [this](WireReply r) { reply_ = std::move(r); });
        // Returned by reference so that a caller sees the reply turn up later, when the dialog is
        // answered.
        return reply_;
    }

    std::vector<Command> table_{save_dialog_command()};
    test::FakeAppHandle app_;
    WorkerPool pool_{1};
    std::optional<WireReply> reply_;
};

TEST_F(SaveDialogCommand, AnswersWithTheChosenPathOnlyOnceTheUserHasChosen) {
    const auto& reply =
        open(R"({"options":{"defaultPath":"Board.png","filters":[{"name":"PNG","extensions":["png"]}]}})");
    ASSERT_EQ(app_.save_dialogs.size(), 1u);
    // The dialog is open but unanswered, so a reply at this point would be premature.
    EXPECT_FALSE(reply.has_value());
    const auto& options = app_.save_dialogs[0].options;
    EXPECT_EQ(options.default_path, fs::path("Board.png"));
    ASSERT_EQ(options.filters.size(), 1u);
    EXPECT_EQ(options.filters[0].name, "PNG");
    EXPECT_EQ(options.filters[0].extensions, std::vector<std::string>{"png"});

    app_.save_dialogs[0].chosen(fs::path("/home/ada/Pictures/Board.png"));
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->status, WireReply::Status::Ok);
    EXPECT_EQ(reply->body, R"("/home/ada/Pictures/Board.png")");
}

TEST_F(SaveDialogCommand, CancelAnswersNullAndAPathThatIsNotUtf8StillAnswers) {
    open(R"({"options":{"defaultPath":"Board.json"}})");
    app_.save_dialogs[0].chosen(std::nullopt);
    ASSERT_TRUE(reply_.has_value());
    EXPECT_EQ(reply_->body, "null");

    // The slot still holds "null" from the cancelled dialog, so it is the body below that proves a
    // second reply came.
    open("{}");
    // The fake keeps the first dialog, so this one has index 1. E9 followed by "." is not valid
    // UTF-8; the reply carries U+FFFD, the bytes EF BF BD, in its place instead of failing.
    app_.save_dialogs[1].chosen(fs::path("/tmp/caf\xE9.png"));
    ASSERT_TRUE(reply_.has_value());
    EXPECT_EQ(reply_->status, WireReply::Status::Ok);
    EXPECT_EQ(nlohmann::json::parse(reply_->body), "/tmp/caf\xEF\xBF\xBD.png");
}

TEST(SaveDialogOptions, MistypedPartsAreLeftOut) {
    EXPECT_FALSE(read_save_dialog_options(nlohmann::json::object()).default_path);
    EXPECT_TRUE(read_save_dialog_options({{"options", 5}}).filters.empty());

    // Of three filters the number 1 is dropped whole, being no object. The second keeps its place
    // with an empty name and without the 4 in its extensions, and the third has no extensions at
    // all.
    const auto options = read_save_dialog_options(nlohmann::json::parse(
        R"({"options":{"defaultPath":3,"filters":[1,{"name":2,"extensions":["gif",4]},{"name":"JSON"}]}})"));
    EXPECT_FALSE(options.default_path);
    ASSERT_EQ(options.filters.size(), 2u);
    EXPECT_EQ(options.filters[0].name, "");
    EXPECT_EQ(options.filters[0].extensions, std::vector<std::string>{"gif"});
    EXPECT_EQ(options.filters[1].name, "JSON");
    EXPECT_TRUE(options.filters[1].extensions.empty());
}

}  // namespace
}  // namespace korvo::commands
