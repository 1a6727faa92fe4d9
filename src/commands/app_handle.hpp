#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace korvo::commands {

// A file-type choice in the save dialog, e.g. "PNG" with the extension "png".
struct FileFilter {
    std::string name;
    std::vector<std::string> extensions;
};

// What the save dialog starts with: the suggested path or file name, and the file-type choices.
struct SaveDialogOptions {
    std::optional<std::filesystem::path> default_path;
    std::vector<FileFilter> filters;
};

// What command code may ask of the running application. The platform layer implements it;
// tests implement it over temporary folders.
class AppHandle {
public:
    virtual ~AppHandle() = default;

    // Per-user application-data folder named after the bundle identifier (not created here).
    // The error is the platform's reason.
    virtual std::expected<std::filesystem::path, std::string> app_data_dir() const = 0;
    virtual std::expected<std::filesystem::path, std::string> app_cache_dir() const = 0;
    // Pictures, Downloads, Desktop, Documents, in that order; folders the platform does not report drop out.
    virtual std::vector<std::filesystem::path> standard_user_folders() const = 0;
    // Folder beside the executable that may hold the `cli` and `extension` resources, when it can be resolved.
    virtual std::optional<std::filesystem::path> resource_dir() const = 0;
    // The platform's name as the editor is told it ("linux", "macos", "windows").
    virtual std::string_view platform_name() const = 0;
    // The user's own folder of commands, found on PATH; the command-line launcher is installed there.
    virtual std::filesystem::path user_bin_dir() const = 0;
    // Installed font family names, sorted by byte order without duplicates; empty when none are known.
    virtual std::vector<std::string> font_families() const = 0;

    // Queues a task onto the main thread. False when it could not be queued.
    virtual bool run_on_main(std::function<void()> task) = 0;
    virtual bool on_main_thread() const = 0;
    // Sends an event to the editor page; callable from any thread.
    virtual void emit(std::string_view event, const nlohmann::json& payload) = 0;
    // Makes the PNG the window icon; must be called on the main thread. False when the bytes do not decode.
    virtual bool set_window_icon(std::span<const unsigned char> png) = 0;
    // Shows the path selected in the file manager without waiting; the error is the reason it could not start.
    virtual std::expected<void, std::string> reveal_in_file_manager(const std::filesystem::path& path) = 0;
    // Shows the save dialog without waiting; must be called on the main thread. `chosen` runs once,
    // later, on the main thread: with the path, or with nothing when the user cancels.
    virtual void choose_save_path(const SaveDialogOptions& options,
                                  std::function<void(std::optional<std::filesystem::path>)> chosen) = 0;
};

}  // namespace korvo::commands
