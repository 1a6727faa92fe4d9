/*
 * Finds an image's size and refuses one that is zero or too large. SVG gets a fixed size at once;
 * for the rest, the content's own signature picks the PNG, JPEG, WebP or GIF reader. Each reader
 * returns the size as declared, or the library's reason under a common message prefix, and the
 * zero and maximum checks then run in one place for all four. Library handles live only within a
 * single call, so no state is shared between images.
 */
#include <algorithm>
#include <memory>
#include <string>

#include <gif_lib.h>
#include <spng.h>
#include <turbojpeg.h>
#include <webp/decode.h>

#include "assets/image_format.hpp"

// Reads width and height from the image header with each format's own library; no pixels are
// decoded, so a huge declared size costs nothing before it is refused.

namespace korvo::assets {
namespace {

AppError inspection_failed(std::string_view reason) {
    return AppError::asset_validation("Decompression dimension inspection failed: " + std::string(reason));
}

Result<Dimensions> png_dimensions(std::span<const std::uint8_t> bytes) {
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(0), spng_ctx_free);
    if (!ctx) return std::unexpected(inspection_failed("out of memory"));
    spng_ihdr header{};
    int status = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());
    // Runs only if the buffer was accepted, so status keeps the first failure and the message
    // below names it. The context reads from the caller's bytes, which must stay alive until it is
    // freed.
    if (status == 0) status = spng_get_ihdr(ctx.get(), &header);
    if (status != 0) return std::unexpected(inspection_failed(spng_strerror(status)));
    return Dimensions{header.width, header.height};
}

// Called after the header call reported success, so the library may have no message at all or its
// "No error" placeholder; neither would explain the refusal.
std::string no_size_reason(void* handle) {
    std::string warning = tjGetErrorStr2(handle);
    if (warning.empty() || warning == "No error") return "the JPEG header declares no image size";
    return warning;
}

Result<Dimensions> jpeg_dimensions(std::span<const std::uint8_t> bytes) {
    std::unique_ptr<void, decltype(&tjDestroy)> handle(tjInitDecompress(), tjDestroy);
    // Without a handle there is no per-handle message, so null asks for the library's global one.
    if (!handle) return std::unexpected(inspection_failed(tjGetErrorStr2(nullptr)));
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    const int status = tjDecompressHeader3(handle.get(), bytes.data(), static_cast<unsigned long>(bytes.size()),
                                           &width, &height, &subsampling, &colorspace);
    if (status != 0) return std::unexpected(inspection_failed(tjGetErrorStr2(handle.get())));
    // Data that ends before the frame header is only a warning to the library, which then reports 0x0.
    if (width <= 0 || height <= 0) return std::unexpected(inspection_failed(no_size_reason(handle.get())));
    // The cast is sound only after the check above: the library reports signed sizes, and -1 would
    // turn into 4294967295.
    return Dimensions{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
}

std::string_view webp_status_text(VP8StatusCode status) {
    switch (status) {
        case VP8_STATUS_OUT_OF_MEMORY: return "out of memory";
        case VP8_STATUS_INVALID_PARAM: return "invalid parameter";
        case VP8_STATUS_BITSTREAM_ERROR: return "corrupt WebP header";
        case VP8_STATUS_UNSUPPORTED_FEATURE: return "unsupported WebP feature";
        case VP8_STATUS_NOT_ENOUGH_DATA: return "WebP header is truncated";
        default: return "WebP header could not be read";
    }
}

Result<Dimensions> webp_dimensions(std::span<const std::uint8_t> bytes) {
    WebPBitstreamFeatures features{};
    const VP8StatusCode status = WebPGetFeatures(bytes.data(), bytes.size(), &features);
    if (status != VP8_STATUS_OK) return std::unexpected(inspection_failed(webp_status_text(status)));
    return Dimensions{static_cast<std::uint32_t>(features.width), static_cast<std::uint32_t>(features.height)};
}

// Read position for giflib, which pulls its input through a callback instead of taking a buffer.
struct GifSource {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
};

// Copies what is left, up to `wanted`, and returns that count; giflib treats a short count as a
// failed read. With 13 bytes and offset 10, a request for 7 copies 3 and moves the offset to 13,
// and the next request gets 0. The offset never passes the end, so the subtraction cannot wrap.
int read_gif_bytes(GifFileType* gif, GifByteType* out, int wanted) {
    auto* source = static_cast<GifSource*>(gif->UserData);
    const std::size_t available = source->bytes.size() - source->offset;
    const std::size_t count = std::min(available, static_cast<std::size_t>(wanted));
    std::copy_n(source->bytes.data() + source->offset, count, out);
    source->offset += count;
    return static_cast<int>(count);
}

// The logical screen size: the canvas every frame of the GIF is drawn on.
Result<Dimensions> gif_dimensions(std::span<const std::uint8_t> bytes) {
    GifSource source{bytes};
    int error = 0;
    // Opening already reads the screen descriptor, so the size is known without visiting a frame.
    // The library keeps the pointer to `source`, which must therefore outlive `gif`.
    GifFileType* gif = DGifOpen(&source, read_gif_bytes, &error);
    if (!gif) return std::unexpected(inspection_failed(GifErrorString(error)));
    // Copied out first, because closing frees `gif`.
    const Dimensions dimensions{static_cast<std::uint32_t>(gif->SWidth), static_cast<std::uint32_t>(gif->SHeight)};
    DGifCloseFile(gif, &error);
    return dimensions;
}

Result<Dimensions> header_dimensions(std::span<const std::uint8_t> bytes) {
    const auto raster = raster_format_of(bytes);
    if (!raster) return std::unexpected(inspection_failed("the image format could not be determined"));
    switch (*raster) {
        case ImageFormat::Png: return png_dimensions(bytes);
        case ImageFormat::Jpeg: return jpeg_dimensions(bytes);
        case ImageFormat::WebP: return webp_dimensions(bytes);
        case ImageFormat::Gif: return gif_dimensions(bytes);
        // raster_format_of never returns Svg; the case keeps the switch complete and ends in the
        // same error as an unknown format.
        case ImageFormat::Svg: break;
    }
    return std::unexpected(inspection_failed("the image format could not be determined"));
}

}  // namespace

Result<Dimensions> inspect_dimensions(ImageFormat format, std::span<const std::uint8_t> bytes) {
    if (format == ImageFormat::Svg) return kSvgDimensions;
    auto dimensions = header_dimensions(bytes);
    if (!dimensions) return dimensions;
    // No image has an empty side; a header that says so was not read whole.
    if (dimensions->width == 0 || dimensions->height == 0)
        return std::unexpected(inspection_failed("the image header declares a width or height of zero"));
    // The limit is inclusive: 16384x16384 passes, 16385x1 does not. This error skips the
    // inspection prefix, since the header was read successfully.
    if (dimensions->width > kMaxImageSide || dimensions->height > kMaxImageSide)
        return std::unexpected(AppError::asset_validation("Image dimensions " + std::to_string(dimensions->width) +
                                                          "x" + std::to_string(dimensions->height) +
                                                          " exceed safe maximum (16384px)"));
    return dimensions;
}

}  // namespace korvo::assets
