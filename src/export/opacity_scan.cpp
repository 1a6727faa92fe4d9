#include "export/opacity_scan.hpp"

#include <cstring>

#include "export/rgba_image.hpp"

namespace korvo::image_export {
namespace {

std::uint64_t load_word(const std::uint8_t* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

}  // namespace

bool all_opaque(const std::uint8_t* src, std::size_t pixel_count) {
    // ANDing eight pixels per step into four independent words keeps this check a small share of
    // a row copy; testing alpha bytes one at a time costs more than the copy itself.
    std::uint64_t c0 = ~0ull, c1 = ~0ull, c2 = ~0ull, c3 = ~0ull;
    std::size_t i = 0;
    for (; i + 8 <= pixel_count; i += 8) {
        const std::uint8_t* p = src + i * kBytesPerPixel;
        c0 &= load_word(p);
        c1 &= load_word(p + 8);
        c2 &= load_word(p + 16);
        c3 &= load_word(p + 24);
    }
    const std::uint64_t all = c0 & c1 & c2 & c3;
    std::uint8_t bytes[8];
    std::memcpy(bytes, &all, sizeof bytes);
    bool opaque = bytes[3] == 255 && bytes[7] == 255;
    for (; i < pixel_count; ++i) opaque = opaque && src[i * kBytesPerPixel + 3] == 255;
    return opaque;
}

}  // namespace korvo::image_export
