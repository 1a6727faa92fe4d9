#pragma once

#include <filesystem>
#include <string>

#include "common/app_error.hpp"

namespace korvo::storage {

// The whole file, with spare capacity after it so that the header check can read it in place.
// Errors are Io errors with the system's reason.
Result<std::string> read_whole_file(const std::filesystem::path& path);

}  // namespace korvo::storage
