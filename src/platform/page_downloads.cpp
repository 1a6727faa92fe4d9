/*
 * Sends downloads from a web context through a modal save dialog and logs those that fail. The
 * context's signal attaches two handlers to a starting download, and the destination handler
 * either sets the chosen file or cancels. The parent window travels as plain signal data, so it
 * must remain valid while downloads can start. The blob address test is independent of this and
 * only compares strings.
 */
#include "platform/page_downloads.hpp"

#include <string>

#include "platform/logging.hpp"

namespace korvo::platform {
namespace {

std::string suggested_folder() {
    // GLib returns null when no download folder is configured; the home folder is offered then.
    const char* downloads = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    return downloads != nullptr ? downloads : g_get_home_dir();
}

// Runs the save dialog to its end: the download waits for its destination meanwhile.
gboolean on_decide_destination(WebKitDownload* download, const gchar* suggested_filename, gpointer data) {
    auto* parent = static_cast<GtkWindow*>(data);
    GtkFileChooserNative* dialog =
        gtk_file_chooser_native_new("Save", parent, GTK_FILE_CHOOSER_ACTION_SAVE, "_Save", "_Cancel");
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    gtk_file_chooser_set_current_folder(chooser, suggested_folder().c_str());
    // Only the last path component is offered, so "a/b.txt" becomes "b.txt". An empty name is
    // replaced beforehand because g_path_get_basename would turn it into ".".
    gchar* name = g_path_get_basename(suggested_filename != nullptr && *suggested_filename != '\0' ? suggested_filename
                                                                                               : "download");
    gtk_file_chooser_set_current_name(chooser, name);
    g_free(name);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);

    gchar* chosen = nullptr;
    // Runs a nested main loop, so other events are still handled while the dialog is open.
    if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        chosen = gtk_file_chooser_get_filename(chooser);
    }
    g_object_unref(dialog);
    if (chosen == nullptr) {
        log_record("INFO", "download", "Download cancelled in the save dialog");
        webkit_download_cancel(download);
        return TRUE;
    }
    gchar* uri = g_filename_to_uri(chosen, nullptr, nullptr);
    // The dialog already asked before replacing an existing file.
    webkit_download_set_allow_overwrite(download, TRUE);
    if (uri != nullptr) webkit_download_set_destination(download, uri);
    log_record("INFO", "download", std::string("Saving download to ") + chosen);
    g_free(uri);
    g_free(chosen);
    if (uri == nullptr) webkit_download_cancel(download);
    return TRUE;
}

void on_failed(WebKitDownload*, GError* error, gpointer) {
    // Cancelling also arrives as a failure; it is filtered out because the dialog handler has
    // already logged it.
    if (error != nullptr && !g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER)) {
        log_record("WARN", "download", std::string("Download failed: ") + error->message);
    }
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer data) {
    g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), data);
    g_signal_connect(download, "failed", G_CALLBACK(on_failed), nullptr);
}

}  // namespace

void ask_where_to_save_downloads(WebKitWebContext* context, GtkWindow* parent) {
    g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), parent);
}

bool is_page_blob(std::string_view address, std::string_view page_origin) {
    constexpr std::string_view scheme = "blob:";
    // An empty origin is refused here, since every string starts with an empty prefix.
    if (!address.starts_with(scheme) || page_origin.empty()) return false;
    const std::string_view rest = address.substr(scheme.size());
    return rest.starts_with(page_origin) && rest.size() > page_origin.size() && rest[page_origin.size()] == '/';
}

}  // namespace korvo::platform
