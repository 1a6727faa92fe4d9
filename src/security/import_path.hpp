#pragma once

#include <filesystem>
#include <span>
#include <string_view>

#include "common/app_error.hpp"

namespace korvo::security {

// The canonical form of `target` (relative targets are taken from `root`) when it lies inside
// the canonical `root`, compared whole component by component. A target that does not exist
// yet is judged by its canonical parent folder.
Result<std::filesystem::path> validate_path_under_root(const std::filesystem::path& root,
                                                       const std::filesystem::path& target);

// Admits a file named by a caller for reading as an asset. `permitted_folders` are the user's
// Pictures, Downloads, Desktop and Documents folders, in that order, as the platform reports them.
// Returns the canonical path (absolute, links resolved) of the file to read.
Result<std::filesystem::path> validate_import_path(std::span<const std::filesystem::path> permitted_folders,
                                                   std::string_view source_path);

}  // namespace korvo::security
