/*
 * Runs the native save dialog without blocking: show_save_dialog sets it up and returns, and
 * on_response later reads the choice, releases the dialog and calls the callback. The callback
 * travels through the signal as a heap object, because the caller's frame may be gone when the
 * user answers.
 */
#include "platform/save_dialog.hpp"

#include <filesystem>
#include <memory>

namespace korvo::platform {
namespace {

using ChosenPath = std::function<void(std::optional<std::filesystem::path>)>;

void on_response(GtkNativeDialog* native, gint response, gpointer data) {
    // Takes back ownership of the callback from the signal data, so it is freed after it has run.
    std::unique_ptr<ChosenPath> chosen(static_cast<ChosenPath*>(data));
    std::optional<std::filesystem::path> path;
    if (response == GTK_RESPONSE_ACCEPT) {
        gchar* filename = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(native));
        // Null means the choice has no local file name; the path then stays empty, as on cancel.
        if (filename != nullptr) path = std::filesystem::path(filename);
        g_free(filename);
    }
    g_object_unref(native);
    (*chosen)(std::move(path));
}

void add_filter(GtkFileChooser* chooser, const commands::FileFilter& wanted) {
    GtkFileFilter* filter = gtk_file_filter_new();
    if (!wanted.name.empty()) gtk_file_filter_set_name(filter, wanted.name.c_str());
    for (const auto& extension : wanted.extensions) gtk_file_filter_add_pattern(filter, ("*." + extension).c_str());
    gtk_file_chooser_add_filter(chooser, filter);
}

}  // namespace

void show_save_dialog(GtkWindow* parent, const commands::SaveDialogOptions& options, ChosenPath chosen) {
    GtkFileChooserNative* dialog =
        gtk_file_chooser_native_new("Save", parent, GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    if (options.default_path) {
        const auto& path = *options.default_path;
        std::error_code ec;
        // A missing parent folder leaves the starting folder to GTK, while the name is still
        // suggested. For "/tmp/a.png" with /tmp present, the dialog opens in /tmp with "a.png"
        // filled in.
        if (path.has_parent_path() && std::filesystem::is_directory(path.parent_path(), ec)) {
            gtk_file_chooser_set_current_folder(chooser, path.parent_path().c_str());
        }
        gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
    }
    for (const auto& filter : options.filters) add_filter(chooser, filter);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    g_signal_connect(dialog, "response", G_CALLBACK(on_response), new ChosenPath(std::move(chosen)));
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace korvo::platform
