#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace korvo::image_export {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

// Reads "#rrggbb" or "#rrggbbaa" (any number of leading "#", either letter case). An absent
// text means the editor's canvas colour "#0f1117"; any other length gives that colour too, and
// a pair that is not a hex byte falls back to that channel of it. Alpha, when not given or not
// readable, is `default_alpha`.
Rgba parse_hex_color(std::optional<std::string_view> text, std::uint8_t default_alpha);

}  // namespace korvo::image_export
