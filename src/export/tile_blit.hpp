#pragma once

#include <cstdint>
#include <span>

#include "export/hex_color.hpp"
#include "export/rgba_image.hpp"

namespace korvo::image_export {

struct TileRect {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Paints every pixel of the canvas with `colour`.
void fill_canvas(RgbaImage& canvas, Rgba colour);

// Copies a tile of tile.width x tile.height RGBA pixels (`pixels` holds exactly that many) onto the
// canvas at (tile.x, tile.y), skipping what falls outside. Over a transparent background the tile
// replaces the canvas bytes; over a visible one, opaque pixels replace, fully transparent pixels
// leave the canvas alone and partly transparent ones are blended over it.
void blit_tile(RgbaImage& canvas, std::uint8_t background_alpha, TileRect tile,
               std::span<const std::uint8_t> pixels);

}  // namespace korvo::image_export
