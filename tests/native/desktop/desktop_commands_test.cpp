/*
 * Runs the desktop commands against a fake app whose data, bundle and launcher folders all lie in
 * one temporary folder. The commands copy bundled resources into the data folder, and installing
 * adds shell launchers that point at the copied script. Tests call them through run() and then
 * inspect the reply, the files on disk and what the fake app recorded. Work meant for the main
 * loop is queued by the fake and runs only when a test asks for it.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "commands/cli_launcher.hpp"
#include "commands/desktop_commands.hpp"
#include "fake_app_handle.hpp"
#include "temp_folder.hpp"

namespace korvo::commands {
namespace {

namespace fs = std::filesystem;

// A missing file reads as an empty string, so comparing with the expected text also shows that the
// file exists.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces existing content. The temporary stream is closed at the end of the statement, so the
// text is on disk before the next step reads it.
void write_file(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The mask drops the file type and keeps the permission bits, so results compare directly with
// values such as 0755. A missing path gives 0. Links are followed.
unsigned mode_of(const fs::path& path) {
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

// A temporary data folder, folder of commands and bundle with both resources.
class DesktopCommandsTest : public ::testing::Test {
protected:
    // Only bundle files are created here. The data folder and the launcher folder are left for the
    // commands to make.
    void SetUp() override {
        app_.bin_dir = root_ / "home" / ".local" / "bin";
        app_.data_dir = root_ / "data";
        app_.bundle_dir = root_ / "bundle";
        write_file(bundle() / "cli" / "korvo-cli.mjs", "console.log('cli v1')\n");
        write_file(bundle() / "extension" / "manifest.json", "{\"version\":\"1\"}");
        write_file(bundle() / "extension" / "icons" / "k16.png", "png");
    }

    // This and data() need a value to be present, so do not call them once a test has reset
    // bundle_dir or put an error into data_dir.
    fs::path bundle() const { return *app_.bundle_dir; }
    fs::path data() const { return *app_.data_dir; }
    fs::path launcher(const char* name = "korvo") const { return app_.bin_dir / name; }

    // Works in two steps: bind checks the arguments and gives back a callable, which then runs on
    // the fake app. A bind error is turned into an AppError with its own prefix, so it can be told
    // apart from a failure of the command itself.
    Reply run(const Command& command, const Json& args = Json::object()) {
        auto bound = command.bind(args);
        if (!bound) return std::unexpected(AppError::generic("bind failed: " + bound.error()));
        return (*bound)(app_);
    }

    test::TempFolder root_{"desktop"};
    // Queue mode holds back main loop tasks, which the dock icon test relies on to see the state
    // before the task runs.
    test::FakeAppHandle app_{test::MainTasks::Queue};
};


// Asking for the info already copies the script into the data folder; installing only adds the
// launchers. Both commands return the same object, so a single expected value serves for both with
// isInstalled flipped.
TEST_F(DesktopCommandsTest, CliInfoBeforeAndAfterInstalling) {
    app_.platform = "macos";
    auto info = run(get_cli_info_command());
    ASSERT_TRUE(info) << info.error().display();
    const auto script = data() / "cli" / "korvo-cli.mjs";
    Json expected;
    expected["endpoint"] = "http://127.0.0.1:48123";
    expected["scriptPath"] = script.string();
    expected["installedBinPath"] = launcher().string();
    expected["isInstalled"] = false;
    expected["platform"] = "macos";
    EXPECT_EQ(info->dump(), expected.dump());  // key order included
    EXPECT_EQ(read_file(script), "console.log('cli v1')\n");
    // The bundled file was written without execute permission, so the mode has to come from the
    // command.
    EXPECT_EQ(mode_of(script), 0755u);

    auto installed = run(install_cli_wrapper_command());
    ASSERT_TRUE(installed) << installed.error().display();
    expected["isInstalled"] = true;
    EXPECT_EQ(installed->dump(), expected.dump());
    // "$@" in double quotes passes each argument on unsplit. The korvo-mcp launcher differs only
    // in the word mcp placed before them.
    EXPECT_EQ(read_file(launcher()), "#!/usr/bin/env sh\nexec node '" + script.string() + "' \"$@\"\n");
    EXPECT_EQ(mode_of(launcher()), 0755u);
    EXPECT_EQ(read_file(launcher("korvo-mcp")), "#!/usr/bin/env sh\nexec node '" + script.string() + "' mcp \"$@\"\n");
    EXPECT_EQ(mode_of(launcher("korvo-mcp")), 0755u);
    EXPECT_EQ((*run(get_cli_info_command()))["isInstalled"], true);
}

// The old file's mode 0600 must not survive, since a launcher has to be executable.
TEST_F(DesktopCommandsTest, InstallReplacesAFileOrALinkWithoutWritingThroughIt) {
    write_file(launcher(), "old launcher with more text than the new one ....................................\n");
    ::chmod(launcher().c_str(), 0600);
    ASSERT_TRUE(run(install_cli_wrapper_command()));
    EXPECT_TRUE(read_file(launcher()).starts_with("#!/usr/bin/env sh\nexec node '"));
    EXPECT_EQ(mode_of(launcher()), 0755u);

    const auto other_file = root_ / "someone-elses-tool";
    write_file(other_file, "keep me");
    // create_symlink fails if the path exists, so the launcher from the first install has to go
    // first.
    fs::remove(launcher());
    fs::create_symlink(other_file, launcher());
    ASSERT_TRUE(run(install_cli_wrapper_command()));
    EXPECT_FALSE(fs::is_symlink(launcher()));
    // Had the install written through the link, the launcher text would have ended up in this
    // file.
    EXPECT_EQ(read_file(other_file), "keep me");
    // Nothing staged is left beside the two launchers.
    EXPECT_EQ(std::distance(fs::directory_iterator(launcher().parent_path()), fs::directory_iterator()), 2);
}

// The link itself exists but its target does not, so the check has to follow the link instead of
// looking only at the name.
TEST_F(DesktopCommandsTest, DanglingLauncherLinkCountsAsNotInstalled) {
    fs::create_directories(launcher().parent_path());
    fs::create_symlink(root_ / "gone", launcher());
    EXPECT_EQ((*run(get_cli_info_command()))["isInstalled"], false);
}

// In sh, the quote in "it's data" would end a single-quoted path early, so the launcher has to
// escape it. The launchers are really run here, which needs sh and node on the machine.
TEST_F(DesktopCommandsTest, LauncherRunsAScriptWhosePathHasASingleQuote) {
    app_.data_dir = root_ / "it's data";
    // The synced "client" prints the arguments node hands it.
    write_file(bundle() / "cli" / "korvo-cli.mjs", "console.log(JSON.stringify(process.argv.slice(2)))\n");
    ASSERT_TRUE(run(install_cli_wrapper_command()));

    // Runs a command through the shell and returns what it printed. Error output is merged in, so
    // a failing launcher shows its message in the test report. If the pipe cannot be opened the
    // result is empty and the caller's comparison fails.
    const auto output_of = [](const std::string& command) {
        FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
        std::string output;
        if (!pipe) return output;
        std::array<char, 256> chunk{};
        while (auto n = std::fread(chunk.data(), 1, chunk.size(), pipe)) output.append(chunk.data(), n);
        EXPECT_EQ(::pclose(pipe), 0) << output;
        return output;
    };
    // The launcher's path can be quoted plainly because only the data folder has the quote in its
    // name. The arguments include a space and a quote to show that they arrive whole.
    EXPECT_EQ(output_of("sh '" + launcher().string() + "' status \"two words\" \"it's\""),
              "[\"status\",\"two words\",\"it's\"]\n");
    EXPECT_EQ(output_of("sh '" + launcher("korvo-mcp").string() + "'"), "[\"mcp\"]\n");
}

// A second sync overwrites files that come from the bundle and leaves files it does not know
// alone, so the folder is not wiped first.
TEST_F(DesktopCommandsTest, ResyncRefreshesBundledFilesAndKeepsTheUsersOwn) {
    auto first = run(get_extension_folder_path_command());
    ASSERT_TRUE(first) << first.error().display();
    const auto synced = data() / "Korvo-Browser-Extension";
    EXPECT_EQ(*first, Json(synced.string()));
    EXPECT_EQ(read_file(synced / "icons" / "k16.png"), "png");

    write_file(synced / "my-notes.txt", "mine");
    write_file(bundle() / "extension" / "manifest.json", "{\"version\":\"2\"}");
    auto second = run(get_extension_folder_path_command());
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, *first);
    EXPECT_EQ(read_file(synced / "manifest.json"), "{\"version\":\"2\"}");
    EXPECT_EQ(read_file(synced / "my-notes.txt"), "mine");
    // The folder is called extension in the bundle but is copied under another name, and it must
    // not appear under both.
    EXPECT_FALSE(fs::exists(data() / "extension"));
}

// SetUp has already placed a script directly in the bundle, so both places hold one and the
// content tells which was taken.
TEST_F(DesktopCommandsTest, BundleResourcesFolderIsPreferredOverTheBundleItself) {
    write_file(bundle() / "resources" / "cli" / "korvo-cli.mjs", "console.log('from resources')\n");
    ASSERT_TRUE(run(get_cli_info_command()));
    EXPECT_EQ(read_file(data() / "cli" / "korvo-cli.mjs"), "console.log('from resources')\n");
}

// The CLI command reveals the script file itself, the other one the folder. Both also return the
// path they revealed.
TEST_F(DesktopCommandsTest, OpenCommandsRevealTheSyncedPaths) {
    auto script = run(open_cli_folder_command());
    ASSERT_TRUE(script);
    EXPECT_EQ(*script, Json((data() / "cli" / "korvo-cli.mjs").string()));
    auto folder = run(open_extension_folder_command());
    ASSERT_TRUE(folder);
    EXPECT_EQ(*folder, Json((data() / "Korvo-Browser-Extension").string()));
    EXPECT_EQ(app_.revealed, (std::vector<fs::path>{data() / "cli" / "korvo-cli.mjs", data() / "Korvo-Browser-Extension"}));

    // From here on the fake refuses to reveal, and its reason has to end up in the command's
    // error.
    app_.reveal_failure = "no file manager";
    for (const auto& command : {open_cli_folder_command(), open_extension_folder_command()}) {
        auto refused = run(command);
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().display(), "Storage error: Failed to open Finder: no file manager");
    }
}

// Each command that needs a resource must name it when it is missing.
TEST_F(DesktopCommandsTest, FailuresNameTheMissingResourceOrTheDataFolder) {
    struct Case {
        Command command;
        std::string resource;
    };
    const std::vector<Case> cases{
        {get_cli_info_command(), "cli"},
        {install_cli_wrapper_command(), "cli"},
        {open_cli_folder_command(), "cli"},
        {get_extension_folder_path_command(), "extension"},
        {open_extension_folder_command(), "extension"},
    };
    // No bundle, and the test build's development tree does not exist.
    app_.bundle_dir.reset();
    for (const auto& c : cases) {
        auto reply = run(c.command);
        ASSERT_FALSE(reply) << c.command.name;
        EXPECT_EQ(reply.error().display(), "Storage error: Bundled resource '" + c.resource + "' was not found");
    }
    // The resource is looked for before anything is installed, so a failed install leaves no
    // launcher behind.
    EXPECT_FALSE(fs::exists(launcher()));
    EXPECT_TRUE(app_.revealed.empty());

    // The bundle is put back so that the data folder is the only thing left to fail.
    app_.bundle_dir = root_ / "bundle";
    app_.data_dir = std::unexpected("XDG_DATA_HOME is not absolute");
    auto reply = run(get_cli_info_command());
    ASSERT_FALSE(reply);
    EXPECT_EQ(reply.error().display(), "Storage error: Failed to resolve app data dir: XDG_DATA_HOME is not absolute");
}

// A plain file occupies the place where the folder has to go, so the copy cannot succeed. This is
// reported as the Io kind, unlike a missing resource, which is a storage error. Only the prefix is
// compared, leaving the rest of the message free.
TEST_F(DesktopCommandsTest, CopyFailureIsAnIoError) {
    write_file(data() / "Korvo-Browser-Extension", "a file where the folder belongs");
    auto reply = run(get_extension_folder_path_command());
    ASSERT_FALSE(reply);
    EXPECT_EQ(reply.error().kind(), AppError::Kind::Io);
    EXPECT_TRUE(reply.error().display().starts_with("Filesystem I/O error: ")) << reply.error().display();
}

// Only the exact text "light" selects the light icon. "Light" and the empty string get the default
// one, just as "dark" does.
TEST_F(DesktopCommandsTest, DockIconFollowsExactlyLightOnTheMainLoop) {
    // Static storage keeps the bytes valid for the whole run, however long the command or a queued
    // task refers to them.
    static const std::array<unsigned char, 3> default_png{1, 2, 3};
    static const std::array<unsigned char, 2> light_png{9, 9};
    auto command = set_dock_icon_command(default_png, light_png);
    struct Case {
        std::string theme;
        std::vector<unsigned char> icon;
    };
    const std::vector<Case> cases{{"light", {9, 9}}, {"dark", {1, 2, 3}}, {"Light", {1, 2, 3}}, {"", {1, 2, 3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theme);
        app_.icons_set.clear();
        // Clears what an earlier case may have left, so that a count of 1 below belongs to this
        // case alone.
        app_.drop_queued_tasks();
        auto reply = run(command, Json{{"theme", c.theme}});
        ASSERT_TRUE(reply);
        EXPECT_EQ(*reply, Json(nullptr));
        EXPECT_TRUE(app_.icons_set.empty()) << "the icon must change on a later turn of the main loop";
        ASSERT_EQ(app_.queued_task_count(), 1u);
        // The test stands in for the main loop here: the command has already replied, and the icon
        // changes only now.
        app_.run_next_main_task();
        EXPECT_EQ(app_.icons_set, std::vector<std::vector<unsigned char>>{c.icon});
    }
    EXPECT_FALSE(run(command, Json::object()));  // theme is required
}

}  // namespace
}  // namespace korvo::commands
