#pragma once

#include <expected>
#include <filesystem>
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

}  // namespace korvo::platform
