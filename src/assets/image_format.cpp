/*
 * Recognises image formats by their leading bytes and keeps the table of extensions and media
 * types. Detection tries the raster signatures first, then the SVG opening, which must also pass
 * screening before the format is returned. The table is constant and static, so references and
 * spans into it stay valid.
 */
#include "assets/image_format.hpp"

#include <array>
#include <cstring>

namespace korvo::assets {
namespace {

// The length check comes first, so input too short for the text is a mismatch, never a read past
// the end.
bool has_at(std::span<const std::uint8_t> bytes, std::size_t offset, std::string_view text) {
    return bytes.size() >= offset + text.size() && std::memcmp(bytes.data() + offset, text.data(), text.size()) == 0;
}

bool is_ascii_whitespace(std::uint8_t byte) {
    return byte == '\t' || byte == '\n' || byte == '\f' || byte == '\r' || byte == ' ';
}

bool png_signature(std::span<const std::uint8_t> bytes) { return has_at(bytes, 0, "\x89PNG\r\n\x1A\n"); }
bool jpeg_signature(std::span<const std::uint8_t> bytes) { return has_at(bytes, 0, "\xFF\xD8\xFF"); }
bool webp_signature(std::span<const std::uint8_t> bytes) {
    // Bytes 4 to 7 hold the RIFF chunk size, which varies by file, so they are not compared.
    return has_at(bytes, 0, "RIFF") && has_at(bytes, 8, "WEBP");
}
bool gif_signature(std::span<const std::uint8_t> bytes) {
    return has_at(bytes, 0, "GIF89a") || has_at(bytes, 0, "GIF87a");
}
// The opening is compared exactly: "<SVG" is not an SVG to the detector, although the screening
// that follows ignores case.
bool svg_signature(std::span<const std::uint8_t> bytes) {
    std::size_t pos = has_at(bytes, 0, "\xEF\xBB\xBF") ? 3 : 0;
    while (pos < bytes.size() && is_ascii_whitespace(bytes[pos])) ++pos;
    return has_at(bytes, pos, "<svg") || has_at(bytes, pos, "<?xml");
}

constexpr std::array<ImageFormatInfo, 5> kFormats{{
    {ImageFormat::Png, "png", "image/png", png_signature},
    {ImageFormat::Jpeg, "jpg", "image/jpeg", jpeg_signature},
    {ImageFormat::WebP, "webp", "image/webp", webp_signature},
    {ImageFormat::Gif, "gif", "image/gif", gif_signature},
    {ImageFormat::Svg, "svg", "image/svg+xml", svg_signature},
}};

}  // namespace

std::span<const ImageFormatInfo> image_format_table() { return kFormats; }

// The enum value is the row index, so kFormats and ImageFormat must be reordered together.
const ImageFormatInfo& format_info(ImageFormat format) { return kFormats[static_cast<std::size_t>(format)]; }

std::optional<ImageFormat> raster_format_of(std::span<const std::uint8_t> bytes) {
    for (const ImageFormatInfo& row : kFormats)
        if (row.format != ImageFormat::Svg && row.has_signature(bytes)) return row.format;
    return std::nullopt;
}

Result<ImageFormat> detect_image_format(std::span<const std::uint8_t> bytes) {
    if (auto raster = raster_format_of(bytes)) return *raster;
    if (svg_signature(bytes)) {
        // The screening error is passed on, so a refused SVG is not reported as an unknown
        // signature.
        if (auto screened = validate_svg(bytes); !screened) return std::unexpected(screened.error());
        return ImageFormat::Svg;
    }
    return std::unexpected(
        AppError::asset_validation("Invalid or unsupported image file signature (magic bytes check failed)"));
}

}  // namespace korvo::assets
