#include <gtest/gtest.h>

#include "commands/board_commands.hpp"
#include "fake_app_handle.hpp"
#include "storage_test_support.hpp"

namespace korvo::commands {
namespace {

using namespace korvo::storage::testing;

// Binds the arguments as the bridge does and runs the body; the reply as it goes over the wire
// (the result's JSON, or the error's display text).
std::string call(const Command& command, AppHandle& app, const nlohmann::json& args) {
    auto bound = command.bind(args);
    if (!bound) return "argument error: " + bound.error();
    auto reply = (*bound)(app);
    return reply ? reply->dump() : reply.error().display();
}

class BoardCommandsTest : public ::testing::Test {
protected:
    fs::path data_dir() const { return temp_.path() / "share" / "com.korvo.desktop"; }

    TempFolder temp_;
    // The application as the storage commands see it: a data folder under a temporary folder.
    test::FakeAppHandle app_{data_dir()};
    Command load_ = load_board_state_command();
    Command save_ = save_board_state_command();
};

TEST_F(BoardCommandsTest, AreOrderedCommandsWithTheirJobFailureTexts) {
    EXPECT_EQ(load_.name, "load_board_state");
    EXPECT_EQ(save_.name, "save_board_state");
    EXPECT_EQ(load_.mode, Mode::Ordered);
    EXPECT_EQ(save_.mode, Mode::Ordered);
    EXPECT_EQ(load_.abnormal_end.kind, AppError::Kind::Storage);
    EXPECT_EQ(load_.abnormal_end.message_prefix, "Async load task failed: ");
    EXPECT_EQ(save_.abnormal_end.kind, AppError::Kind::Storage);
    EXPECT_EQ(save_.abnormal_end.message_prefix, "Async save task failed: ");
}

TEST_F(BoardCommandsTest, LoadWithoutBoardFileRepliesNullAndCreatesTheDataFolder) {
    EXPECT_EQ(call(load_, app_, nlohmann::json::object()), "null");
    EXPECT_TRUE(fs::is_directory(data_dir()));
}

TEST_F(BoardCommandsTest, SaveThenLoadReplyWithTheirRecords) {
    std::string text = board_text("round-trip");
    std::string reply = call(save_, app_, {{"jsonContent", text}});
    auto saved = nlohmann::ordered_json::parse(reply, nullptr, false);
    ASSERT_TRUE(saved.is_object()) << reply;
    EXPECT_EQ(reply.substr(0, 26), R"({"success":true,"revision")");
    EXPECT_GT(saved["revision"].get<std::uint64_t>(), 1700000000u);
    EXPECT_EQ(read_file(data_dir() / "korvo_board_v1.json"), text);

    nlohmann::ordered_json expected;
    expected["content"] = text;
    expected["revision"] = 0;
    expected["isRecovered"] = false;
    EXPECT_EQ(call(load_, app_, nlohmann::json::object()), expected.dump());
}

TEST_F(BoardCommandsTest, RefusalsArriveAsDisplayTexts) {
    EXPECT_EQ(call(save_, app_, {{"jsonContent", "{}"}}),
              "Storage error: Board schema validation failed: missing field `schemaVersion`");
    EXPECT_TRUE(call(save_, app_, nlohmann::json::object()).starts_with("argument error: "));
    EXPECT_TRUE(call(save_, app_, {{"jsonContent", 5}}).starts_with("argument error: "));
    EXPECT_FALSE(fs::exists(data_dir() / "korvo_board_v1.json"));

    test::FakeAppHandle lost(std::unexpected("no home folder"));
    EXPECT_EQ(call(load_, lost, nlohmann::json::object()), "Storage error: Failed to resolve app data dir: no home folder");
    EXPECT_EQ(call(save_, lost, {{"jsonContent", board_text("x")}}),
              "Storage error: Failed to resolve app data dir: no home folder");

    // A file where the data folder, or one of its parents, should be: the folder cannot be created.
    write_file(temp_.path() / "file", "");
    for (const fs::path& blocked : {temp_.path() / "file", temp_.path() / "file" / "com.korvo.desktop"}) {
        test::FakeAppHandle app(blocked);
        EXPECT_EQ(call(load_, app, nlohmann::json::object()), "Filesystem I/O error: Not a directory (os error 20)");
        EXPECT_EQ(call(save_, app, {{"jsonContent", board_text("x")}}),
                  "Filesystem I/O error: Not a directory (os error 20)");
    }
}

}  // namespace
}  // namespace korvo::commands
