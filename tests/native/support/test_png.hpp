#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

#include <spng.h>

namespace korvo::test {

// A real RGBA PNG written by libspng, so readers are tested against what an encoder actually
// writes. Byte i of the pixels is i * `step` (mod 256): a pattern that does not compress away.
// Needs the korvo_test_png target, which brings libspng.
inline std::vector<std::uint8_t> encode_test_png(std::uint32_t width, std::uint32_t height, std::uint8_t step) {
    std::vector<std::uint8_t> pixels(std::size_t{width} * height * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * step);
    const std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> context(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
    spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr header{};
    header.width = width;
    header.height = height;
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    spng_set_ihdr(context.get(), &header);
    if (spng_encode_image(context.get(), pixels.data(), pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0)
        throw std::runtime_error("spng could not encode the test image");
    std::size_t length = 0;
    int error = 0;
    auto* encoded = static_cast<std::uint8_t*>(spng_get_png_buffer(context.get(), &length, &error));
    if (encoded == nullptr) throw std::runtime_error("spng returned no buffer");
    std::vector<std::uint8_t> png(encoded, encoded + length);
    std::free(encoded);
    return png;
}

}  // namespace korvo::test
