#pragma once

#include <filesystem>

namespace korvo::security {

// One process-wide set of paths approved for a single import each, compared component by
// component. The set does not exist until the first approval, and is empty in normal use:
// imports are then decided by the permitted-folder rule alone.

// Approves `path` for one later import.
void approve_path(const std::filesystem::path& path);

// Removes `path` from the registry; true when it was approved.
bool consume_approved_path(const std::filesystem::path& path);

}  // namespace korvo::security
