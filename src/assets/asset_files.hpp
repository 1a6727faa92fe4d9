#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "common/app_error.hpp"

namespace korvo::assets {

// Creates the folder and its missing parents (mode 0777 before the umask).
Result<void> create_folder(const std::filesystem::path& folder);

// The whole file, or the size-limit error when it holds more than `max_bytes` (judged from its
// size before reading, so an oversized file is never loaded into memory).
Result<std::vector<std::uint8_t>> read_file_within_limit(const std::filesystem::path& path, std::uint64_t max_bytes);

}  // namespace korvo::assets
