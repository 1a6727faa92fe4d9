#include "export/tile_blit.hpp"

#include "export/opacity_scan.hpp"

#include <algorithm>
#include <cstring>

namespace korvo::image_export {
namespace {

// round() for the non-negative values blending produces, halves away from zero. The integer
// part of a float below 2^23 is exact and so is subtracting it, so this matches std::round
// exactly while staying inline (std::round is a library call in the per-pixel loop).
std::uint8_t round_channel(float value) {
    const auto whole = static_cast<std::uint32_t>(value);
    const std::uint32_t rounded = whole + (value - static_cast<float>(whole) >= 0.5f ? 1 : 0);
    return static_cast<std::uint8_t>(std::min<std::uint32_t>(rounded, 255));
}

// Byte values and alpha fractions as floats, computed once: the same values the per-pixel
// conversions and division give, without their latency in the loop.
struct BlendTables {
    float value[256];
    float alpha[256];  // a / 255
};

constexpr BlendTables make_blend_tables() {
    BlendTables tables{};
    for (int i = 0; i < 256; ++i) {
        tables.value[i] = static_cast<float>(i);
        tables.alpha[i] = static_cast<float>(i) / 255.0f;
    }
    return tables;
}

constexpr BlendTables kBlend = make_blend_tables();

// Each colour channel becomes round(dst * (1 - a) + src * a) in single precision; the alpha
// becomes the larger of the two.
void blend_pixel(std::uint8_t* dst, const std::uint8_t* src) {
    const float alpha = kBlend.alpha[src[3]];
    const float keep = 1.0f - alpha;
    for (int channel = 0; channel < 3; ++channel) {
        dst[channel] = round_channel(kBlend.value[dst[channel]] * keep + kBlend.value[src[channel]] * alpha);
    }
    dst[3] = std::max(dst[3], src[3]);
}

// Rendered tiles are mostly opaque: whole opaque rows, and opaque runs within a row, are copied
// in one piece, which keeps the visible-background path close to a plain copy.
void blend_row(std::uint8_t* dst, const std::uint8_t* src, std::size_t pixel_count) {
    if (all_opaque(src, pixel_count)) {
        std::memcpy(dst, src, pixel_count * kBytesPerPixel);
        return;
    }
    std::size_t i = 0;
    while (i < pixel_count) {
        const std::uint8_t alpha = src[i * kBytesPerPixel + 3];
        if (alpha == 255) {
            std::size_t end = i + 1;
            while (end < pixel_count && src[end * kBytesPerPixel + 3] == 255) ++end;
            std::memcpy(dst + i * kBytesPerPixel, src + i * kBytesPerPixel, (end - i) * kBytesPerPixel);
            i = end;
            continue;
        }
        if (alpha != 0) blend_pixel(dst + i * kBytesPerPixel, src + i * kBytesPerPixel);
        ++i;
    }
}

}  // namespace

void fill_canvas(RgbaImage& canvas, Rgba colour) {
    const std::uint8_t pattern[kBytesPerPixel] = {colour.r, colour.g, colour.b, colour.a};
    std::uint8_t* row = canvas.pixels.data();
    const std::size_t row_bytes = canvas.view().row_bytes();
    if (canvas.height == 0 || row_bytes == 0) return;
    for (std::size_t offset = 0; offset < row_bytes; offset += kBytesPerPixel) {
        std::memcpy(row + offset, pattern, kBytesPerPixel);
    }
    for (std::uint32_t y = 1; y < canvas.height; ++y) {
        std::memcpy(row + y * row_bytes, row, row_bytes);
    }
}

void blit_tile(RgbaImage& canvas, std::uint8_t background_alpha, TileRect tile,
               std::span<const std::uint8_t> pixels) {
    if (tile.x >= canvas.width || tile.y >= canvas.height) return;
    const std::size_t columns = std::min(tile.width, canvas.width - tile.x);
    const std::size_t rows = std::min(tile.height, canvas.height - tile.y);
    const std::size_t source_stride = std::size_t{tile.width} * kBytesPerPixel;
    const std::size_t canvas_stride = std::size_t{canvas.width} * kBytesPerPixel;

    const std::uint8_t* src = pixels.data();
    std::uint8_t* dst = canvas.pixels.data() + tile.y * canvas_stride + std::size_t{tile.x} * kBytesPerPixel;
    for (std::size_t r = 0; r < rows; ++r, src += source_stride, dst += canvas_stride) {
        if (background_alpha == 0) {
            std::memcpy(dst, src, columns * kBytesPerPixel);
        } else {
            blend_row(dst, src, columns);
        }
    }
}

}  // namespace korvo::image_export

