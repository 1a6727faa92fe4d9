/*
 * Builds the page's image export commands as thin layers over the export code. An image sent in
 * tiles goes through a session: start it with a checked target path, append RGBA tiles, then
 * finalize or cancel; the session id ties these calls to the state kept by `export_sessions()`.
 * The single-shot command takes all pixels in one call, and the last command writes the content of
 * a data URL to disk. Commands that take a path check it before they do other work.
 */
#include "commands/export_commands.hpp"

#include "export/buffered_file_writer.hpp"
#include "export/data_url.hpp"
#include "export/export_session.hpp"
#include "export/rgba_payload.hpp"
#include "security/export_target.hpp"

namespace korvo::commands {
namespace {

namespace ex = image_export;

// Put before the text of an escaping exception, as in `Task spawn error: std::bad_alloc`; failures
// returned as a `Result` keep their own message.
const AbnormalEnd kExportTaskFailed{AppError::Kind::Export, "Task spawn error: "};

// Callers go on with the returned path, not the page's string, so that what was checked is what
// gets used.
Result<std::filesystem::path> validated_target(const std::string& path) {
    return security::validate_export_target(path, security::kExportExtensions);
}

// Reply keys are snake_case while the arguments are camelCase; renaming a key changes what the
// page receives.
Json progress_json(const ex::ExportProgress& progress) {
    Json json = Json::object();
    json["session_id"] = progress.session_id;
    json["percent"] = progress.percent;
    json["tiles_done"] = progress.tiles_done;
    json["total_tiles"] = progress.total_tiles;
    json["stage"] = progress.stage;
    return json;
}

// Shared by session and single-shot exports, so both reply in one shape. An error passes through
// unchanged.
Reply finalize_json(const Result<ex::ExportFinalizeResult>& result) {
    if (!result) return std::unexpected(result.error());
    Json json = Json::object();
    json["success"] = result->success;
    json["file_path"] = result->file_path;
    json["bytes_written"] = result->bytes_written;
    json["width"] = result->width;
    json["height"] = result->height;
    json["format"] = ex::export_format_text(result->format);
    return json;
}

}  // namespace

// The types, the argument names and the lambda's parameters match by position, eight of each.
// `width` and `height` share a type, so swapping their names would still compile and exchange the
// image's sides.
Command export_start_session_command() {
    return make_command<std::string, std::uint32_t, std::uint32_t, std::string, std::optional<std::uint8_t>,
                        std::optional<std::string>, std::string, std::uint64_t>(
        "export_start_session", Mode::Async,
        {"sessionId", "width", "height", "format", "quality", "backgroundColor", "targetPath", "totalTiles"},
        kExportTaskFailed,
        [](AppHandle&, const std::string& session_id, std::uint32_t width, std::uint32_t height,
           const std::string& format, std::optional<std::uint8_t> quality,
           const std::optional<std::string>& background_color, const std::string& target_path,
           std::uint64_t total_tiles) -> Reply {
            // Checked before the session is started, so a refused path opens no session.
            auto target = validated_target(target_path);
            if (!target) return std::unexpected(target.error());
            auto started = ex::export_sessions().start(
                {session_id, width, height, format, quality, background_color, std::move(*target), total_tiles});
            if (!started) return std::unexpected(started.error());
            return Json(nullptr);
        });
}

// Start, append and finalize are `Async`, which `dispatch` hands to `submit` and not to
// `submit_in_order`; a caller that needs one finished before the next has to wait for its reply.
Command export_append_tile_command() {
    return make_command<std::string, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::string>(
        "export_append_tile", Mode::Async, {"sessionId", "tileX", "tileY", "tileWidth", "tileHeight", "rgbaBase64"},
        kExportTaskFailed,
        [](AppHandle&, const std::string& session_id, std::uint32_t tile_x, std::uint32_t tile_y,
           std::uint32_t tile_width, std::uint32_t tile_height, const std::string& rgba_base64) -> Reply {
            // Decoded first, so a broken payload is refused without reaching the session.
            const auto rgba = ex::decode_rgba_payload(rgba_base64);
            if (!rgba) return std::unexpected(rgba.error());
            const auto progress =
                ex::export_sessions().append_tile(session_id, {tile_x, tile_y, tile_width, tile_height}, *rgba);
            if (!progress) return std::unexpected(progress.error());
            return progress_json(*progress);
        });
}

Command export_finalize_session_command() {
    return make_command<std::string>("export_finalize_session", Mode::Async, {"sessionId"}, kExportTaskFailed,
                                     [](AppHandle&, const std::string& session_id) -> Reply {
                                         return finalize_json(ex::export_sessions().finalize(session_id));
                                     });
}

Command export_cancel_session_command() {
    // `Sync`, so it runs before `dispatch` returns and does not queue behind tile jobs on the
    // pool.
    return make_command<std::string>("export_cancel_session", Mode::Sync, {"sessionId"}, kExportTaskFailed,
                                     [](AppHandle&, const std::string& session_id) -> Reply {
                                         ex::export_sessions().cancel(session_id);
                                         return Json(nullptr);
                                     });
}

Command export_single_shot_command() {
    return make_command<std::uint32_t, std::uint32_t, std::string, std::optional<std::uint8_t>,
                        std::optional<std::string>, std::string, std::string>(
        "export_single_shot", Mode::Async,
        {"width", "height", "format", "quality", "backgroundColor", "targetPath", "rgbaBase64"}, kExportTaskFailed,
        [](AppHandle&, std::uint32_t width, std::uint32_t height, const std::string& format,
           std::optional<std::uint8_t> quality, const std::optional<std::string>& background_color,
           const std::string& target_path, const std::string& rgba_base64) -> Reply {
            auto target = validated_target(target_path);
            if (!target) return std::unexpected(target.error());
            std::optional<std::string_view> background;
            // A view into `background_color`, valid only during this call.
            if (background_color) background = *background_color;
            return finalize_json(
                ex::single_shot_export(width, height, format, quality, background, *target, rgba_base64));
        });
}

Command write_export_file_command() {
    return make_command<std::string, std::string>(
        "write_export_file", Mode::Async, {"destinationPath", "dataUrl"},
        {AppError::Kind::Export, "Async export task failed: "},
        [](AppHandle&, const std::string& destination_path, const std::string& data_url) -> Reply {
            auto target = validated_target(destination_path);
            if (!target) return std::unexpected(target.error());
            // Decoded in full before the write, so a bad data URL is refused while the target is
            // still untouched.
            const auto bytes = ex::decode_data_url(data_url);
            if (!bytes) return std::unexpected(bytes.error());
            if (auto written = ex::write_file_no_follow(*target, *bytes); !written) {
                return std::unexpected(written.error());
            }
            return Json(nullptr);
        });
}

}  // namespace korvo::commands
