/*
 * Builds small RGBA test images and reads single pixels back from them. An image is one byte
 * vector in row order, four bytes per pixel and no padding between rows; make_image and pixel_at
 * share that index arithmetic, so they must change together.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

#include "export/hex_color.hpp"
#include "export/rgba_image.hpp"
#include "fake_app_handle.hpp"
#include "temp_folder.hpp"

namespace korvo::test {

// An image whose pixel (x, y) is `colour(x, y)`.
inline image_export::RgbaImage make_image(std::uint32_t width, std::uint32_t height,
                                          const std::function<image_export::Rgba(std::uint32_t, std::uint32_t)>& colour) {
    image_export::RgbaImage image{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const image_export::Rgba c = colour(x, y);
            // In a 5-wide image, pixel (2, 1) starts at byte (1 * 5 + 2) * 4 = 28.
            std::uint8_t* p = image.pixels.data() + (std::size_t(y) * width + x) * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    }
    return image;
}

// The caller keeps x below width and y below height, since the offset goes unchecked.
inline image_export::Rgba pixel_at(const image_export::RgbaImage& image, std::uint32_t x, std::uint32_t y) {
    const std::uint8_t* p = image.pixels.data() + (std::size_t(y) * image.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

}  // namespace korvo::test
