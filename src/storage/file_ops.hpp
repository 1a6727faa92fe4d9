#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "common/app_error.hpp"

namespace korvo::storage {

// The whole file, with spare capacity after it so that the header check can read it in place.
// Errors are Io errors with the system's reason.
Result<std::string> read_whole_file(const std::filesystem::path& path);

// Writes `bytes` to `temporary` (created or truncated, mode 0666 before the umask), syncs it,
// renames it over `target` and syncs the folder, so that `target` holds either its old content or
// `bytes`, also after a crash or power loss. On failure the temporary file is removed and the
// error is an Io error.
Result<void> replace_file_atomically(const std::filesystem::path& temporary, const std::filesystem::path& target,
                                     std::string_view bytes);

// The two halves of the above, for callers with work to do between them: the synced temporary
// file, then the rename and the folder sync. Each removes the temporary file when it fails.
Result<void> write_synced_file(const std::filesystem::path& temporary, std::string_view bytes);
Result<void> move_into_place(const std::filesystem::path& temporary, const std::filesystem::path& target);

}  // namespace korvo::storage
