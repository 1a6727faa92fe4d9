#pragma once

#include "commands/command.hpp"

namespace korvo::commands {

// store_asset_bytes { base64Data }: stores Base64 (bare or a data URL) image bytes as an asset.
Command store_asset_bytes_command();

// import_asset_from_path { sourcePath }: stores a file from the user's permitted folders as an asset.
Command import_asset_from_path_command();

}  // namespace korvo::commands
