/*
 * Saves a text through StagedCalls while it is still being written into a shared area, then checks
 * what reaches the command, the board file and the reply. A test copies bytes into its own mapping
 * of the area, calls report with the length written so far, and calls commit with the full length.
 * Parts reach the command's stages off the test's thread, so a test that looks at them early has
 * to wait for them. Replies come back as tasks of the fake app's main loop, which the test pumps
 * itself. Bytes have to be in the area before a report or commit covers them.
 */
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "commands/board_commands.hpp"
#include "commands/staged_calls.hpp"
#include "fake_app_handle.hpp"
#include "security/unicode_text.hpp"
#include "temp_folder.hpp"

namespace korvo::commands {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string board_text(std::string_view title) {
    return R"({"schemaVersion":"1.0.0","id":"b","title":")" + std::string(title) +
           R"(","createdAt":1,"updatedAt":2,"items":[],"connections":[]})";
}

// Reads in binary mode so that the comparison with the saved text is byte for byte. A file that
// cannot be opened reads as an empty string, which no expected board text equals.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lists names without their folder, so comparing the whole set also catches a temporary file left
// beside the board.
std::set<std::string> entries(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// A command that keeps the parts its stages are given, to show what arrives when.
struct Parts {
    // Guards the parts, which the stages append on another thread while the test counts them.
    std::mutex mutex;
    std::vector<std::string> appended;
    std::size_t count() {
        std::lock_guard lock(mutex);
        return appended.size();
    }
    // Waits (up to five seconds) until the parts hold `bytes` bytes in all.
    bool wait_for_bytes(std::size_t bytes) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (;;) {
            std::size_t total = 0;
            {
                // The lock ends with this block, before the sleep; held any longer, it would keep
                // append from adding the bytes being waited for.
                std::lock_guard lock(mutex);
                for (const auto& part : appended) total += part.size();
            }
            // The total has to match exactly. If too many bytes arrive, the wait runs to its
            // deadline and returns false, so a part cut too late fails the test as well.
            if (total == bytes) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

// Builds an ordered command whose stages record into the given Parts, which has to outlive the
// command because it is held by reference. The plain handler answers with a null JSON value, so a
// reply carrying "text" can only have come from finish.
Command recording_command(Parts& parts) {
    struct Recording : TextStages {
        explicit Recording(Parts& parts_) : parts(parts_) {}
        Result<void> append(std::string_view part) override {
            std::lock_guard lock(parts.mutex);
            // Copies the bytes, since the view is only passed in for this call and the test reads
            // the parts later.
            parts.appended.emplace_back(part);
            return {};
        }
        Reply finish(std::string text) override { return Json{{"text", text}}; }
        Parts& parts;
    };
    Command command = make_command<std::string>("record", Mode::Ordered, {"text"}, {AppError::Kind::Generic, ""},
                                                [](AppHandle&, const std::string&) -> Reply { return Json(); });
    command.stages = [&parts](AppHandle&) -> Result<std::unique_ptr<TextStages>> {
        return std::make_unique<Recording>(parts);
    };
    return command;
}

class StagedCallsTest : public ::testing::Test {
protected:
    StagedCallsTest() {
        table_.push_back(save_board_state_command());
        table_.push_back(recording_command(parts_));
        app_.data_dir = folder_.path();
        // Asks for room for 65536 bytes, within the area's limit of 1 << 20. Tests that need the
        // real size read offer_.size.
        offer_ = *area_.provide(1 << 16);
        // MAP_SHARED makes the test's writes visible through the area's own descriptor; a private
        // mapping would keep them to itself.
        page_ = static_cast<char*>(::mmap(nullptr, offer_.size, PROT_READ | PROT_WRITE, MAP_SHARED, offer_.fd, 0));
    }
    ~StagedCallsTest() override { ::munmap(page_, offer_.size); }

    // Builds a key for the area on offer. The argument name has to fit the command: "text" for the
    // recording command, "jsonContent" for the board save.
    StagedCallKey key(std::string call, std::string command = "save_board_state") const {
        return {std::move(call), std::move(command), command == "record" ? "text" : "jsonContent", offer_.id};
    }

    // What the page does: writes `bytes` at `offset` of the area.
    void write(std::size_t offset, std::string_view bytes) { std::memcpy(page_ + offset, bytes.data(), bytes.size()); }

    // Commits and pumps the main loop until the call is answered.
    WireReply commit(const StagedCallKey& call, std::size_t length) {
        std::optional<WireReply> reply;
        // The callback writes to a local variable, so this function must not return before the
        // reply is there; the loop below sees to that.
        staged_.commit(call, length, [&reply](WireReply wire) { reply = std::move(wire); });
        while (!reply) app_.run_next_main_task();
        return *reply;
    }

    // Sends a command the ordinary way, with its arguments passed directly instead of through the
    // area, and pumps the main loop until it is answered.
    WireReply dispatch_now(std::string_view name, WireArguments arguments) {
        std::optional<WireReply> reply;
        dispatch(table_, app_, pool_, name, std::move(arguments),
                 [&reply](WireReply wire) { reply = std::move(wire); });
        while (!reply) app_.run_next_main_task();
        return *reply;
    }

    fs::path board() const { return folder_.path() / "korvo_board_v1.json"; }

    // An error reply's body is a JSON string, so it is parsed to drop the quotes and escapes. Any
    // other JSON value makes get throw.
    static std::string message(const WireReply& reply) { return nlohmann::json::parse(reply.body).get<std::string>(); }

    // Members are destroyed in reverse order, so calls_ goes first, while the area, pool, app,
    // table and parts it was built on still exist. Keep it declared after them.
    test::TempFolder folder_{"staged"};
    Parts parts_;
    std::vector<Command> table_;
    test::FakeAppHandle app_{test::MainTasks::Queue};
    WorkerPool pool_{2};
    SaveArea area_{{.max_bytes = 1 << 20, .granularity = 4096}};
    SaveArea::Offer offer_{};
    char* page_ = nullptr;
    // Gives up on a call after 300 ms without a report.
    std::optional<StagedCalls> calls_{std::in_place, table_, app_, pool_, area_, 300ms};
    // Still names the right object after calls_.emplace, because optional builds the new value in
    // the same storage.
    StagedCalls& staged_ = *calls_;
};

TEST_F(StagedCallsTest, ATextReportedInCutsInsideCharactersArrivesWholeAndEachPartEndsOnACharacter) {
    // é is two bytes and 😀 four: the cuts fall inside each, and at both ends.
    const std::string text = board_text("caf\xC3\xA9 \xF0\x9F\x98\x80 board");
    const std::size_t e_acute = text.find('\xC3');
    const std::size_t emoji = text.find('\xF0');
    struct Cut {
        std::size_t at;
        std::size_t whole;  // the bytes before the last whole character before the cut
    };
    // The title starts at byte 43, so é is at 46 and the emoji at 49. The cuts fall at 0, 47, 50,
    // 52 and 116 of 117 bytes, with 0, 46, 49, 49 and 116 bytes of whole characters before them.
    const std::vector<Cut> cuts = {
        {0, 0}, {e_acute + 1, e_acute}, {emoji + 1, emoji}, {emoji + 3, emoji}, {text.size() - 1, text.size() - 1}};

    for (const std::string command : {"record", "save_board_state"}) {
        SCOPED_TRACE(command);
        {
            std::lock_guard lock(parts_.mutex);
            parts_.appended.clear();
        }
        const auto call = key("call-" + command, command);
        std::size_t written = 0;
        for (const auto& cut : cuts) {
            // Writes just the bytes since the last cut, so the area never holds text beyond what
            // is about to be reported.
            write(written, std::string_view(text).substr(written, cut.at - written));
            written = cut.at;
            ASSERT_TRUE(staged_.report(call, cut.at));
            // The recording command shows each report handled on its own.
            if (command == "record") {
                ASSERT_TRUE(parts_.wait_for_bytes(cut.whole)) << cut.at;
            }
        }
        write(written, std::string_view(text).substr(written));
        const auto reply = commit(call, text.size());
        ASSERT_EQ(reply.status, WireReply::Status::Ok) << reply.body;
        if (command == "save_board_state") {
            EXPECT_EQ(read_file(board()), text);
            EXPECT_EQ(entries(folder_.path()), std::set<std::string>{"korvo_board_v1.json"});
            continue;
        }
        EXPECT_EQ(nlohmann::json::parse(reply.body)["text"], text);
        std::string joined;
        std::lock_guard lock(parts_.mutex);
        for (const auto& part : parts_.appended) {
            // The valid prefix is as long as the part only if the part has no broken or unfinished
            // character.
            EXPECT_TRUE(security::valid_utf8_prefix(part) == part.size()) << "a part ends inside a character";
            joined += part;
        }
        EXPECT_EQ(joined, text);
        // The cuts at 0 and 52 complete no new character and add no part. The others add 46, 3 and
        // 67 bytes, and the commit brings the closing brace as the fourth part.
        EXPECT_EQ(parts_.appended.size(), 4u) << "parts went to the command as they were reported";
    }
}

TEST_F(StagedCallsTest, PartsReachTheCommandBeforeTheCommit) {
    const std::string text(5000, 'a');
    write(0, text);
    const auto call = key("early", "record");
    // All 5000 bytes are already in the area, but the part must stop at the reported 3000: the
    // report decides how far the text is read, not what the memory holds.
    ASSERT_TRUE(staged_.report(call, 3000));
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (parts_.count() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
    ASSERT_EQ(parts_.count(), 1u);
    EXPECT_EQ(parts_.appended[0].size(), 3000u);
    EXPECT_EQ(commit(call, text.size()).status, WireReply::Status::Ok);
}

TEST_F(StagedCallsTest, RefusedTextsLeaveTheBoardFileAsItWasAndNoTemporaryFile) {
    // Puts a good board in place first, so that each refusal below has a file it could damage.
    ASSERT_EQ(dispatch_now("save_board_state", {board_text("kept"), "jsonContent"}).status, WireReply::Status::Ok);
    const std::string good = board_text("new");
    struct Case {
        const char* name;
        std::string text;
        std::size_t report;  // a report before the commit, inside the text
        const char* refusal;
    };
    // The bad byte sits at offset 10, inside the 20 bytes reported. The cut character lacks its
    // third byte, which is certain only once the commit gives the final length. The last text is
    // sound UTF-8 but fails the board's own check.
    const Case cases[] = {
        {"a bad byte in the first part", std::string("{\"title\":\"\xFF") + good.substr(10), 20,
         "Save area text is not valid UTF-8"},
        {"a character cut short at the end", good + "\xE2\x80", 20, "Save area text is not valid UTF-8"},
        {"a bad board", R"({"schemaVersion":"2.0.0","id":"b","title":"t","createdAt":1,"updatedAt":2})", 20,
         "Unsupported schema version: '2.0.0' (expected '1.0.0')"},
    };
    int round = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        write(0, row.text);
        // Each row needs a call name of its own, since a call that has ended is not opened again.
        const auto call = key("bad-" + std::to_string(round++));
        // The report succeeds even when its bytes are bad; the refusal comes with the reply to the
        // commit.
        ASSERT_TRUE(staged_.report(call, row.report));
        const auto reply = commit(call, row.text.size());
        ASSERT_EQ(reply.status, WireReply::Status::Error);
        EXPECT_NE(message(reply).find(row.refusal), std::string::npos) << message(reply);
        EXPECT_EQ(read_file(board()), board_text("kept"));
        EXPECT_EQ(entries(folder_.path()), std::set<std::string>{"korvo_board_v1.json"});
    }
}

TEST_F(StagedCallsTest, LengthsPastTheAreaAreRefusedAndEndTheCall) {
    // One byte more than the area holds is the smallest length that has to be refused.
    const std::size_t past = offer_.size + 1;
    const std::string expected =
        "Save area holds " + std::to_string(offer_.size) + " bytes, not " + std::to_string(past);

    auto reported = staged_.report(key("report-past"), past);
    ASSERT_FALSE(reported);
    EXPECT_EQ(reported.error(), expected);
    // Ten bytes would fit, so this error comes from the call having been ended by the refused
    // report, not from the length.
    auto after = commit(key("report-past"), 10);
    EXPECT_EQ(after.status, WireReply::Status::Error);

    // Here no report came first, so the commit has to check the length itself.
    auto committed = commit(key("commit-past"), past);
    ASSERT_EQ(committed.status, WireReply::Status::Error);
    EXPECT_EQ(message(committed), expected);

    // An area number that was never offered is refused by name, before any of its text could be
    // saved.
    auto stale = commit({"old-area", "save_board_state", "jsonContent", offer_.id + 1}, 10);
    EXPECT_EQ(message(stale), "Save area " + std::to_string(offer_.id + 1) + " is no longer in use");
    EXPECT_FALSE(fs::exists(board()));
    EXPECT_TRUE(entries(folder_.path()).empty());
}

TEST_F(StagedCallsTest, ALaterSaveWaitsForTheStagedSaveBeforeItAndLandsAfterIt) {
    const std::string earlier = board_text("earlier");
    write(0, earlier);
    const auto call = key("earlier");
    // Ten bytes are enough to open the call, which then holds its place in the order of saves
    // until it is committed or given up.
    ASSERT_TRUE(staged_.report(call, 10));

    std::optional<WireReply> later;
    dispatch(table_, app_, pool_, "save_board_state", {board_text("later"), "jsonContent"},
             [&later](WireReply wire) { later = std::move(wire); });
    // Well below the 300 ms idle time, so the earlier call is still open when the queue is
    // checked.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(app_.queued_task_count(), 0u) << "the later save ran while the earlier one was still arriving";

    // Pumping for this reply may already run the later save's reply task, which is why the loop
    // below tests later before it pumps.
    ASSERT_EQ(commit(call, earlier.size()).status, WireReply::Status::Ok);
    while (!later) app_.run_next_main_task();
    ASSERT_EQ(later->status, WireReply::Status::Ok) << later->body;
    EXPECT_EQ(read_file(board()), board_text("later"));
}

TEST_F(StagedCallsTest, ACallTakenOverByALaterOneIsRefusedAndTheLaterOneSaves) {
    // As the page does when a text outgrows its area: the same text again, as a new call.
    const std::string text = board_text("again");
    write(0, text);
    const auto first = key("first");
    ASSERT_TRUE(staged_.report(first, 10));
    const auto second = key("second");
    // A second call for the same command takes the first one's place at once, without waiting out
    // its idle time.
    ASSERT_TRUE(staged_.report(second, 10));
    ASSERT_TRUE(staged_.report(first, 20)) << "a late report of the first call is ignored";
    const auto saved = commit(second, text.size());
    ASSERT_EQ(saved.status, WireReply::Status::Ok) << saved.body;
    EXPECT_EQ(read_file(board()), text);
    // The replaced call still gets an answer to its commit, so a caller waiting on it is not left
    // hanging.
    EXPECT_EQ(message(commit(first, text.size())), "Save area call has already ended");
    EXPECT_EQ(entries(folder_.path()), std::set<std::string>{"korvo_board_v1.json"});
}

TEST_F(StagedCallsTest, AnAbandonedCallFreesTheOrderedThread) {
    const std::string text = board_text("abandoned");
    write(0, text);
    const auto call = key("abandoned");
    ASSERT_TRUE(staged_.report(call, 10));
    // Nothing more comes: after the idle time the call gives up, and the next save goes through.
    ASSERT_EQ(dispatch_now("save_board_state", {board_text("next"), "jsonContent"}).status, WireReply::Status::Ok);
    // The ten bytes of the abandoned text leave no trace: the board holds the next save and no
    // temporary file remains.
    EXPECT_EQ(read_file(board()), board_text("next"));
    EXPECT_EQ(entries(folder_.path()), std::set<std::string>{"korvo_board_v1.json"});
    auto late = commit(call, text.size());
    EXPECT_NE(message(late).find("abandoned"), std::string::npos) << message(late);
}

TEST_F(StagedCallsTest, AReportArrivingAfterItsCallWasAnsweredOpensNothing) {
    // Calls now wait far longer than the test's ten seconds of pumping for an answer: a late report
    // that opened a call would hold up the next save past that.
    calls_.emplace(table_, app_, pool_, area_, std::chrono::minutes(10));
    const std::string text = board_text("answered");
    write(0, text);
    const auto call = key("answered");
    ASSERT_TRUE(staged_.report(call, 10));
    ASSERT_EQ(commit(call, text.size()).status, WireReply::Status::Ok);
    // Accepted without error although the call is over. The next save shows that it opened
    // nothing, as an open call would hold the ordered commands for ten minutes.
    ASSERT_TRUE(staged_.report(call, 20));
    ASSERT_EQ(dispatch_now("save_board_state", {board_text("after"), "jsonContent"}).status, WireReply::Status::Ok);
    EXPECT_EQ(read_file(board()), board_text("after"));
}

}  // namespace
}  // namespace korvo::commands
