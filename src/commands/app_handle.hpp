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

    // Queues a task onto the main thread. False when it could not be queued.
    virtual bool run_on_main(std::function<void()> task) = 0;
    virtual bool on_main_thread() const = 0;
    // Sends an event to the editor page; callable from any thread.
    virtual void emit(std::string_view event, const nlohmann::json& payload) = 0;
    // Makes the PNG the window icon; must be called on the main thread. False when the bytes do not decode.
    virtual bool set_window_icon(std::span<const unsigned char> png) = 0;
    // Shows the path selected in the file manager without waiting; the error is the reason it could not start.
    virtual std::expected<void, std::string> reveal_in_file_manager(const std::filesystem::path& path) = 0;
};

}  // namespace korvo::commands
