/*
 * Routes an image to the encoder for its format and turns that encoder's plain text reason into
 * the application's export error, so callers handle one error type.
 */
#include "export/image_encoders.hpp"

namespace korvo::image_export {

Result<void> encode_image(RgbaImage& image, ExportFormat format, std::uint8_t quality, Rgba background,
                          ByteSink& sink) {
    EncodeOutcome outcome;
    switch (format) {
        case ExportFormat::Png: outcome = encode_png(image.view(), sink); break;
        case ExportFormat::Jpeg: outcome = encode_jpeg(image, background, quality, sink); break;
        case ExportFormat::WebP: outcome = encode_webp(image, sink); break;
        case ExportFormat::Gif: outcome = encode_gif(image.view(), sink); break;
    }
    // Part of a file may already be in the sink here, because the PNG encoder writes as it goes.
    if (!outcome) {
        return std::unexpected(AppError::export_error(std::string(export_format_label(format)) +
                                                      " encode failed: " + outcome.error()));
    }
    return {};
}

}  // namespace korvo::image_export
