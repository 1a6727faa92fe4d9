#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/app_error.hpp"
#include "export/export_format.hpp"
#include "export/export_result.hpp"
#include "export/hex_color.hpp"
#include "export/rgba_image.hpp"
#include "export/tile_blit.hpp"

namespace korvo::image_export {

// What the caller asks for when opening a session; the target path is already validated.
struct ExportSessionRequest {
    std::string session_id;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::string format;
    std::optional<std::uint8_t> quality;
    std::optional<std::string> background_color;
    std::filesystem::path target_path;
    std::uint64_t total_tiles = 0;
};

// One open tiled export: its canvas and how to encode it.
struct ExportSession {
    std::string session_id;
    std::filesystem::path target_path;
    RgbaImage canvas;
    std::uint64_t tiles_received = 0;
    std::uint64_t total_tiles = 1;
    Rgba background;
    ExportFormat format = ExportFormat::Png;
    std::uint8_t quality = 90;
};

// Open sessions by id, behind one mutex. Sessions live until finalised or cancelled; a long
// encode runs outside the lock so other sessions keep going.
class ExportSessionRegistry {
public:
    // Opens a session, replacing any session with the same id.
    Result<void> start(ExportSessionRequest request);
    // Copies one tile into the session's canvas; a failure leaves the session unchanged.
    Result<ExportProgress> append_tile(std::string_view session_id, TileRect tile,
                                       std::span<const std::uint8_t> rgba);
    // Removes the session, then encodes and saves its canvas. Missing tiles keep the background.
    Result<ExportFinalizeResult> finalize(std::string_view session_id);
    // Removes the session if there is one.
    void cancel(std::string_view session_id);

private:
    std::mutex mutex_;
    std::map<std::string, ExportSession, std::less<>> sessions_;
};

// The process-wide registry the export commands share.
ExportSessionRegistry& export_sessions();

// Encodes and saves a whole RGBA image sent in one piece (Base64, bare or as a data URL). The
// target path is already validated. Nothing is filled behind the pixels.
Result<ExportFinalizeResult> single_shot_export(std::uint32_t width, std::uint32_t height, std::string_view format,
                                                std::optional<std::uint8_t> quality,
                                                std::optional<std::string_view> background_color,
                                                const std::filesystem::path& target_path,
                                                std::string_view rgba_base64);

}  // namespace korvo::image_export
