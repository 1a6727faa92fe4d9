#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "storage/board_storage.hpp"
#include "storage/temporary_files.hpp"
#include "storage_test_support.hpp"

// The process is killed (SIGKILL) at random moments while it saves or recovers; whatever moment
// it died at, the next load must find a whole document that was written, never a mixture, and
// every backup must be whole or absent.
namespace korvo::storage {
namespace {

using namespace korvo::storage::testing;

// Version `n` of the document; sizes vary so that kills land in writes, copies and renames.
std::string version_text(std::uint64_t n) { return board_text("seq-" + std::to_string(n), 50000 + (n % 7) * 90000); }

std::optional<std::uint64_t> version_of(const std::string& text) {
    auto start = text.find("\"seq-");
    if (start == std::string::npos) return std::nullopt;
    std::uint64_t n = std::stoull(text.substr(start + 5));
    if (text != version_text(n)) return std::nullopt;
    return n;
}

// Runs `work` in a child process and kills it `delay` after the child has reported `completed`
// finished operations (each call of the `done` callback it gets reports one), so that the kill
// lands at a random point of a later operation however fast the machine is. True when the child
// was still working when it was killed.
template <typename Work>
bool kill_during(Work work, int completed, std::chrono::microseconds delay) {
    int progress[2];
    if (::pipe(progress) != 0) return false;
    pid_t child = ::fork();
    if (child == 0) {
        ::close(progress[0]);
        work([fd = progress[1]] {
            char one = 1;
            if (::write(fd, &one, 1) != 1) ::_exit(4);
        });
        ::_exit(0);
    }
    ::close(progress[1]);
    char byte;
    for (int seen = 0; seen < completed && ::read(progress[0], &byte, 1) == 1; ++seen) {
    }
    std::this_thread::sleep_for(delay);
    ::kill(child, SIGKILL);
    ::close(progress[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST(CrashSafety, KilledSavesNeverLeaveAPartialBoardFile) {
    TempFolder temp;
    fs::path board = temp.path() / "korvo_board_v1.json";
    std::mt19937 random(20261217);
    std::uint64_t next = 1;
    ASSERT_TRUE(save_board(board, version_text(next)));
    std::uint64_t last_seen = next;

    for (int round = 0; round < 30; ++round) {
        std::uint64_t first = ++next;
        next += 1000;  // each child saves from its own range of versions
        int completed = std::uniform_int_distribution<int>(0, 3)(random);
        bool killed = kill_during(
            [&](auto done) {
                for (std::uint64_t n = first;; ++n) {
                    if (!save_board(board, version_text(n))) ::_exit(3);
                    done();
                }
            },
            completed, std::chrono::microseconds(std::uniform_int_distribution<int>(0, 8000)(random)));
        ASSERT_TRUE(killed) << "a save failed in the child of round " << round;

        auto loaded = load_board(board);
        ASSERT_TRUE(loaded) << loaded.error().display();
        ASSERT_TRUE(loaded->has_value());
        EXPECT_FALSE((*loaded)->is_recovered) << "round " << round;
        auto seen = version_of((*loaded)->content);
        ASSERT_TRUE(seen) << "round " << round << ": the board file is not a version that was saved";
        if (completed > 0) {
            EXPECT_GE(*seen, first + completed - 1) << "round " << round << ": a completed save was lost";
        } else {
            EXPECT_GE(*seen, last_seen);
        }
        last_seen = *seen;

        // Every backup is a whole version or absent, newest first. A save killed after its
        // rotation leaves backup 1 naming the board file itself, so neighbours may hold the same
        // version.
        std::uint64_t newer = *seen;
        for (int n = 1; n <= 5; ++n) {
            const fs::path backup = temp.path() / ("korvo_board_v1.bak." + std::to_string(n));
            if (!fs::exists(backup)) continue;
            auto version = version_of(read_file(backup));
            ASSERT_TRUE(version) << "round " << round << ": backup " << n << " is not a whole version";
            EXPECT_LE(*version, newer) << "backup " << n;
            newer = *version;
        }

        // What the next start does before loading: no temporary file survives it.
        remove_abandoned_temporaries(board);
        for (const auto& name : entries(temp.path())) {
            EXPECT_EQ(name.find(".tmp."), std::string::npos) << "round " << round << ": " << name << " was left";
        }
    }
}

TEST(CrashSafety, KilledRecoveriesNeverLoseTheGoodBackup) {
    TempFolder temp;
    fs::path board = temp.path() / "korvo_board_v1.json";
    const std::string good = version_text(6);
    write_file(temp.path() / "korvo_board_v1.bak.1", good);
    std::mt19937 random(7);

    for (int round = 0; round < 30; ++round) {
        bool killed = kill_during(
            [&](auto done) {
                for (;;) {
                    write_file(board, good.substr(0, good.size() / 3));
                    auto loaded = load_board(board);
                    if (!loaded || !loaded->has_value() || (*loaded)->content != good) ::_exit(3);
                    done();
                }
            },
            std::uniform_int_distribution<int>(0, 2)(random),
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 8000)(random)));
        ASSERT_TRUE(killed) << "a recovery failed in the child of round " << round;

        // Killed before the restore, the board file is missing (no document) or still damaged
        // (recovered again now); killed after, it is the backup. Never an error, never other text.
        auto loaded = load_board(board);
        ASSERT_TRUE(loaded) << loaded.error().display();
        if (loaded->has_value()) {
            EXPECT_EQ((*loaded)->content, good) << "round " << round;
        }
        EXPECT_EQ(read_file(temp.path() / "korvo_board_v1.bak.1"), good);
    }
}

}  // namespace
}  // namespace korvo::storage
