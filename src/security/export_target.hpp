#pragma once

#include <array>
#include <filesystem>
#include <span>
#include <string_view>

#include "common/app_error.hpp"

namespace korvo::security {

// The extensions every export command accepts.
inline constexpr std::array<std::string_view, 8> kExportExtensions{"png", "jpg",  "jpeg", "webp",
                                                                   "gif", "svg",  "json", "pdf"};

// Extensions of files that run code; refused whatever list the caller passes.
inline constexpr std::array<std::string_view, 18> kDangerousExtensions{
    "js", "exe", "dll", "bat", "cmd", "ps1", "lnk", "vbs", "msi",
    "scr", "com", "pif", "hta", "cpl", "jar", "vbe", "wsf", "wsh"};

// Admits an absolute path as an export destination: an allowed extension, an existing parent
// folder, and nothing there but (at most) a regular file to overwrite. Returns the canonical parent
// joined with the file name, the path to write. Folders are never created.
Result<std::filesystem::path> validate_export_target(std::string_view target_path,
                                                     std::span<const std::string_view> allowed_extensions);

}  // namespace korvo::security
