#pragma once

#include <cstdint>

#include "common/app_error.hpp"

namespace korvo::image_export {

inline constexpr std::uint32_t kMaxExportSide = 16384;
// 8192 x 8192: the largest canvas is 256 MiB of RGBA.
inline constexpr std::uint64_t kMaxExportPixels = 67'108'864;

// Checks an export's size and returns its pixel count.
Result<std::uint64_t> validate_dimensions(std::uint32_t width, std::uint32_t height);

}  // namespace korvo::image_export
