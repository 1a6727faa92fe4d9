#pragma once

#include <cstdint>
#include <expected>
#include <string>

#include "common/app_error.hpp"
#include "export/byte_sink.hpp"
#include "export/export_format.hpp"
#include "export/hex_color.hpp"
#include "export/rgba_image.hpp"

namespace korvo::image_export {

// Each encoder writes one complete file to the sink; the error is the library's own reason.
using EncodeOutcome = std::expected<void, std::string>;

// 8-bit RGBA PNG.
EncodeOutcome encode_png(RgbaView image, ByteSink& sink);
// Baseline JPEG of the image flattened over `background` (its alpha is not used). The flattening
// happens in place, so the image is spent: at 8192 x 8192 a second buffer costs more than encoding.
EncodeOutcome encode_jpeg(RgbaImage& image, Rgba background, std::uint8_t quality, ByteSink& sink);
// Lossless WebP that keeps the colour of fully transparent pixels. The pixels are rewritten in
// place into the encoder's own layout, so the image is spent.
EncodeOutcome encode_webp(RgbaImage& image, ByteSink& sink);
// Single-frame GIF with one palette of at most 256 colours; pixels under half alpha are transparent.
EncodeOutcome encode_gif(RgbaView image, ByteSink& sink);

// Runs the format's encoder; a failure is "{PNG|JPEG|WebP|GIF} encode failed: {reason}".
// JPEG and WebP spend the image (see above).
Result<void> encode_image(RgbaImage& image, ExportFormat format, std::uint8_t quality, Rgba background,
                          ByteSink& sink);

}  // namespace korvo::image_export
