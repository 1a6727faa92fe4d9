/*
 * Paints a repeatable RGBA board: a flat dark background, then 1024-pixel cells that alternate
 * like a checkerboard between one photo and two notes. A single generator with a fixed seed is
 * passed by reference through all the cells, so each draw depends on the ones before it, and
 * reordering the painting changes later pixels. The painters write straight into the image's pixel
 * vector and clip at its right and bottom edges.
 */
#include "synthetic_board.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace korvo::bench {
namespace {

// A xorshift generator. The state must start non-zero, because shifting and xoring zero gives zero
// for ever.
struct Random {
    std::uint64_t state;
    std::uint32_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<std::uint32_t>(state >> 16);
    }
    std::uint32_t below(std::uint32_t n) { return next() % n; }
};

// Holds a reference, so passing a Canvas by value still paints the same image. at() does no bounds
// check; callers clip first.
struct Canvas {
    image_export::RgbaImage& image;
    std::uint8_t* at(std::uint32_t x, std::uint32_t y) {
        // Widened before multiplying, so large offsets do not wrap at 32 bits. At width 8192,
        // pixel (1, 2) starts at byte (2 * 8192 + 1) * 4 = 65540.
        return image.pixels.data() + (std::size_t(y) * image.width + x) * 4;
    }
};

// Replaces all four channels and never blends, so a translucent colour leaves its own alpha in the
// image.
void fill_rect(Canvas canvas, std::uint32_t x0, std::uint32_t y0, std::uint32_t w, std::uint32_t h,
               const std::uint8_t colour[4]) {
    const std::uint32_t x1 = std::min(canvas.image.width, x0 + w), y1 = std::min(canvas.image.height, y0 + h);
    for (std::uint32_t y = y0; y < y1; ++y) {
        for (std::uint32_t x = x0; x < x1; ++x) std::memcpy(canvas.at(x, y), colour, 4);
    }
}

// Smooth colour fields plus sensor-like noise: compresses like a photograph.
void photo(Canvas canvas, Random& random, std::uint32_t x0, std::uint32_t y0, std::uint32_t w, std::uint32_t h) {
    // fx lies between 0.002 and 0.0119, so one wave spans roughly 530 to 3140 pixels.
    const float fx = 0.002f + random.below(100) * 0.0001f, fy = 0.003f + random.below(100) * 0.0001f;
    const float phase = random.below(628) * 0.01f;
    const std::uint32_t x1 = std::min(canvas.image.width, x0 + w), y1 = std::min(canvas.image.height, y0 + h);
    for (std::uint32_t y = y0; y < y1; ++y) {
        for (std::uint32_t x = x0; x < x1; ++x) {
            const float u = std::sin(x * fx + phase) * std::cos(y * fy);
            const float v = std::sin((x + y) * fx * 0.7f + phase * 2);
            // One value from -6 to 6 is shared by the three channels, so the grain changes
            // brightness rather than hue.
            const int noise = static_cast<int>(random.below(13)) - 6;
            std::uint8_t* p = canvas.at(x, y);
            p[0] = static_cast<std::uint8_t>(std::clamp(int(128 + 100 * u) + noise, 0, 255));
            p[1] = static_cast<std::uint8_t>(std::clamp(int(120 + 90 * v) + noise, 0, 255));
            p[2] = static_cast<std::uint8_t>(std::clamp(int(100 + 80 * u * v) + noise, 0, 255));
            p[3] = 255;
        }
    }
}

void sticky_note(Canvas canvas, Random& random, std::uint32_t x0, std::uint32_t y0, std::uint32_t size) {
    const std::uint8_t shadow[4] = {0, 0, 0, 60};
    // Painted before the note, which then covers all of it but a 12-pixel strip at the right and
    // bottom.
    fill_rect(canvas, x0 + 12, y0 + 12, size, size, shadow);
    const std::uint8_t palette[][4] = {{255, 231, 122, 255}, {178, 137, 239, 255}, {134, 239, 172, 255}};
    fill_rect(canvas, x0, y0, size, size, palette[random.below(3)]);
    const std::uint8_t ink[4] = {30, 30, 40, 255};
    for (std::uint32_t line = 40; line + 20 < size; line += 36) {
        std::uint32_t x = x0 + 24;
        while (x + 40 < x0 + size - 24) {
            const std::uint32_t word = 20 + random.below(60);
            fill_rect(canvas, x, y0 + line, word, 14, ink);
            x += word + 12;
        }
    }
}

}  // namespace

image_export::RgbaImage synthetic_board(std::uint32_t width, std::uint32_t height) {
    image_export::RgbaImage image{width, height, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
    Canvas canvas{image};
    const std::uint8_t background[4] = {0x0f, 0x11, 0x17, 255};
    fill_rect(canvas, 0, 0, width, height, background);
    Random random{0x9E3779B97F4A7C15ull};
    // A board under 1024 pixels still gets one cell. A width of 2500 gives two, and the columns
    // from 2048 on stay background.
    const std::uint32_t cells_x = std::max(1u, width / 1024), cells_y = std::max(1u, height / 1024);
    for (std::uint32_t cy = 0; cy < cells_y; ++cy) {
        for (std::uint32_t cx = 0; cx < cells_x; ++cx) {
            const std::uint32_t x = cx * 1024 + 32, y = cy * 1024 + 32;
            // About half the board is photographs, the rest notes and empty canvas.
            if ((cx + cy) % 2 == 0) {
                photo(canvas, random, x, y, 960, 960);
            } else {
                // The first note can be up to 699 pixels wide and the second starts 480 in, so the
                // second may cover the first one's corner.
                sticky_note(canvas, random, x, y, 400 + random.below(300));
                sticky_note(canvas, random, x + 480, y + 480, 300 + random.below(150));
            }
        }
    }
    return image;
}

}  // namespace korvo::bench
