/*
 * Covers the platform services that depend on the file system: saved window state, the user's bin
 * folder, the check on which asset paths may be served, and log rotation. Tests that touch the
 * disk do so below a TempFolder, and the bin folder test merely computes paths. The tests are
 * independent of each other.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "platform/asset_scheme.hpp"
#include "platform/folders.hpp"
#include "platform/logging.hpp"
#include "platform/window_state.hpp"
#include "temp_folder.hpp"

namespace korvo::platform {
namespace {

namespace fs = std::filesystem;

using test::TempFolder;

TEST(WindowState, RoundTripsAndRefusesDamagedFiles) {
    TempFolder folder{"platform"};
    const auto file = folder.path() / "config" / "window-state.json";
    // Neither the file nor its config folder exists yet. Loading gives no value, and the later
    // save has to create the folder itself.
    EXPECT_FALSE(load_window_state(file).has_value());
    // The negative y checks that the sign survives, since a window can lie partly above or left of
    // the screen origin.
    WindowState state{1111, 777, 40, -20, false, false, true, true};
    ASSERT_TRUE(save_window_state(file, state));
    const auto loaded = load_window_state(file);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->width, 1111);
    EXPECT_EQ(loaded->height, 777);
    EXPECT_EQ(loaded->x, 40);
    EXPECT_EQ(loaded->y, -20);

    // The inputs fail in different ways: no content, cut-off JSON, a zero size, a wrong type, and
    // valid JSON that is not an object. Each one yields no state at all instead of a partly filled
    // one.
    for (const char* damaged : {"", "{", R"({"width": 0, "height": 10})", R"({"width": "wide", "height": 10})", "[]"}) {
        std::ofstream(file, std::ios::trunc) << damaged;
        EXPECT_FALSE(load_window_state(file).has_value()) << damaged;
    }
}

// Home is unusable when unset, empty or not valid UTF-8, and each of these falls back to a path
// relative to the current folder.
TEST(UserBinFolder, IsUnderHomeOrTheCurrentFolderWhenHomeIsUnusable) {
    const std::pair<const char*, fs::path> cases[] = {
        {"/home/ada", "/home/ada/.local/bin"},
        {nullptr, "./.local/bin"},
        {"", "./.local/bin"},
        {"/home/\xFF", "./.local/bin"},
    };
    // Streaming a null char pointer is undefined, hence the substitute text for the unset case.
    for (const auto& [home, expected] : cases) EXPECT_EQ(user_bin_folder(home), expected) << (home ? home : "(unset)");
}

TEST(AssetScope, AdmitsOnlyFilesInsideTheDataAndCacheFolders) {
    TempFolder folder{"platform"};
    const auto data = folder.path() / "data";
    const auto cache = folder.path() / "cache";
    fs::create_directories(data / "assets");
    fs::create_directories(cache);
    fs::create_directories(folder.path() / "data2");
    std::ofstream(data / "assets" / "a.png") << "x";
    std::ofstream(folder.path() / "secret.txt") << "x";
    fs::create_symlink(folder.path() / "secret.txt", data / "link-out.txt");

    // "data2" begins with the same characters as "data", so a plain string prefix test would admit
    // it. The ".." path and link-out.txt start inside the data folder but lead out of it. A file
    // need not exist to be admitted, as thumb.png shows, but the folder itself is not admitted.
    const std::pair<fs::path, bool> cases[] = {
        {data / "assets" / "a.png", true},
        {cache / "thumb.png", true},
        {data / "assets" / ".." / ".." / "secret.txt", false},
        {folder.path() / "data2" / "x.png", false},
        {data / "link-out.txt", false},
        {data, false},
        {"relative/a.png", false},
    };
    for (const auto& [path, permitted] : cases) {
        EXPECT_EQ(asset_path_permitted(path, {data, cache}), permitted) << path;
    }
}

TEST(Logging, RotatesTheLogFileAtItsLimit) {
    TempFolder folder{"platform"};
    install_logging(folder.path());
    const std::string message(1000, 'x');
    // The messages alone add up to 60 * 1000 = 60000 bytes. If log_file_limit_bytes is raised well
    // beyond that, the loop must grow too, or no rotation takes place and Korvo.log.1 never
    // appears.
    for (int i = 0; i < 60; ++i) log_record("TRACE", "test", message);
    const auto log = folder.path() / "Korvo.log";
    ASSERT_TRUE(fs::exists(log));
    EXPECT_TRUE(fs::exists(folder.path() / "Korvo.log.1"));
    EXPECT_LE(fs::file_size(log), log_file_limit_bytes);
    EXPECT_LE(fs::file_size(folder.path() / "Korvo.log.1"), log_file_limit_bytes);
}

}  // namespace
}  // namespace korvo::platform
