#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <regex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app_error_printer.hpp"
#include "common/file_io.hpp"
#include "storage/board_paths.hpp"
#include "storage/board_storage.hpp"
#include "storage/temporary_files.hpp"
#include "storage_test_support.hpp"

namespace korvo::storage {
namespace {

using namespace korvo::storage::testing;

class BoardStorageTest : public ::testing::Test {
protected:
    fs::path folder() const { return temp_.path() / "com.korvo.desktop"; }
    fs::path board() const { return folder() / "korvo_board_v1.json"; }
    fs::path backup(int n) const { return folder() / ("korvo_board_v1.bak." + std::to_string(n)); }

    void save(const std::string& text) {
        auto saved = save_board(board(), text);
        ASSERT_TRUE(saved) << saved.error().display();
    }

    // Every file in the folder with its content, to show that a refused call changed nothing.
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& name : entries(folder())) files[name] = read_file(folder() / name);
        return files;
    }

    TempFolder temp_;
};

TEST_F(BoardStorageTest, FirstSaveCreatesTheFolderAndNoBackup) {
    auto before = unix_seconds_now();
    auto saved = save_board(board(), board_text("first"));
    ASSERT_TRUE(saved) << saved.error().display();
    EXPECT_TRUE(saved->success);
    EXPECT_GE(saved->revision, before);
    EXPECT_LE(saved->revision, unix_seconds_now());
    EXPECT_EQ(entries(folder()), std::set<std::string>{"korvo_board_v1.json"});
    EXPECT_EQ(read_file(board()), board_text("first"));
}

TEST_F(BoardStorageTest, SixSavesKeepTheFivePreviousVersionsNewestFirst) {
    for (int version = 1; version <= 6; ++version) save(board_text("v" + std::to_string(version)));
    EXPECT_EQ(read_file(board()), board_text("v6"));
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(read_file(backup(n)), board_text("v" + std::to_string(6 - n))) << n;
    save(board_text("v7"));
    EXPECT_EQ(read_file(backup(5)), board_text("v2"));
    EXPECT_EQ(entries(folder()).size(), 6u);  // board file and five backups, no temporary left
}

TEST_F(BoardStorageTest, RefusedSavesChangeNothing) {
    save(board_text("kept"));
    save(board_text("kept-2"));
    auto before = snapshot();
    std::string good = board_text("x");
    auto replace = [&](std::string_view from, std::string_view to) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Refusal {
        std::string text;
        std::string error;
    };
    for (const auto& [text, error] : std::vector<Refusal>{
             {replace("\"1.0.0\"", "\"1.0.1\""), "Storage error: Unsupported schema version: '1.0.1' (expected '1.0.0')"},
             {replace("1718000000000", "1.5"), "Storage error: Board schema validation failed: invalid type for "
                                               "`createdAt`: expected an unsigned 64-bit integer, found a number "
                                               "with a fraction or exponent"},
             {replace("1718000000000", "-1"), "Storage error: Board schema validation failed: invalid type for "
                                              "`createdAt`: expected an unsigned 64-bit integer, found a negative "
                                              "integer"},
             {good.substr(0, 40), ""},
         }) {
        auto saved = save_board(board(), text);
        ASSERT_FALSE(saved) << text;
        EXPECT_EQ(saved.error().kind(), AppError::Kind::Storage);
        if (!error.empty()) {
            EXPECT_EQ(saved.error().display(), error);
        }
        EXPECT_EQ(snapshot(), before);
    }
}

TEST(BoardStorage, SaveNeedsAFolderForTheBoardFile) {
    auto saved = save_board("korvo_board_v1.json", board_text("x"));
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().display(), "Storage error: Invalid target path");
    EXPECT_FALSE(fs::exists("korvo_board_v1.json"));
}

TEST_F(BoardStorageTest, ExtraKeysComeBackByteForByte) {
    std::string text = board_text("extra");
    text.insert(text.size() - 1, ",\n  \"viewport\": {\"panX\": 0, \"panY\": 0, \"zoom\": 1},\n  \"big\": "
                                 "123456789012345678901234567890,\n  \"note\": \"caf\xC3\xA9 \\u00e9\"\n");
    save(text);
    auto loaded = load_board(board());
    ASSERT_TRUE(loaded) << loaded.error().display();
    ASSERT_TRUE(loaded->has_value());
    EXPECT_EQ((*loaded)->content, text);
    EXPECT_EQ((*loaded)->revision, 0u);
    EXPECT_FALSE((*loaded)->is_recovered);
}

TEST_F(BoardStorageTest, NoBoardFileMeansNoDocumentEvenWithBackups) {
    fs::create_directories(folder());
    write_file(backup(1), board_text("orphan"));
    auto loaded = load_board(board());
    ASSERT_TRUE(loaded) << loaded.error().display();
    EXPECT_FALSE(loaded->has_value());
    EXPECT_EQ(entries(folder()), std::set<std::string>{"korvo_board_v1.bak.1"});
}

// A damaged board file is moved aside and the newest backup that passes the check takes its place.
struct DamageCase {
    const char* name;
    std::string board;
    std::string backup1;  // empty: no such backup
    std::string backup2;
    std::string restored;
};

