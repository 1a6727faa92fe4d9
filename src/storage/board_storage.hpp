#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "common/app_error.hpp"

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

// Checks the header of `text`, rotates the backups (the replaced version becomes backup 1) and
// replaces the board file atomically. Nothing on disk changes when the header check fails.
Result<SaveResult> save_board(const std::filesystem::path& board_file, const std::string& text);

// The stored document, or nullopt when there is no board file. A board file that cannot be read
// or fails the header check is quarantined and the newest valid backup takes its place.
Result<std::optional<LoadResult>> load_board(const std::filesystem::path& board_file);

}  // namespace korvo::storage
