/*
 * Serves the editor's desktop requests: font names, the window icon, the browser extension folder
 * and the command-line launchers. The extension and launcher commands first sync the matching
 * resource into place, then reveal it, install launchers for it or report its path, so none of
 * them depends on another having run earlier. A failed sync ends the call before anything is shown
 * or installed. All of them are Sync commands that run on the main thread; only the icon change is
 * queued for later.
 */
#include "commands/desktop_commands.hpp"

#include <filesystem>

#include "commands/cli_launcher.hpp"
#include "commands/resource_sync.hpp"
#include "security/unicode_text.hpp"

namespace korvo::commands {

namespace {

constexpr const char* kCliScript = "korvo-cli.mjs";
constexpr const char* kExtensionFolder = "Korvo-Browser-Extension";
// Sync commands have no worker job that could end abnormally.
const AbnormalEnd kNoAbnormalEnd{AppError::Kind::Generic, ""};

std::string path_text(const std::filesystem::path& path) { return security::to_utf8_lossy(path.native()); }

// Returns the script's path inside the synced folder; whether the script itself is there is not
// checked here.
Result<std::filesystem::path> synced_cli_script(const AppHandle& app) {
    auto folder = sync_resource(app, "cli", "cli", development_resources_dir());
    if (!folder) return std::unexpected(folder.error());
    return *folder / kCliScript;
}

Result<std::filesystem::path> synced_extension(const AppHandle& app) {
    return sync_resource(app, "extension", kExtensionFolder, development_resources_dir());
}

Result<void> reveal(AppHandle& app, const std::filesystem::path& path) {
    // The platform reports a plain string, which is wrapped as a storage error so that callers can
    // pass it on like their other failures.
    if (auto shown = app.reveal_in_file_manager(path); !shown) {
        return std::unexpected(AppError::storage("Failed to open Finder: " + shown.error()));
    }
    return {};
}

Reply get_cli_info(AppHandle& app) {
    auto script = synced_cli_script(app);
    if (!script) return std::unexpected(script.error());
    // Best effort: the launcher runs the script through node, so a missing execute bit only hurts direct runs.
    try_make_executable(*script);
    return cli_bridge_info(app, *script);
}

// Installs two launchers for the same script, one after the other. If the second fails, the first
// stays installed and the call reports the error; running the command again replaces both.
Reply install_cli_wrapper(AppHandle& app) {
    auto script = synced_cli_script(app);
    if (!script) return std::unexpected(script.error());
    if (auto installed = install_launcher(launcher_path(app), *script); !installed) {
        return std::unexpected(installed.error());
    }
    // This launcher puts "mcp" ahead of the user's own arguments, so running korvo-mcp with no
    // arguments runs the script with just "mcp".
    if (auto installed = install_launcher(launcher_path(app, kMcpLauncherName), *script, "mcp"); !installed) {
        return std::unexpected(installed.error());
    }
    return cli_bridge_info(app, *script);
}

Reply open_cli_folder(AppHandle& app) {
    auto script = synced_cli_script(app);
    if (!script) return std::unexpected(script.error());
    // Success means only that the file manager could be started, since revealing does not wait.
    // The reply is the path, so the page can show it as well.
    if (auto shown = reveal(app, *script); !shown) return std::unexpected(shown.error());
    return path_text(*script);
}

Reply get_extension_folder_path(AppHandle& app) {
    auto folder = synced_extension(app);
    if (!folder) return std::unexpected(folder.error());
    return path_text(*folder);
}

// Answers with the same path as get_extension_folder_path, but a failure to reveal the folder
// turns the whole reply into an error even though the sync succeeded.
Reply open_extension_folder(AppHandle& app) {
    auto folder = synced_extension(app);
    if (!folder) return std::unexpected(folder.error());
    if (auto shown = reveal(app, *folder); !shown) return std::unexpected(shown.error());
    return path_text(*folder);
}

}  // namespace

Command list_system_fonts_command() {
    // With no known fonts the reply is an empty array, not null.
    return make_command<>("list_system_fonts", Mode::Sync, {}, kNoAbnormalEnd,
                          [](AppHandle& app) -> Reply { return Json(app.font_families()); });
}

Command set_dock_icon_command(std::span<const unsigned char> default_icon, std::span<const unsigned char> light_icon) {
    return make_command<std::string>(
        "set_dock_icon", Mode::Sync, {"theme"}, kNoAbnormalEnd,
        [default_icon, light_icon](AppHandle& app, const std::string& theme) -> Reply {
            // Only the exact text "light" selects the light icon; any other theme, an empty or
            // unknown one included, gets the default.
            auto icon = theme == "light" ? light_icon : default_icon;
            // Icon changes belong to a later turn of the main loop; a refused queue or undecodable bytes
            // leave the icon as it is.
            app.run_on_main([&app, icon] {
                // Setting the icon is allowed only on the main thread, so the task checks where it
                // runs and otherwise does nothing. It holds the application handle by reference,
                // so the handle must still exist when the task runs.
                if (app.on_main_thread()) app.set_window_icon(icon);
            });
            // The reply does not depend on the queued task, so null says nothing about whether the
            // icon changed.
            return Json(nullptr);
        });
}

Command get_extension_folder_path_command() {
    return make_command<>("get_extension_folder_path", Mode::Sync, {}, kNoAbnormalEnd, get_extension_folder_path);
}

Command open_extension_folder_command() {
    return make_command<>("open_extension_folder", Mode::Sync, {}, kNoAbnormalEnd, open_extension_folder);
}

Command get_cli_info_command() {
    return make_command<>("get_cli_info", Mode::Sync, {}, kNoAbnormalEnd, get_cli_info);
}

Command install_cli_wrapper_command() {
    // The body takes no arguments from the page: the launcher names and the script location are
    // all decided on this side.
    return make_command<>("install_cli_wrapper", Mode::Sync, {}, kNoAbnormalEnd, install_cli_wrapper);
}

Command open_cli_folder_command() {
    return make_command<>("open_cli_folder", Mode::Sync, {}, kNoAbnormalEnd, open_cli_folder);
}

}  // namespace korvo::commands
