#include "platform/save_dialog.hpp"

#include <filesystem>
#include <memory>

#include <nlohmann/json.hpp>

namespace korvo::platform {
namespace {

struct PendingDialog {
    GtkFileChooserNative* dialog;
    commands::ReplySink reply;
};

void on_response(GtkNativeDialog* native, gint response, gpointer data) {
    std::unique_ptr<PendingDialog> pending(static_cast<PendingDialog*>(data));
    nlohmann::json result = nullptr;
    if (response == GTK_RESPONSE_ACCEPT) {
        gchar* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(native));
        if (chosen != nullptr) result = std::string(chosen);
        g_free(chosen);
    }
    pending->reply({commands::WireReply::Status::Ok, result.dump()});
    g_object_unref(native);
}

void add_filters(GtkFileChooser* chooser, const nlohmann::json& filters) {
    if (!filters.is_array()) return;
    for (const auto& entry : filters) {
        if (!entry.is_object()) continue;
        GtkFileFilter* filter = gtk_file_filter_new();
        if (auto name = entry.find("name"); name != entry.end() && name->is_string()) {
            gtk_file_filter_set_name(filter, name->get<std::string>().c_str());
        }
        if (auto extensions = entry.find("extensions"); extensions != entry.end() && extensions->is_array()) {
            for (const auto& extension : *extensions) {
                if (extension.is_string()) gtk_file_filter_add_pattern(filter, ("*." + extension.get<std::string>()).c_str());
            }
        }
        gtk_file_chooser_add_filter(chooser, filter);
    }
}

}  // namespace

void show_save_dialog(GtkWindow* parent, std::string_view arguments_json, commands::ReplySink reply) {
    auto arguments = nlohmann::json::parse(arguments_json, nullptr, false);
    const nlohmann::json options =
        arguments.is_object() && arguments.contains("options") ? arguments["options"] : nlohmann::json::object();
    GtkFileChooserNative* dialog = gtk_file_chooser_native_new("Save", parent, GTK_FILE_CHOOSER_ACTION_SAVE, "_Save",
                                                               "_Cancel");
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    if (auto suggested = options.find("defaultPath"); suggested != options.end() && suggested->is_string()) {
        const std::filesystem::path path = suggested->get<std::string>();
        if (path.has_parent_path() && std::filesystem::is_directory(path.parent_path())) {
            gtk_file_chooser_set_current_folder(chooser, path.parent_path().c_str());
        }
        gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
    }
    if (auto filters = options.find("filters"); filters != options.end()) add_filters(chooser, *filters);
    gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
    auto* pending = new PendingDialog{dialog, std::move(reply)};
    g_signal_connect(dialog, "response", G_CALLBACK(on_response), pending);
    gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace korvo::platform