class RecoveryTest : public BoardStorageTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(RecoveryTest, QuarantinesTheBoardFileAndRestoresTheNewestGoodBackup) {
    const DamageCase& c = GetParam();
    fs::create_directories(folder());
    write_file(board(), c.board);
    if (!c.backup1.empty()) write_file(backup(1), c.backup1);
    if (!c.backup2.empty()) write_file(backup(2), c.backup2);

    auto before = unix_seconds_now();
    auto loaded = load_board(board());
    ASSERT_TRUE(loaded) << loaded.error().display();
    ASSERT_TRUE(loaded->has_value());
    EXPECT_EQ((*loaded)->content, c.restored);
    EXPECT_TRUE((*loaded)->is_recovered);
    EXPECT_GE((*loaded)->revision, before);
    EXPECT_EQ(read_file(board()), c.restored);
    // The damaged file sits under the quarantine name made of the same seconds as the revision.
    auto quarantine = folder() / ("korvo_board_v1.corrupt." + std::to_string((*loaded)->revision));
    EXPECT_EQ(read_file(quarantine), c.board);
    // Backups are left as they were.
    for (const auto& [n, text] : {std::pair{1, c.backup1}, std::pair{2, c.backup2}}) {
        if (!text.empty()) {
            EXPECT_EQ(read_file(backup(n)), text);
        }
    }
    EXPECT_EQ(entries(folder()).size(), 2u + !c.backup1.empty() + !c.backup2.empty());

    // The restored file is now an ordinary board file.
    auto again = load_board(board());
    ASSERT_TRUE(again && again->has_value());
    EXPECT_FALSE((*again)->is_recovered);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecoveryTest,
    ::testing::Values(
        DamageCase{"HalfADocument", board_text("current").substr(0, 60), board_text("b1"), board_text("b2"),
                   board_text("b1")},
        DamageCase{"BackupOneDamagedToo", "{", "{\"schemaVersion\": \"1.0.0\"}", board_text("b2"), board_text("b2")},
        DamageCase{"NotUtf8", board_text("caf\xE9"), board_text("b1"), "", board_text("b1")},
        DamageCase{"OtherSchemaVersion", "{\"schemaVersion\":\"0.9\",\"id\":\"\",\"title\":\"\",\"createdAt\":1,"
                                         "\"updatedAt\":1}",
                   "", board_text("b2"), board_text("b2")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardStorageTest, DamagedFileWithoutGoodBackupIsQuarantinedAndReported) {
    fs::create_directories(folder());
    write_file(board(), "{\"schemaVersion\":");
    write_file(backup(3), "not json");
    auto loaded = load_board(board());
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().display(),
              "Storage error: Board file is corrupt and no valid rolling backups could be recovered");
    EXPECT_FALSE(fs::exists(board()));
    auto names = entries(folder());
    EXPECT_EQ(names.size(), 2u);
    EXPECT_TRUE(std::ranges::any_of(names, [](const std::string& name) {
        return std::regex_match(name, std::regex(R"(korvo_board_v1\.corrupt\.\d+)"));
    }));
    auto next = load_board(board());
    ASSERT_TRUE(next);
    EXPECT_FALSE(next->has_value());
}

TEST_F(BoardStorageTest, FailedBackupCopyLeavesTheBoardFileAsItWas) {
    save(board_text("v1"));
    save(board_text("v2"));
    // Folders that hold files under every backup name can be neither shifted nor replaced by a copy.
    for (int n = 1; n <= 5; ++n) {
        fs::remove(backup(n));
        fs::create_directories(backup(n) / "inside");
    }
    auto saved = save_board(board(), board_text("v3"));
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().kind(), AppError::Kind::Io);
    EXPECT_EQ(read_file(board()), board_text("v2"));
    EXPECT_EQ(entries(folder()).size(), 6u) << "a temporary file was left";
}

ino_t inode_of(const fs::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// The replaced board file becomes backup 1 as it is, under a second name: no byte is copied, and
// the new board file is a file of its own, so backup 1's blocks are never written again.
TEST_F(BoardStorageTest, TheReplacedBoardFileItselfBecomesBackupOne) {
    save(board_text("v1"));
    const ino_t first = inode_of(board());
    save(board_text("v2"));
    EXPECT_EQ(inode_of(backup(1)), first);
    EXPECT_NE(inode_of(board()), first);
    EXPECT_EQ(fs::hard_link_count(backup(1)), 1u);
    EXPECT_EQ(read_file(backup(1)), board_text("v1"));
}

// Where the file system has no hard links, backup 1 is a copy, made whole under a temporary name.
TEST_F(BoardStorageTest, WithoutHardLinksBackupOneIsACopy) {
    save(board_text("v1"));
    save(board_text("v2"));
    {
        file_io::testing::InjectedFailure no_links(file_io::Step::Link, EPERM);
        save(board_text("v3"));
        EXPECT_EQ(no_links.failed(), 1);
    }
    EXPECT_EQ(read_file(board()), board_text("v3"));
    EXPECT_EQ(read_file(backup(1)), board_text("v2"));
    EXPECT_EQ(read_file(backup(2)), board_text("v1"));
    EXPECT_EQ(entries(folder()).size(), 3u) << "a temporary file was left";
}

TEST_F(BoardStorageTest, AFailedRenameKeepsTheBoardFileAndRemovesTheTemporaryFile) {
    save(board_text("v1"));
    {
        // The first rename that can fail the save is the one that puts the new text in place.
        file_io::testing::InjectedFailure rename_fails(file_io::Step::Rename, EXDEV);
        auto saved = save_board(board(), board_text("v2"));
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error(), AppError::from_errno(EXDEV));
    }
    EXPECT_EQ(read_file(board()), board_text("v1"));
    EXPECT_EQ(entries(folder()), (std::set<std::string>{"korvo_board_v1.bak.1", "korvo_board_v1.json"}));
    save(board_text("v3"));
    EXPECT_EQ(read_file(backup(1)), board_text("v1"));
}

