#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "common/app_error.hpp"

namespace korvo::image_export {

enum class ExportFormat { Png, Jpeg, WebP, Gif };

// "png", "jpg"/"jpeg", "webp" or "gif" in any ASCII letter case; the error names the text as received.
Result<ExportFormat> parse_export_format(std::string_view text);

// The format as results report it: "png", "jpg", "webp" or "gif".
std::string_view export_format_text(ExportFormat format);

// The format as encoder errors name it: "PNG", "JPEG", "WebP" or "GIF".
std::string_view export_format_label(ExportFormat format);

// JPEG has no transparency, so its background is opaque unless the caller says otherwise.
std::uint8_t default_background_alpha(ExportFormat format);

// Encoder quality from 1 to 100: 90 when absent, 0 raised to 1, anything above 100 lowered to 100.
std::uint8_t clamp_export_quality(std::optional<std::uint8_t> quality);

}  // namespace korvo::image_export
