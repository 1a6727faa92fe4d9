#pragma once

#include <filesystem>

#include "common/unique_fd.hpp"
#include "storage/board_paths.hpp"

namespace korvo::storage {

// Held by a save (in any process) from before its temporary file is created until the file has
// been renamed or removed: a shared lock on the board's folder. Cleaning takes the folder
// exclusively, so it never removes the temporary file of a save that is still running.
class TemporaryFileLease {
public:
    explicit TemporaryFileLease(const std::filesystem::path& folder);

private:
    UniqueFd folder_;
};

// Removes the temporary files beside `board_file` of saves that ended without renaming them (a
// killed process leaves them behind), waiting for saves that are running now. Best effort: a file
// that cannot be removed stays. `board_file` must have a parent folder.
void remove_abandoned_temporaries(const std::filesystem::path& board_file);

}  // namespace korvo::storage
