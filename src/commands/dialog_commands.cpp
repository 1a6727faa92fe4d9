/*
 * Turns the page's save request into a save dialog and replies with what the user picked. The
 * options are read first, part by part, then handed to the app together with a callback that owns
 * the answer. The command is deferred because that callback may run after the command itself has
 * returned.
 */
#include "commands/dialog_commands.hpp"

#include "security/unicode_text.hpp"

namespace korvo::commands {

namespace {

// A filter with mistyped parts is still returned: `{"name": 5, "extensions": ["png", 7]}` leaves
// the name at its default and keeps the single extension `png`.
FileFilter read_filter(const nlohmann::json& entry) {
    FileFilter filter;
    if (auto name = entry.find("name"); name != entry.end() && name->is_string()) filter.name = name->get<std::string>();
    if (auto extensions = entry.find("extensions"); extensions != entry.end() && extensions->is_array()) {
        for (const auto& extension : *extensions) {
            if (extension.is_string()) filter.extensions.push_back(extension.get<std::string>());
        }
    }
    return filter;
}

}  // namespace

SaveDialogOptions read_save_dialog_options(const nlohmann::json& args) {
    SaveDialogOptions options;
    // `find` on a JSON value that is not an object gives `end()`, so odd arguments yield default
    // options.
    auto record = args.find("options");
    if (record == args.end() || !record->is_object()) return options;
    if (auto suggested = record->find("defaultPath"); suggested != record->end() && suggested->is_string()) {
        options.default_path = suggested->get<std::string>();
    }
    if (auto filters = record->find("filters"); filters != record->end() && filters->is_array()) {
        for (const auto& entry : *filters) {
            if (entry.is_object()) options.filters.push_back(read_filter(entry));
        }
    }
    return options;
}

Command save_dialog_command() {
    return make_deferred_command(
        "plugin:dialog|save", {AppError::Kind::Generic, "Save dialog failed: "},
        [](AppHandle& app, const nlohmann::json& args, Answer answer) {
            app.choose_save_path(read_save_dialog_options(args),
                                 [answer = std::move(answer)](std::optional<std::filesystem::path> chosen) {
                                     if (!chosen) return answer(Json(nullptr));
                                     // File names need not be valid UTF-8, but JSON text must be.
                                     answer(Json(security::to_utf8_lossy(chosen->native())));
                                 });
        });
}

}  // namespace korvo::commands
