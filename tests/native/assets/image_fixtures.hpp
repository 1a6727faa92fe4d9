#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// Real images made with the encoders of each format, so header reading is tested against what
// those libraries actually write.
namespace korvo::test {

using Bytes = std::vector<std::uint8_t>;

Bytes png_image(std::uint32_t width, std::uint32_t height);
Bytes jpeg_image(std::uint32_t width, std::uint32_t height);
Bytes webp_image(std::uint32_t width, std::uint32_t height);
Bytes gif_image(std::uint32_t width, std::uint32_t height);

// A small JPEG whose frame header declares the given size (decoding it would fail, reading its
// header does not), for sizes too large to encode in a unit test.
Bytes jpeg_declaring(std::uint16_t width, std::uint16_t height);

// A real JPEG whose data ends just before its frame header: the signature and tables, but no size.
Bytes jpeg_cut_before_frame_header();

Bytes bytes_of(std::string_view text);

}  // namespace korvo::test
