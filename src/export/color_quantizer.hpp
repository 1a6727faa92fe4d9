#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "export/rgba_image.hpp"

namespace korvo::image_export {

using Rgb = std::array<std::uint8_t, 3>;

// Pixels with less alpha than this become the transparent palette entry; GIF has no partial alpha.
inline constexpr std::uint8_t kOpaqueAlphaThreshold = 128;

struct IndexedImage {
    std::vector<Rgb> palette;  // 1 to 256 entries
    std::optional<std::uint8_t> transparent_index;
    std::vector<std::uint8_t> indices;  // one palette index per pixel, row-major
};

// Reduces an RGBA image to one palette. An image with few enough colours keeps them exactly;
// otherwise a median cut over a 15-bit colour histogram picks the palette and every pixel takes
// its nearest entry.
IndexedImage quantize_colors(RgbaView image);

}  // namespace korvo::image_export
