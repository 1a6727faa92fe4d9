#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "common/app_error.hpp"

namespace korvo::assets {

// The image kinds the asset store accepts, in the order detection prefers them.
enum class ImageFormat { Png, Jpeg, WebP, Gif, Svg };

struct ImageFormatInfo {
    ImageFormat format;
    std::string_view extension;   // file extension without the dot, e.g. "jpg"
    std::string_view media_type;  // e.g. "image/jpeg"
    // True when the leading bytes carry the format's signature. For SVG this is the exact opening
    // "<svg" or "<?xml" after an optional byte-order mark and ASCII white space.
    bool (*has_signature)(std::span<const std::uint8_t> bytes);
};

// One row per format, in enumeration order, which is also the order detection tries them.
std::span<const ImageFormatInfo> image_format_table();
const ImageFormatInfo& format_info(ImageFormat format);

struct Dimensions {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool operator==(const Dimensions&) const = default;
};

// Neither side of an image may be larger than this.
inline constexpr std::uint32_t kMaxImageSide = 16384;
// SVG text is not parsed for a size; every SVG is recorded at this size.
inline constexpr Dimensions kSvgDimensions{800, 600};

// The raster format whose signature starts `bytes`, if any (SVG is not a raster format).
std::optional<ImageFormat> raster_format_of(std::span<const std::uint8_t> bytes);

// Recognises the format from the leading bytes. An SVG opening also runs `validate_svg`,
// whose error is returned when the text carries active content.
Result<ImageFormat> detect_image_format(std::span<const std::uint8_t> bytes);

// Width and height from the image header only (no pixels are decoded), checked against
// kMaxImageSide. Raster formats are guessed again from the content by the decoders, so a
// wrong `format` cannot make a header be read with the wrong library.
Result<Dimensions> inspect_dimensions(ImageFormat format, std::span<const std::uint8_t> bytes);

// Screens SVG text for scripts, foreign objects, javascript: URIs, inline event handlers
// and external http(s) references.
Result<void> validate_svg(std::span<const std::uint8_t> bytes);

// True when the ASCII-lower-cased SVG text holds an href or xlink:href whose value is an
// absolute http:// or https:// address.
bool contains_external_href(std::string_view lowered_svg);

}  // namespace korvo::assets
