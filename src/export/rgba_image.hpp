#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace korvo::image_export {

inline constexpr std::size_t kBytesPerPixel = 4;

// Read-only 8-bit RGBA pixels, row-major, top row first, rows packed without padding.
struct RgbaView {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::span<const std::uint8_t> pixels;

    std::size_t row_bytes() const { return std::size_t{width} * kBytesPerPixel; }
    const std::uint8_t* row(std::uint32_t y) const { return pixels.data() + y * row_bytes(); }
};

// An owned RGBA canvas.
struct RgbaImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;

    RgbaView view() const { return {width, height, pixels}; }
};

}  // namespace korvo::image_export
