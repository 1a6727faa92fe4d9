#include "export/hex_color.hpp"

namespace korvo::image_export {
namespace {

constexpr Rgba kCanvasColour{0x0f, 0x11, 0x17, 0};

std::optional<std::uint8_t> hex_value(char c) {
    if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
    return std::nullopt;
}

// The pair at `offset` as a byte, or `fallback` when it is not two hex digits. Non-ASCII bytes
// never read as hex, so a pair cut through a multi-byte character also falls back.
std::uint8_t channel(std::string_view digits, std::size_t offset, std::uint8_t fallback) {
    const auto high = hex_value(digits[offset]);
    const auto low = hex_value(digits[offset + 1]);
    if (!high || !low) return fallback;
    return static_cast<std::uint8_t>((*high << 4) | *low);
}

}  // namespace

Rgba parse_hex_color(std::optional<std::string_view> text, std::uint8_t default_alpha) {
    std::string_view digits = text.value_or("#0f1117");
    while (!digits.empty() && digits.front() == '#') digits.remove_prefix(1);

    Rgba colour = kCanvasColour;
    colour.a = default_alpha;
    if (digits.size() != 6 && digits.size() != 8) return colour;
    colour.r = channel(digits, 0, kCanvasColour.r);
    colour.g = channel(digits, 2, kCanvasColour.g);
    colour.b = channel(digits, 4, kCanvasColour.b);
    if (digits.size() == 8) colour.a = channel(digits, 6, default_alpha);
    return colour;
}

}  // namespace korvo::image_export
