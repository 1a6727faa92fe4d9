#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <string_view>

#include "common/app_error.hpp"
#include "common/unique_fd.hpp"
#include "storage/board_paths.hpp"
#include "storage/temporary_files.hpp"

namespace korvo::storage {

struct LoadResult {
    std::string content;      // the document text exactly as stored
    std::uint64_t revision;   // 0, or the recovery time in Unix seconds (as in the quarantine name)
    bool is_recovered;        // the content came from a backup
};

struct SaveResult {
    bool success;             // always true: a failed save is an error
    std::uint64_t revision;   // Unix seconds at which the new file was in place
};

// The board file inside the application-data folder, creating the folder (and its missing
// parents) when absent; a failure there is an Io error.
Result<std::filesystem::path> board_file_in(const std::filesystem::path& data_dir);

// A save whose text arrives in parts, each appended to the temporary file as it comes, so that
// writing overlaps whatever produces the text. finish() checks the whole text beside the file's
// sync and only then rotates the backups and renames the file over the board file. A save that
// ends any other way (a failed append or check, or dropped unfinished) removes its temporary file
// and changes nothing else on disk.
class StagedSave {
public:
    // Starts a save of `board_file`; its folder must exist.
    static Result<StagedSave> begin(const std::filesystem::path& board_file);

    StagedSave(StagedSave&& other) noexcept;
    StagedSave& operator=(StagedSave&&) = delete;
    ~StagedSave();

    // Writes the next part of the text and starts it on its way to the disk; after a failure the
    // save can only be dropped.
    Result<void> append(std::string_view part);

    // `text` is every part appended, in order. Puts the file in place once the text passes the check.
    Result<SaveResult> finish(const std::string& text);
    // The same with the check already running (started with the first part, on large texts).
    Result<SaveResult> finish(std::future<Result<void>> check);

private:
    StagedSave(BoardPaths paths, TemporaryFileLease lease, std::filesystem::path temporary, UniqueFd file);
    void discard();

    BoardPaths paths_;
    TemporaryFileLease lease_;
    std::filesystem::path temporary_;
    UniqueFd file_;
    off_t written_ = 0;
};

// Checks the header of `text`, rotates the backups (the replaced version becomes backup 1) and
// replaces the board file atomically. Nothing on disk changes when the header check fails.
Result<SaveResult> save_board(const std::filesystem::path& board_file, const std::string& text);

// The stored document, or nullopt when there is no board file. A board file that cannot be read
// or fails the header check is quarantined and the newest valid backup takes its place.
Result<std::optional<LoadResult>> load_board(const std::filesystem::path& board_file);

}  // namespace korvo::storage
