#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace korvo::platform {

// Installed family names as fontconfig knows them, sorted by byte order without duplicates.
// Empty when fontconfig cannot be loaded or knows no fonts.
std::vector<std::string> fontconfig_families();

// The font folders scanned when fontconfig gives nothing, in scan order. The two under the home folder
// are left out when `home` is null.
std::vector<std::filesystem::path> fallback_font_folders(const char* home);

// Names derived from the entries of the folders (files and sub-folders alike): the name without its last
// extension, "-" and "_" turned into spaces. Unreadable folders and entries, and names that are not UTF-8,
// are skipped. Sorted by byte order without duplicates.
std::vector<std::string> scan_font_folders(const std::vector<std::filesystem::path>& folders);

// fontconfig's families, or the folder scan when fontconfig gives none. Never fails.
std::vector<std::string> list_font_families();

}  // namespace korvo::platform
