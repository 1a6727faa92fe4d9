#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "export/rgba_image.hpp"

namespace korvo::test {

// Decoders used to read exported files back, each giving 8-bit RGBA. They fail the calling
// test (and return an empty image) when the bytes do not decode.
image_export::RgbaImage decode_png(std::span<const std::uint8_t> bytes);
image_export::RgbaImage decode_jpeg(std::span<const std::uint8_t> bytes);
image_export::RgbaImage decode_webp(std::span<const std::uint8_t> bytes);
// Transparent palette entries come back as alpha 0, every other pixel as alpha 255.
image_export::RgbaImage decode_gif(std::span<const std::uint8_t> bytes);

std::vector<std::uint8_t> read_file(const std::filesystem::path& path);

}  // namespace korvo::test
