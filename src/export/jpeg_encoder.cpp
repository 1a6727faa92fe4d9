#include <memory>

#include <turbojpeg.h>

#include "export/image_encoders.hpp"
#include "export/opacity_scan.hpp"
#include "export/parallel_rows.hpp"

namespace korvo::image_export {
namespace {

// Each channel becomes round((1 - a) * background + channel * a) and alpha 255, in place. With
// integers the rounding is exact: (b * (255 - a) + c * a) / 255 is never halfway between two integers.
void flatten_in_place(RgbaImage& image, Rgba background) {
    const std::uint32_t bg[3] = {background.r, background.g, background.b};
    const std::size_t row_bytes = image.view().row_bytes();
    for_each_row_band(image.height, row_bytes, [&](std::uint32_t, std::uint32_t first, std::uint32_t end) {
        for (std::uint32_t y = first; y < end; ++y) {
            std::uint8_t* pixel = image.pixels.data() + y * row_bytes;
            // Opaque pixels keep their colour, so opaque rows need no writing at all.
            if (all_opaque(pixel, image.width)) continue;
            for (std::uint32_t x = 0; x < image.width; ++x, pixel += kBytesPerPixel) {
                const std::uint32_t alpha = pixel[3];
                if (alpha == 255) continue;
                for (int c = 0; c < 3; ++c) {
                    pixel[c] = static_cast<std::uint8_t>((bg[c] * (255 - alpha) + pixel[c] * alpha + 127) / 255);
                }
                pixel[3] = 255;
            }
        }
    });
}

}  // namespace

EncodeOutcome encode_jpeg(RgbaImage& image, Rgba background, std::uint8_t quality, ByteSink& sink) {
    flatten_in_place(image, background);

    std::unique_ptr<void, decltype(&tjDestroy)> handle(tjInitCompress(), tjDestroy);
    if (!handle) return std::unexpected(tjGetErrorStr2(nullptr));
    unsigned char* jpeg = nullptr;
    unsigned long jpeg_size = 0;
    // 4:2:0 chroma subsampling, the usual choice for photographs and what browser canvases produce.
    const int status = tjCompress2(handle.get(), image.pixels.data(), static_cast<int>(image.width), 0,
                                   static_cast<int>(image.height), TJPF_RGBX, &jpeg, &jpeg_size, TJSAMP_420,
                                   quality, 0);
    std::unique_ptr<unsigned char, decltype(&tjFree)> owned(jpeg, tjFree);
    if (status != 0) return std::unexpected(tjGetErrorStr2(handle.get()));
    if (!sink.write({jpeg, jpeg_size})) return std::unexpected("the output could not be written");
    return {};
}

}  // namespace korvo::image_export
