#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "common/app_error.hpp"

namespace korvo::assets {

// Largest payload the store accepts: 25 MiB, inclusive.
inline constexpr std::uint64_t kMaxAssetBytes = 26'214'400;

// What the store answers for a stored image.
struct StoredAsset {
    std::string asset_id;  // SHA-256 of the bytes, 64 lower-case hex characters
    std::string mime_type;
    std::uint64_t byte_size = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::filesystem::path file_path;  // {asset_id}.{extension} in the assets folder
    bool operator==(const StoredAsset&) const = default;
};

// The assets folder inside the application-data folder.
std::filesystem::path assets_folder(const std::filesystem::path& app_data_dir);

// The error for a payload of `byte_count` bytes over kMaxAssetBytes, reported in whole MiB.
AppError asset_size_error(std::uint64_t byte_count);

// Proves the bytes are a supported image within the limits, names them by their digest and writes
// them crash-safely into `folder` (created when missing). The same bytes always give the same record
// and are written once; concurrent stores of the same bytes in this process take turns.
Result<StoredAsset> store_asset(const std::filesystem::path& folder, std::span<const std::uint8_t> bytes);

}  // namespace korvo::assets
