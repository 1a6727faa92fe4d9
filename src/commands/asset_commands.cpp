/*
 * Stores images as assets in a folder under the application-data directory, taking them either as
 * Base64 text from the page or as a path to a file on disk. Both commands reduce their input to
 * bytes, hand those to the asset store and answer with the stored asset's record as JSON. Each
 * step returns early on failure, so nothing reaches the store unless the input was accepted and
 * the folder exists. Both run on the worker pool and keep no state between calls.
 */
#include "commands/asset_commands.hpp"

#include <filesystem>
#include <string>
#include <system_error>

#include "assets/asset_files.hpp"
#include "assets/asset_store.hpp"
#include "common/base64.hpp"
#include "security/import_path.hpp"
#include "security/unicode_text.hpp"

namespace korvo::commands {
namespace {

Json stored_asset_json(const assets::StoredAsset& asset) {
    Json json;
    json["asset_id"] = asset.asset_id;
    json["mime_type"] = asset.mime_type;
    json["byte_size"] = asset.byte_size;
    json["width"] = asset.width;
    json["height"] = asset.height;
    // A native path may hold bytes that are not UTF-8, which the JSON library refuses to
    // serialize, so the path is converted with losses if necessary.
    json["file_path"] = security::to_utf8_lossy(asset.file_path.native());
    return json;
}

Reply as_reply(Result<assets::StoredAsset> stored) {
    if (!stored) return std::unexpected(stored.error());
    return stored_asset_json(*stored);
}

// Resolved on each call rather than remembered, so a folder removed while the application runs is
// created again by the next call.
Result<std::filesystem::path> resolve_assets_folder(const AppHandle& app) {
    auto data_dir = app.app_data_dir();
    if (!data_dir) return std::unexpected(AppError::storage("Failed to resolve app data dir: " + data_dir.error()));
    std::filesystem::path folder = assets::assets_folder(*data_dir);
    if (auto created = assets::create_folder(folder); !created) return std::unexpected(created.error());
    return folder;
}

// A data URL ("data:image/png;base64,....") carries its Base64 after the first comma; a text that
// begins with a comma is no data URL and is decoded whole.
std::string_view base64_payload(std::string_view text) {
    // In "data:image/png;base64,iVBO" the comma is at index 21, so 22 characters are dropped and
    // "iVBO" remains. Without a comma the text is kept whole. The result is a view into the
    // caller's text and must not outlive it.
    const std::size_t comma = text.find(',');
    if (comma != std::string_view::npos && comma != 0) text.remove_prefix(comma + 1);
    return security::trim_unicode_whitespace(text);
}

Reply store_asset_bytes(AppHandle& app, const std::string& base64_data) {
    auto folder = resolve_assets_folder(app);
    if (!folder) return std::unexpected(folder.error());
    // The folder is resolved first, so a call with invalid Base64 can still leave an empty assets
    // folder behind.
    auto bytes = decode_base64_strict_with_error(base64_payload(base64_data));
    if (!bytes) return std::unexpected(AppError::asset_validation("Invalid base64 encoding: " + bytes.error()));
    return as_reply(assets::store_asset(*folder, *bytes));
}

Reply import_asset_from_path(AppHandle& app, const std::string& source_path) {
    const auto permitted = app.standard_user_folders();
    // From here on the path returned by the check is used, never the text the page sent.
    auto admitted = security::validate_import_path(permitted, source_path);
    if (!admitted) return std::unexpected(admitted.error());

    std::error_code ec;
    // The error_code overload returns false when the status cannot be read, so that case is also
    // reported as a missing file.
    if (!std::filesystem::exists(*admitted, ec)) return std::unexpected(AppError::asset_validation("Source file does not exist"));

    // The size limit applies while reading, and the assets folder is touched only once the source
    // has been read.
    auto bytes = assets::read_file_within_limit(*admitted, assets::kMaxAssetBytes);
    if (!bytes) return std::unexpected(bytes.error());
    auto folder = resolve_assets_folder(app);
    if (!folder) return std::unexpected(folder.error());
    return as_reply(assets::store_asset(*folder, *bytes));
}

}  // namespace

Command store_asset_bytes_command() {
    return make_command<std::string>("store_asset_bytes", Mode::Async, {"base64Data"},
                                     {AppError::Kind::AssetValidation, "Asset storage task failed: "},
                                     store_asset_bytes);
}

Command import_asset_from_path_command() {
    return make_command<std::string>("import_asset_from_path", Mode::Async, {"sourcePath"},
                                     {AppError::Kind::AssetValidation, "Asset import task failed: "},
                                     import_asset_from_path);
}

}  // namespace korvo::commands
