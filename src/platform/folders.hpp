#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korvo::platform {

// Per-user folders named after the bundle identifier, following the XDG base directories.
struct AppFolders {
    std::filesystem::path data;    // $XDG_DATA_HOME/<id>
    std::filesystem::path cache;   // $XDG_CACHE_HOME/<id>
    std::filesystem::path config;  // $XDG_CONFIG_HOME/<id>
    std::filesystem::path logs;    // <data>/logs
};

std::expected<AppFolders, std::string> resolve_app_folders(std::string_view bundle_identifier);

// Pictures, Downloads, Desktop, Documents as xdg-user-dirs reports them; unknown ones drop out.
std::vector<std::filesystem::path> standard_user_folders();

// <home>/.local/bin, the per-user folder of commands that Debian puts on PATH; "." stands for a
// home that is unset (null), empty or not UTF-8.
std::filesystem::path user_bin_folder(const char* home);

// The folder of the running executable, when the system tells it.
std::optional<std::filesystem::path> executable_folder();

}  // namespace korvo::platform
