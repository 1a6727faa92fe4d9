#include "assets/asset_store.hpp"

#include <array>
#include <mutex>
#include <system_error>

#include "assets/asset_files.hpp"
#include "assets/image_format.hpp"
#include "common/file_io.hpp"
#include "common/sha256.hpp"

namespace korvo::assets {
namespace {

// Stores of the same digest share "{digest}.tmp", so they must not overlap. Locks are striped by
// digest: the same bytes always meet on the same lock, different bytes rarely wait for each other.
std::mutex& digest_lock(const std::string& digest) {
    static std::array<std::mutex, 64> locks;
    return locks[std::hash<std::string>{}(digest) % locks.size()];
}

bool something_exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found && !ec;
}

}  // namespace

std::filesystem::path assets_folder(const std::filesystem::path& app_data_dir) { return app_data_dir / "assets"; }

AppError asset_size_error(std::uint64_t byte_count) {
    return AppError::asset_validation("Asset byte size (" + std::to_string(byte_count / 1'048'576) +
                                      "MB) exceeds 25MB limit");
}

Result<StoredAsset> store_asset(const std::filesystem::path& folder, std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return std::unexpected(AppError::asset_validation("Asset byte payload is empty"));
    if (bytes.size() > kMaxAssetBytes) return std::unexpected(asset_size_error(bytes.size()));

    const auto format = detect_image_format(bytes);
    if (!format) return std::unexpected(format.error());
    const auto dimensions = inspect_dimensions(*format, bytes);
    if (!dimensions) return std::unexpected(dimensions.error());
    std::string digest = compute_sha256(bytes);

    if (auto created = create_folder(folder); !created) return std::unexpected(created.error());
    const ImageFormatInfo& info = format_info(*format);
    const std::filesystem::path target = folder / (digest + "." + std::string(info.extension));

    {
        std::lock_guard lock(digest_lock(digest));
        // A file under this name already holds exactly these bytes.
        if (!something_exists(target)) {
            auto written = file_io::replace_file_durably(folder / (digest + ".tmp"), target, bytes);
            if (!written) return std::unexpected(written.error());
        }
    }
    return StoredAsset{std::move(digest), std::string(info.media_type), bytes.size(), dimensions->width,
                       dimensions->height, target};
}

}  // namespace korvo::assets
