/*
 * Turns encoded PNG, JPEG, WebP and GIF bytes back into 8-bit RGBA so tests can compare pixels
 * with what was exported. Each decoder reads the dimensions from the data, sizes the pixel buffer
 * from them and lets the format's library fill it. A decode failure is recorded with ADD_FAILURE,
 * because the fatal gtest assertions cannot be used in a function that returns a value. The caller
 * then gets an empty image and carries on.
 */
#include "decoded_image.hpp"

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <spng.h>
#include <turbojpeg.h>
#include <webp/decode.h>

namespace korvo::test {

using image_export::RgbaImage;

RgbaImage decode_png(std::span<const std::uint8_t> bytes) {
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(0), spng_ctx_free);
    spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());
    spng_ihdr header{};
    if (spng_get_ihdr(ctx.get(), &header) != 0) {
        ADD_FAILURE() << "PNG header does not decode";
        return {};
    }
    // Asking for RGBA8 output would hide how the file was stored, so the stored colour type and
    // depth are checked separately.
    EXPECT_EQ(header.color_type, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA);
    EXPECT_EQ(header.bit_depth, 8);
    RgbaImage image{header.width, header.height, {}};
    std::size_t size = 0;
    spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size);
    image.pixels.resize(size);
    if (spng_decode_image(ctx.get(), image.pixels.data(), size, SPNG_FMT_RGBA8, 0) != 0) {
        ADD_FAILURE() << "PNG data does not decode";
        return {};
    }
    return image;
}

RgbaImage decode_jpeg(std::span<const std::uint8_t> bytes) {
    std::unique_ptr<void, decltype(&tjDestroy)> handle(tjInitDecompress(), tjDestroy);
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    auto* data = const_cast<unsigned char*>(bytes.data());
    if (tjDecompressHeader3(handle.get(), data, bytes.size(), &width, &height, &subsampling, &colourspace) != 0) {
        ADD_FAILURE() << "JPEG header does not decode";
        return {};
    }
    RgbaImage image{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), {}};
    image.pixels.resize(std::size_t(width) * height * 4);
    // A pitch of 0 means rows are tightly packed, width * 4 bytes each, which matches the buffer
    // size above.
    if (tjDecompress2(handle.get(), data, bytes.size(), image.pixels.data(), width, 0, height, TJPF_RGBA, 0) != 0) {
        ADD_FAILURE() << "JPEG data does not decode";
        return {};
    }
    return image;
}

RgbaImage decode_webp(std::span<const std::uint8_t> bytes) {
    int width = 0, height = 0;
    // The library allocates this buffer, so it has to be released with WebPFree.
    std::unique_ptr<std::uint8_t, decltype(&WebPFree)> pixels(
        WebPDecodeRGBA(bytes.data(), bytes.size(), &width, &height), WebPFree);
    if (!pixels) {
        ADD_FAILURE() << "WebP does not decode";
        return {};
    }
    RgbaImage image{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), {}};
    image.pixels.assign(pixels.get(), pixels.get() + std::size_t(width) * height * 4);
    return image;
}

namespace {

struct GifSource {
    std::span<const std::uint8_t> bytes;
    std::size_t offset = 0;
};

int read_gif(GifFileType* gif, GifByteType* out, int length) {
    auto* source = static_cast<GifSource*>(gif->UserData);
    // The count is cut to the bytes left, so at the end of the data the copy is empty and the
    // library sees a short read.
    const std::size_t count = std::min<std::size_t>(length, source->bytes.size() - source->offset);
    std::memcpy(out, source->bytes.data() + source->offset, count);
    source->offset += count;
    return static_cast<int>(count);
}

}  // namespace

RgbaImage decode_gif(std::span<const std::uint8_t> bytes) {
    GifSource source{bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, read_gif, &error);
    if (!gif || DGifSlurp(gif) != GIF_OK || gif->ImageCount != 1) {
        ADD_FAILURE() << "GIF does not decode";
        if (gif) DGifCloseFile(gif, &error);
        return {};
    }
    GraphicsControlBlock control{};
    // Set beforehand because a GIF without a graphics control block leaves the struct as it is.
    // The constant is -1, which no palette index equals, so such an image comes out fully opaque.
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    DGifSavedExtensionToGCB(gif, 0, &control);
    const SavedImage& frame = gif->SavedImages[0];
    // A frame's own colour table takes precedence over the one shared by the whole GIF.
    const ColorMapObject* colours = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
    RgbaImage image{static_cast<std::uint32_t>(gif->SWidth), static_cast<std::uint32_t>(gif->SHeight), {}};
    image.pixels.resize(std::size_t(image.width) * image.height * 4);
    for (std::size_t i = 0; i < std::size_t(image.width) * image.height; ++i) {
        const int index = frame.RasterBits[i];
        const GifColorType colour = colours->Colors[index];
        const bool transparent = index == control.TransparentColor;
        std::uint8_t* out = image.pixels.data() + i * 4;
        out[0] = colour.Red;
        out[1] = colour.Green;
        out[2] = colour.Blue;
        out[3] = transparent ? 0 : 255;
    }
    DGifCloseFile(gif, &error);
    return image;
}

// A file that cannot be opened gives an empty vector, not a test failure.
std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace korvo::test
