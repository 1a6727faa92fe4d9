#include <cstring>
#include <memory>

#include <webp/encode.h>

#include "export/image_encoders.hpp"
#include "export/parallel_rows.hpp"

namespace korvo::image_export {
namespace {

// Lossless preset 0, the library's fastest: its default effort takes about 21 s on an
// 8192 x 8192 canvas.
constexpr int kLosslessPreset = 0;

std::string describe(WebPEncodingError error) {
    switch (error) {
        case VP8_ENC_ERROR_OUT_OF_MEMORY:
        case VP8_ENC_ERROR_BITSTREAM_OUT_OF_MEMORY: return "out of memory";
        case VP8_ENC_ERROR_NULL_PARAMETER: return "missing parameter";
        case VP8_ENC_ERROR_INVALID_CONFIGURATION: return "invalid configuration";
        case VP8_ENC_ERROR_BAD_DIMENSION:
            return "picture dimensions exceed the WebP limit of " + std::to_string(WEBP_MAX_DIMENSION) + " pixels";
        case VP8_ENC_ERROR_PARTITION0_OVERFLOW:
        case VP8_ENC_ERROR_PARTITION_OVERFLOW: return "partition overflow";
        case VP8_ENC_ERROR_BAD_WRITE: return "the output could not be written";
        case VP8_ENC_ERROR_FILE_TOO_BIG: return "file too big";
        case VP8_ENC_ERROR_USER_ABORT: return "aborted";
        default: return "error " + std::to_string(static_cast<int>(error));
    }
}

// Rewrites each RGBA pixel as the encoder's native 0xAARRGGBB word in the same four bytes,
// spread over the cores. Reusing the canvas spares a second 256 MiB buffer at 8192 x 8192.
void rgba_to_argb_in_place(RgbaImage& image) {
    const std::size_t row_bytes = image.view().row_bytes();
    for_each_row_band(image.height, row_bytes, [&](std::uint32_t, std::uint32_t first, std::uint32_t end) {
        std::uint8_t* pixel = image.pixels.data() + first * row_bytes;
        std::uint8_t* const stop = image.pixels.data() + end * row_bytes;
        for (; pixel != stop; pixel += kBytesPerPixel) {
            const std::uint32_t argb = (std::uint32_t{pixel[3]} << 24) | (std::uint32_t{pixel[0]} << 16) |
                                       (std::uint32_t{pixel[1]} << 8) | pixel[2];
            std::memcpy(pixel, &argb, sizeof argb);
        }
    });
}

int write_to_sink(const std::uint8_t* data, std::size_t size, const WebPPicture* picture) {
    return static_cast<ByteSink*>(picture->custom_ptr)->write({data, size}) ? 1 : 0;
}

}  // namespace

EncodeOutcome encode_webp(RgbaImage& image, ByteSink& sink) {
    WebPConfig config;
    if (!WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, kLosslessPreset)) {
        return std::unexpected("library version mismatch");
    }
    // Keep the colour under zero alpha: the file must give back the pixels it was handed.
    config.exact = 1;
    config.thread_level = 1;

    WebPPicture picture;
    if (!WebPPictureInit(&picture)) return std::unexpected("library version mismatch");
    std::unique_ptr<WebPPicture, decltype(&WebPPictureFree)> owned(&picture, WebPPictureFree);
    picture.use_argb = 1;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    if (image.width > WEBP_MAX_DIMENSION || image.height > WEBP_MAX_DIMENSION) {
        return std::unexpected(describe(VP8_ENC_ERROR_BAD_DIMENSION));
    }
    rgba_to_argb_in_place(image);
    // The picture borrows the canvas; WebPPictureFree releases only memory the library allocated.
    picture.argb = reinterpret_cast<std::uint32_t*>(image.pixels.data());
    picture.argb_stride = static_cast<int>(image.width);
    picture.writer = write_to_sink;
    picture.custom_ptr = &sink;
    if (!WebPEncode(&config, &picture)) return std::unexpected(describe(picture.error_code));
    return {};
}

}  // namespace korvo::image_export
