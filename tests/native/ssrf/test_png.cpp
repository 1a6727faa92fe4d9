#include "test_png.hpp"

#include <spng.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

namespace korvo::ssrf::testing {

std::string encode_test_png(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> pixels(std::size_t{width} * height * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 37);
    const std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> context(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
    spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr header{};
    header.width = width;
    header.height = height;
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    spng_set_ihdr(context.get(), &header);
    if (spng_encode_image(context.get(), pixels.data(), pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE) != 0) {
        throw std::runtime_error("spng could not encode the test image");
    }
    std::size_t length = 0;
    int error = 0;
    void* encoded = spng_get_png_buffer(context.get(), &length, &error);
    if (encoded == nullptr) throw std::runtime_error("spng returned no buffer");
    std::string png(static_cast<const char*>(encoded), length);
    std::free(encoded);
    return png;
}

}  // namespace korvo::ssrf::testing
