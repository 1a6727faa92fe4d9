#pragma once

#include <webkit2/webkit2.h>

#include "platform/folders.hpp"

namespace korvo::platform {

// Lets the page show files from disk by path (asset://localhost/<percent-encoded path>), limited
// to the application's data and cache folders.
void register_asset_scheme(WebKitWebContext* context, const AppFolders* folders);

// Whether `path`, with links and dot segments resolved, lies inside one of `roots`.
bool asset_path_permitted(const std::filesystem::path& path, const std::vector<std::filesystem::path>& roots);

}  // namespace korvo::platform
