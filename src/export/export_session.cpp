/*
 * Runs exports that arrive either as tiles or in one piece. A tiled export is opened by start,
 * which allocates the canvas, filled by append_tile and ended by finalize or cancel, both of which
 * take the session out of the shared map. The mutex guards that map and the canvases in it, while
 * large allocations, frees and encodes are kept outside it. Both routes end in the same
 * encode-and-save step.
 */
#include "export/export_session.hpp"

#include <cmath>

#include "export/dimensions.hpp"
#include "export/encode_and_save.hpp"
#include "export/rgba_payload.hpp"

namespace korvo::image_export {
namespace {

AppError session_not_found(std::string_view session_id) {
    return AppError::export_error("Export session not found: " + std::string(session_id));
}

// Decimal text of n * 4 without overflow: a tile's declared size may exceed 64 bits.
std::string times_four_text(std::uint64_t n) {
    std::string digits;
    unsigned carry = 0;
    // Works from the last digit: 25 gives 5 * 4 = 20, so '0' with carry 2, then 2 * 4 + 2 = 10, so
    // '0' with carry 1, and the final carry makes "100". The loop runs once for zero, giving "0".
    do {
        const unsigned digit = static_cast<unsigned>(n % 10) * 4 + carry;
        digits.insert(digits.begin(), static_cast<char>('0' + digit % 10));
        carry = digit / 10;
        n /= 10;
    } while (n > 0);
    if (carry > 0) digits.insert(digits.begin(), static_cast<char>('0' + carry));
    return digits;
}

ExportProgress progress_of(const ExportSession& session) {
    ExportProgress progress;
    progress.session_id = session.session_id;
    progress.tiles_done = session.tiles_received;
    progress.total_tiles = session.total_tiles;
    // start() keeps total_tiles at 1 or more, so this never divides by zero.
    const float share = static_cast<float>(session.tiles_received) / static_cast<float>(session.total_tiles);
    // One of three tiles reports 33. The cap covers callers that send more tiles than they
    // announced. Rounding can show 100 early: 399 of 400 is 99.75, while the stage still says
    // rendering.
    progress.percent = static_cast<std::uint32_t>(std::min(std::round(share * 100.0f), 100.0f));
    progress.stage = session.tiles_received < session.total_tiles
                         ? "Rendering tile " + std::to_string(session.tiles_received) + " of " +
                               std::to_string(session.total_tiles)
                         : std::string("Encoding image...");
    return progress;
}

}  // namespace

Result<void> ExportSessionRegistry::start(ExportSessionRequest request) {
    const auto pixels = validate_dimensions(request.width, request.height);
    if (!pixels) return std::unexpected(pixels.error());
    const auto format = parse_export_format(request.format);
    if (!format) return std::unexpected(format.error());

    ExportSession session;
    session.session_id = request.session_id;
    session.target_path = std::move(request.target_path);
    session.total_tiles = request.total_tiles == 0 ? 1 : request.total_tiles;
    session.format = *format;
    session.quality = clamp_export_quality(request.quality);
    session.background = parse_hex_color(request.background_color, default_background_alpha(*format));
    session.canvas.width = request.width;
    session.canvas.height = request.height;
    // New bytes are zero, which is transparent black, so a background with zero alpha needs no
    // fill. The size check above bounds this to 256 MiB.
    session.canvas.pixels.resize(*pixels * kBytesPerPixel);
    if (session.background.a != 0) fill_canvas(session.canvas, session.background);

    std::optional<ExportSession> replaced;
    {
        std::lock_guard lock(mutex_);
        // An existing entry keeps its slot and its old session is moved out first, so the
        // assignment below does not free the old canvas under the lock.
        auto [slot, inserted] = sessions_.try_emplace(request.session_id);
        if (!inserted) replaced.emplace(std::move(slot->second));
        slot->second = std::move(session);
    }
    // A replaced canvas (up to 256 MiB) is freed here, after the lock is released.
    return {};
}

Result<ExportProgress> ExportSessionRegistry::append_tile(std::string_view session_id, TileRect tile,
                                                          std::span<const std::uint8_t> rgba) {
    const std::uint64_t tile_pixels = std::uint64_t{tile.width} * tile.height;
    // The division comes first because the multiplication can wrap: a tile of 2^31 x 2^31 has 2^62
    // pixels, and four times that is 0 in 64 bits, which would match an empty buffer.
    if (tile_pixels > rgba.size() / kBytesPerPixel || tile_pixels * kBytesPerPixel != rgba.size()) {
        return std::unexpected(AppError::export_error("Invalid tile buffer size: got " + std::to_string(rgba.size()) +
                                                      ", expected " + times_four_text(tile_pixels)));
    }
    // Held through the copy, so finalize or cancel cannot take the canvas away halfway.
    std::lock_guard lock(mutex_);
    const auto found = sessions_.find(session_id);
    if (found == sessions_.end()) return std::unexpected(session_not_found(session_id));
    ExportSession& session = found->second;
    blit_tile(session.canvas, session.background.a, tile, rgba);
    // Counts accepted calls, not covered area, so a tile sent twice counts twice.
    ++session.tiles_received;
    return progress_of(session);
}

Result<ExportFinalizeResult> ExportSessionRegistry::finalize(std::string_view session_id) {
    ExportSession session;
    {
        std::lock_guard lock(mutex_);
        const auto found = sessions_.find(session_id);
        if (found == sessions_.end()) return std::unexpected(session_not_found(session_id));
        // Once moved out, the session belongs to this call alone. Later tiles for the id get "not
        // found", and a failed encode cannot be retried without a new session.
        session = std::move(found->second);
        sessions_.erase(found);
    }
    return encode_and_save_buffer(std::move(session.canvas), session.format, session.quality, session.background,
                                  session.target_path);
}

void ExportSessionRegistry::cancel(std::string_view session_id) {
    // Declared before the lock so that it is destroyed after it, which frees the canvas once the
    // mutex is released.
    std::optional<ExportSession> removed;
    std::lock_guard lock(mutex_);
    const auto found = sessions_.find(session_id);
    if (found == sessions_.end()) return;
    removed.emplace(std::move(found->second));
    sessions_.erase(found);
}

ExportSessionRegistry& export_sessions() {
    // Built on the first call, and the language makes that initialisation thread-safe.
    static ExportSessionRegistry registry;
    return registry;
}

Result<ExportFinalizeResult> single_shot_export(std::uint32_t width, std::uint32_t height, std::string_view format,
                                                std::optional<std::uint8_t> quality,
                                                std::optional<std::string_view> background_color,
                                                const std::filesystem::path& target_path,
                                                std::string_view rgba_base64) {
    const auto pixels = validate_dimensions(width, height);
    if (!pixels) return std::unexpected(pixels.error());
    const auto parsed_format = parse_export_format(format);
    if (!parsed_format) return std::unexpected(parsed_format.error());
    // Size and format are checked first, so a bad request fails before the payload is decoded.
    auto rgba = decode_rgba_payload(rgba_base64);
    if (!rgba) return std::unexpected(rgba.error());
    const std::uint64_t expected = *pixels * kBytesPerPixel;
    // The match must be exact: a 2 x 2 image needs 16 bytes.
    if (rgba->size() != expected) {
        return std::unexpected(AppError::export_error("Payload size mismatch: expected " + std::to_string(expected) +
                                                      " bytes, received " + std::to_string(rgba->size())));
    }
    const Rgba background = parse_hex_color(background_color, default_background_alpha(*parsed_format));
    return encode_and_save_buffer(RgbaImage{width, height, std::move(*rgba)}, *parsed_format,
                                  clamp_export_quality(quality), background, target_path);
}

}  // namespace korvo::image_export
