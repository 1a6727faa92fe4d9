/*
 * Declares the handle through which commands reach folders, fonts, the page and the window. It may
 * be called from several threads: run_on_main and emit hand work to the main context, whereas
 * set_window_icon refuses to work elsewhere.
 */
#pragma once

#include <thread>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "commands/app_handle.hpp"
#include "platform/folders.hpp"

namespace korvo::platform {

// The application handle commands and the companion server see, backed by the GTK main loop.
class GtkAppHandle final : public commands::AppHandle {
public:
    GtkAppHandle(std::expected<AppFolders, std::string> folders, GtkWindow* window, WebKitWebView* view);

    std::expected<std::filesystem::path, std::string> app_data_dir() const override;
    std::expected<std::filesystem::path, std::string> app_cache_dir() const override;
    std::vector<std::filesystem::path> standard_user_folders() const override;
    std::optional<std::filesystem::path> resource_dir() const override;
    std::string_view platform_name() const override;
    std::filesystem::path user_bin_dir() const override;
    std::vector<std::string> font_families() const override;
    bool run_on_main(std::function<void()> task) override;
    bool on_main_thread() const override;
    void emit(std::string_view event, const nlohmann::json& payload) override;
    bool set_window_icon(std::span<const unsigned char> png) override;
    std::expected<void, std::string> reveal_in_file_manager(const std::filesystem::path& path) override;
    void choose_save_path(const commands::SaveDialogOptions& options,
                          std::function<void(std::optional<std::filesystem::path>)> chosen) override;

private:
    // Holds the resolved folders or the reason they could not be resolved.
    std::expected<AppFolders, std::string> folders_;
    GtkWindow* window_;
    // Not owned and not referenced here; the view must outlive this handle and also the emit tasks
    // still queued, which carry the pointer.
    WebKitWebView* view_;
    // Set once at construction and compared by on_main_thread.
    std::thread::id main_thread_;
};

}  // namespace korvo::platform
