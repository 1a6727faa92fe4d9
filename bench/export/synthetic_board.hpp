#pragma once

#include <cstdint>

#include "export/rgba_image.hpp"

namespace korvo::bench {

// A rendered board as an export sees it: dark canvas, photo-like images with fine noise, flat
// sticky notes with lines of "text", and soft shadows with partial alpha. Deterministic.
image_export::RgbaImage synthetic_board(std::uint32_t width, std::uint32_t height);

}  // namespace korvo::bench