// Only the board's own temporary files go ("<name>.tmp.<digits>"); a save that is running keeps
// its file, and the clean-up waits for it.
TEST_F(BoardStorageTest, AbandonedTemporaryFilesAreRemovedButNotThoseOfARunningSave) {
    fs::create_directories(folder());
    const std::set<std::string> others{"korvo_board_v1.json", "korvo_board_v1.json.tmp.", "korvo_board_v1.json.tmp.12a",
                                       "korvo_board_v1.tmp.5", "other.json.tmp.5", "korvo_board_v1.bak.1"};
    for (const auto& name : others) write_file(folder() / name, "x");
    for (const char* name : {"korvo_board_v1.json.tmp.1", "korvo_board_v1.json.tmp.1765000000123456789"}) {
        write_file(folder() / name, "partial");
    }

    std::optional<TemporaryFileLease> running_save(folder());
    std::thread cleaner([&] { remove_abandoned_temporaries(board()); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(fs::exists(folder() / "korvo_board_v1.json.tmp.1")) << "removed under a running save";
    running_save.reset();
    cleaner.join();
    EXPECT_EQ(entries(folder()), others);
}

// A write that fails half way (here: the file size limit) leaves the board file as it was and
// removes the temporary file. The limit is set in a child process so the test runner keeps its own.
// The new text is written before the backups turn over, so a failed write leaves them as they were.
TEST_F(BoardStorageTest, FailedWriteRemovesTheTemporaryFileAndKeepsTheBackups) {
    save(board_text("small"));
    auto run = [&] {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{8192, 8192};
        setrlimit(RLIMIT_FSIZE, &limit);
        auto saved = save_board(board(), board_text("large", 100000));
        bool ok = !saved && saved.error().display() == "Filesystem I/O error: File too large (os error 27)" &&
                  read_file(board()) == board_text("small") && !std::filesystem::exists(backup(1)) &&
                  entries(folder()).size() == 1;
        std::exit(ok ? 0 : 1);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(0), "");
}

TEST_F(BoardStorageTest, AStagedSaveThatDoesNotFinishLeavesTheFolderAsItWas) {
    save(board_text("kept"));
    const auto before = snapshot();
    const std::string text = board_text("staged");
    {
        auto dropped = StagedSave::begin(board());
        ASSERT_TRUE(dropped) << dropped.error().display();
        ASSERT_TRUE(dropped->append(std::string_view(text).substr(0, 40)));
        EXPECT_EQ(entries(folder()).size(), 2u) << "the temporary file beside the board file";
    }
    EXPECT_EQ(snapshot(), before);

    auto failing = StagedSave::begin(board());
    ASSERT_TRUE(failing) << failing.error().display();
    {
        file_io::testing::InjectedFailure disk_full(file_io::Step::Write, ENOSPC);
        auto appended = failing->append(text);
        ASSERT_FALSE(appended);
        EXPECT_EQ(appended.error().display(), "Filesystem I/O error: No space left on device (os error 28)");
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_FALSE(failing->append(text));
    auto finished = failing->finish(text);
    ASSERT_FALSE(finished);
    EXPECT_EQ(finished.error().display(), "Storage error: Save was already abandoned");
    EXPECT_EQ(snapshot(), before);
}

TEST_F(BoardStorageTest, OverlappingSavesKeepDistinctBackups) {
    save(board_text("start"));
    std::vector<std::thread> writers;
    for (int writer = 0; writer < 8; ++writer) {
        writers.emplace_back([this, writer] {
            for (int i = 0; i < 10; ++i) {
                auto saved = save_board(board(), board_text("w" + std::to_string(writer) + "-" + std::to_string(i), 20000));
                EXPECT_TRUE(saved) << saved.error().display();
            }
        });
    }
    for (auto& writer : writers) writer.join();
    std::set<std::string> versions{read_file(board())};
    for (int n = 1; n <= 5; ++n) versions.insert(read_file(backup(n)));
    EXPECT_EQ(versions.size(), 6u) << "two backups hold the same version";
    EXPECT_EQ(entries(folder()).size(), 6u);
}

}  // namespace
}  // namespace korvo::storage
