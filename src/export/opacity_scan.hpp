#pragma once

#include <cstddef>
#include <cstdint>

namespace korvo::image_export {

// True when every one of `pixel_count` RGBA pixels has alpha 255. Rendered boards are mostly
// opaque, and this lets whole rows skip per-pixel work at close to memory speed.
bool all_opaque(const std::uint8_t* rgba, std::size_t pixel_count);

}  // namespace korvo::image_export
