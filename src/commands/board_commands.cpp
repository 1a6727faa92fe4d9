/*
 * Loads and saves the board file for the editor page, translating between storage results and the
 * JSON the page expects. A save has two routes: the ordinary command body takes the complete text
 * at once, while the staged route feeds parts to a storage::StagedSave as they arrive and
 * completes it with the whole text. Both routes resolve the same board file and answer with the
 * same record. Load and save share the ordered mode, so a load requested after a save runs after
 * it.
 */
#include "commands/board_commands.hpp"

#include "storage/board_storage.hpp"

namespace korvo::commands {
namespace {

// The board file path, with the application-data folder resolved afresh and created if needed.
Result<std::filesystem::path> resolve_board_file(AppHandle& app) {
    // Both failures come back as errors: the platform not reporting a folder is wrapped here as a
    // storage error, and whatever board_file_in reports is passed on unchanged.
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

// A save whose board text is written to its temporary file while the page still sends the rest.
class StagedBoardSave : public TextStages {
public:
    // Takes over the save already begun, so the storage object lives exactly as long as this one,
    // including when the call is dropped before finish.
    explicit StagedBoardSave(storage::StagedSave save) : save_(std::move(save)) {}

    Result<void> append(std::string_view part) override { return save_.append(part); }

    Reply finish(std::string text) override {
        // The storage layer receives the complete text again here, although its parts were already
        // passed to append.
        auto saved = save_.finish(text);
        if (!saved) return std::unexpected(saved.error());
        return to_json(*saved);
    }

private:
    storage::StagedSave save_;
};

Result<std::unique_ptr<TextStages>> begin_staged_save(AppHandle& app) {
    // The board file is resolved when the stages begin, and the save keeps working on that file
    // until it finishes or is dropped.
    auto board_file = resolve_board_file(app);
    if (!board_file) return std::unexpected(board_file.error());
    auto save = storage::StagedSave::begin(*board_file);
    if (!save) return std::unexpected(save.error());
    return std::make_unique<StagedBoardSave>(std::move(*save));
}

}  // namespace

Command load_board_state_command() {
    return make_command<>("load_board_state", Mode::Ordered, {}, {AppError::Kind::Storage, "Async load task failed: "},
                          [](AppHandle& app) -> Reply {
                              auto board_file = resolve_board_file(app);
                              if (!board_file) return std::unexpected(board_file.error());
                              auto loaded = storage::load_board(*board_file);
                              if (!loaded) return std::unexpected(loaded.error());
                              // There are two layers to unwrap: the outer one holds a failure, the
                              // inner one is empty when no board is stored. The latter is a
                              // successful reply of null, not an error.
                              if (!*loaded) return Json(nullptr);
                              return to_json(std::move(**loaded));
                          });
}

Command save_board_state_command() {
    Command command = make_command<std::string>(
        "save_board_state", Mode::Ordered, {"jsonContent"}, {AppError::Kind::Storage, "Async save task failed: "},
        [](AppHandle& app, const std::string& json_content) -> Reply {
            auto board_file = resolve_board_file(app);
            if (!board_file) return std::unexpected(board_file.error());
            auto saved = storage::save_board(*board_file, json_content);
            if (!saved) return std::unexpected(saved.error());
            return to_json(*saved);
        });
    // make_command leaves the stages empty, so they are attached afterwards. The body above
    // remains for a text handled in one piece; a change to how saves answer has to be made on both
    // routes.
    command.stages = begin_staged_save;
    return command;
}

}  // namespace korvo::commands
