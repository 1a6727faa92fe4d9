/*
 * Turns format names into the enum and back, and supplies the per-format defaults and quality
 * range that the export entry points apply before encoding.
 */
#include "export/export_format.hpp"

#include <algorithm>
#include <string>

namespace korvo::image_export {

Result<ExportFormat> parse_export_format(std::string_view text) {
    std::string lowered(text);
    // Letters are mapped by hand so the result does not depend on the locale.
    std::ranges::transform(lowered, lowered.begin(), [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    if (lowered == "png") return ExportFormat::Png;
    if (lowered == "jpg" || lowered == "jpeg") return ExportFormat::Jpeg;
    if (lowered == "webp") return ExportFormat::WebP;
    if (lowered == "gif") return ExportFormat::Gif;
    return std::unexpected(AppError::export_error("Unsupported export format: " + std::string(text)));
}

std::string_view export_format_text(ExportFormat format) {
    switch (format) {
        case ExportFormat::Png: return "png";
        case ExportFormat::Jpeg: return "jpg";
        case ExportFormat::WebP: return "webp";
        case ExportFormat::Gif: return "gif";
    }
    // Reached only for a value outside the enumerators, since each one returns above.
    return "png";
}

std::string_view export_format_label(ExportFormat format) {
    switch (format) {
        case ExportFormat::Png: return "PNG";
        case ExportFormat::Jpeg: return "JPEG";
        case ExportFormat::WebP: return "WebP";
        case ExportFormat::Gif: return "GIF";
    }
    return "PNG";
}

std::uint8_t default_background_alpha(ExportFormat format) { return format == ExportFormat::Jpeg ? 255 : 0; }

std::uint8_t clamp_export_quality(std::optional<std::uint8_t> quality) {
    // The explicit type is needed because the bounds are int literals and deduction would
    // conflict. The result is copied out before the temporaries it refers to end.
    return std::clamp<std::uint8_t>(quality.value_or(90), 1, 100);
}

}  // namespace korvo::image_export
