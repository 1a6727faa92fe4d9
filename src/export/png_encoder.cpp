#include <memory>

#include <spng.h>

#include "export/image_encoders.hpp"

namespace korvo::image_export {
namespace {

// zlib's fastest level with the Up filter. On an 8192 x 8192 board this gave 45 MB in 1.6 s;
// level 6 with adaptive filters 43 MB in 15 s, and no filter 86 MB in 3.2 s (deflate has more to do).
constexpr int kCompressionLevel = 1;
constexpr int kFilterChoice = SPNG_FILTER_CHOICE_UP;

struct SinkContext {
    ByteSink* sink;
    bool failed = false;
};

int write_to_sink(spng_ctx*, void* user, void* data, std::size_t length) {
    auto* context = static_cast<SinkContext*>(user);
    if (!context->sink->write({static_cast<const std::uint8_t*>(data), length})) {
        context->failed = true;
        return SPNG_IO_ERROR;
    }
    return 0;
}

}  // namespace

EncodeOutcome encode_png(RgbaView image, ByteSink& sink) {
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
    if (!ctx) return std::unexpected("out of memory");

    SinkContext context{&sink};
    spng_ihdr header{};
    header.width = image.width;
    header.height = image.height;
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;

    int error = spng_set_png_stream(ctx.get(), write_to_sink, &context);
    if (!error) error = spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, kCompressionLevel);
    if (!error) error = spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, kFilterChoice);
    if (!error) error = spng_set_ihdr(ctx.get(), &header);
    if (!error) {
        error = spng_encode_image(ctx.get(), image.pixels.data(), image.pixels.size(), SPNG_FMT_PNG,
                                  SPNG_ENCODE_FINALIZE);
    }
    if (context.failed) return std::unexpected("the output could not be written");
    if (error) return std::unexpected(spng_strerror(error));
    return {};
}

}  // namespace korvo::image_export
