/*
 * Implements the application handle on top of GTK, WebKit and GLib. Work for the page goes through
 * run_on_main, which carries a heap-allocated task to the main context, while folder and font
 * queries are answered directly on the calling thread.
 */
#include "platform/gtk_app_handle.hpp"

#include <cstdlib>

#include "platform/font_list.hpp"
#include "platform/platform_name.hpp"
#include "platform/reveal.hpp"
#include "platform/save_dialog.hpp"

namespace korvo::platform {
namespace {

gboolean run_task(gpointer data) {
    (*static_cast<std::function<void()>*>(data))();
    // Tells GLib not to call the task again; each task runs once.
    return G_SOURCE_REMOVE;
}

void drop_task(gpointer data) { delete static_cast<std::function<void()>*>(data); }

}  // namespace

// Records the constructing thread as the main thread, so the handle must be created there. A
// failed folder lookup is stored too, and its error is returned by each later data or cache folder
// query.
GtkAppHandle::GtkAppHandle(std::expected<AppFolders, std::string> folders, GtkWindow* window, WebKitWebView* view)
    : folders_(std::move(folders)), window_(window), view_(view), main_thread_(std::this_thread::get_id()) {}

std::expected<std::filesystem::path, std::string> GtkAppHandle::app_data_dir() const {
    if (!folders_) return std::unexpected(folders_.error());
    return folders_->data;
}

std::expected<std::filesystem::path, std::string> GtkAppHandle::app_cache_dir() const {
    if (!folders_) return std::unexpected(folders_.error());
    return folders_->cache;
}

std::vector<std::filesystem::path> GtkAppHandle::standard_user_folders() const {
    // The qualifier is needed: the bare name would find this member and recurse without end.
    return platform::standard_user_folders();
}

// In the build tree the resources sit beside the executable; an installed tree keeps them in
// <prefix>/share/korvo next to <prefix>/bin.
std::optional<std::filesystem::path> GtkAppHandle::resource_dir() const {
    auto folder = executable_folder();
    if (!folder) return std::nullopt;
    std::error_code error;
    // For /usr/bin/app the folder is /usr/bin, its parent /usr, and the result /usr/share/korvo if
    // that folder exists.
    auto installed = folder->parent_path() / "share" / "korvo";
    if (std::filesystem::is_directory(installed, error)) return installed;
    return folder;
}

std::string_view GtkAppHandle::platform_name() const { return kPlatformName; }

std::filesystem::path GtkAppHandle::user_bin_dir() const { return user_bin_folder(std::getenv("HOME")); }

std::vector<std::string> GtkAppHandle::font_families() const { return list_font_families(); }

bool GtkAppHandle::run_on_main(std::function<void()> task) {
    auto* heap_task = new std::function<void()>(std::move(task));
    // GLib may run the task at once when called on the main thread, so it can finish before this
    // returns; from other threads it is queued. Either way drop_task frees it afterwards.
    g_main_context_invoke_full(nullptr, G_PRIORITY_DEFAULT, run_task, heap_task, drop_task);
    return true;
}

bool GtkAppHandle::on_main_thread() const { return std::this_thread::get_id() == main_thread_; }

void GtkAppHandle::emit(std::string_view event, const nlohmann::json& payload) {
    // The payload is JSON text, which is also a valid JavaScript expression.
    std::string script = "window.__korvoDispatchEvent && window.__korvoDispatchEvent(" +
                         nlohmann::json(std::string(event)).dump() + ", " +
                         payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ");";
    WebKitWebView* view = view_;
    // The script moves into the task because it may run after emit has returned.
    run_on_main([view, script = std::move(script)] {
        webkit_web_view_evaluate_javascript(view, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                            nullptr, nullptr, nullptr, nullptr);
    });
}

bool GtkAppHandle::set_window_icon(std::span<const unsigned char> png) {
    // GTK may only be used from the main thread; other callers get false and should go through
    // run_on_main.
    if (!on_main_thread()) return false;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
    if (loader == nullptr) return false;
    const bool written = gdk_pixbuf_loader_write(loader, png.data(), png.size(), nullptr);
    // Closed even after a failed write, since a loader must be closed before its last reference
    // goes.
    const bool closed = gdk_pixbuf_loader_close(loader, nullptr);
    GdkPixbuf* image = written && closed ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    if (image != nullptr) {
        gtk_window_set_icon(window_, image);
        gtk_window_set_default_icon(image);
    }
    // The pixbuf belongs to the loader, so this release must come after the window has taken its
    // own reference.
    g_object_unref(loader);
    return image != nullptr;
}

std::expected<void, std::string> GtkAppHandle::reveal_in_file_manager(const std::filesystem::path& path) {
    return reveal_path(path);
}

void GtkAppHandle::choose_save_path(const commands::SaveDialogOptions& options,
                                    std::function<void(std::optional<std::filesystem::path>)> chosen) {
    show_save_dialog(window_, options, std::move(chosen));
}

}  // namespace korvo::platform
