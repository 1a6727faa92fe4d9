#pragma once

#include <span>

namespace korvo::artwork {

// The two 512×512 window icons compiled into the executable.
extern const std::span<const unsigned char> default_icon_png;
extern const std::span<const unsigned char> light_icon_png;

}  // namespace korvo::artwork
