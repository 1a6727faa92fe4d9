#include "common/percent_decoding.hpp"

#include <optional>

namespace korvo {
namespace {

std::optional<std::uint8_t> hex_digit(std::uint8_t c) {
    if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<std::uint8_t>(c - 'A' + 10);
    return std::nullopt;
}

// Two bytes form valid UTF-8 text when both are ASCII or they are one two-byte sequence.
bool is_utf8_pair(std::uint8_t first, std::uint8_t second) {
    if (first < 0x80) return second < 0x80;
    return first >= 0xC2 && first <= 0xDF && (second & 0xC0) == 0x80;
}

}  // namespace

std::vector<std::uint8_t> percent_decode(std::string_view text) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t c = bytes[i];
        if (c != '%') {
            out.push_back(c);
            ++i;
            continue;
        }
        if (i + 2 >= size) {
            // "%" at the end, or with a single byte after it: keep the "%", drop that byte.
            out.push_back('%');
            i = size;
            continue;
        }
        const std::uint8_t first = bytes[i + 1], second = bytes[i + 2];
        i += 3;
        if (!is_utf8_pair(first, second)) {
            out.push_back(0);
            continue;
        }
        const auto high = hex_digit(first), low = hex_digit(second);
        if (high && low) {
            out.push_back(static_cast<std::uint8_t>((*high << 4) | *low));
        } else {
            out.push_back('%');
        }
    }
    return out;
}

}  // namespace korvo
