#include "commands/board_commands.hpp"

#include "storage/board_storage.hpp"

namespace korvo::commands {
namespace {

// The board file path, with the application-data folder resolved afresh and created if needed.
Result<std::filesystem::path> resolve_board_file(AppHandle& app) {
    auto data_dir = app.app_data_dir();
    if (!data_dir) return std::unexpected(AppError::storage("Failed to resolve app data dir: " + data_dir.error()));
    return storage::board_file_in(*data_dir);
}

// Taken by value: the content can be a large document and is moved, not copied.
Json to_json(storage::LoadResult result) {
    Json json = Json::object();
    json["content"] = std::move(result.content);
    json["revision"] = result.revision;
    json["isRecovered"] = result.is_recovered;
    return json;
}

Json to_json(const storage::SaveResult& result) {
    Json json = Json::object();
    json["success"] = result.success;
    json["revision"] = result.revision;
    return json;
}

}  // namespace

Command load_board_state_command() {
    return make_command<>("load_board_state", Mode::Async, {}, {AppError::Kind::Storage, "Async load task failed: "},
                          [](AppHandle& app) -> Reply {
                              auto board_file = resolve_board_file(app);
                              if (!board_file) return std::unexpected(board_file.error());
                              auto loaded = storage::load_board(*board_file);
                              if (!loaded) return std::unexpected(loaded.error());
                              if (!*loaded) return Json(nullptr);
                              return to_json(std::move(**loaded));
                          });
}

Command save_board_state_command() {
    return make_command<std::string>(
        "save_board_state", Mode::Async, {"jsonContent"}, {AppError::Kind::Storage, "Async save task failed: "},
        [](AppHandle& app, const std::string& json_content) -> Reply {
            auto board_file = resolve_board_file(app);
            if (!board_file) return std::unexpected(board_file.error());
            auto saved = storage::save_board(*board_file, json_content);
            if (!saved) return std::unexpected(saved.error());
            return to_json(*saved);
        });
}

}  // namespace korvo::commands
