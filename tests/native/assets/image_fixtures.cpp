/*
 * Encodes small images in memory with libjpeg-turbo, libwebp and giflib, while PNG goes to a
 * separate helper. A failed encoding throws, so a test does not continue with a broken image. The
 * two altered JPEGs start as a real 8 by 8 image and are then patched or cut at the frame header,
 * which is found by its marker.
 */
#include "image_fixtures.hpp"

#include "test_png.hpp"

#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <gif_lib.h>
#include <turbojpeg.h>
#include <webp/encode.h>

namespace korvo::test {
namespace {

std::vector<std::uint8_t> gradient_rgba(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    // The cast keeps the low 8 bits, so the values wrap: index 37 gives 259, stored as 3.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i * 7);
    return pixels;
}

void require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(what);
}

// Write callback for giflib, which takes any count other than the requested length as a failed
// write. UserData is the vector handed to EGifOpen.
int append_gif_bytes(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

}  // namespace

Bytes png_image(std::uint32_t width, std::uint32_t height) { return encode_test_png(width, height, 7); }

Bytes jpeg_image(std::uint32_t width, std::uint32_t height) {
    std::unique_ptr<void, decltype(&tjDestroy)> handle(tjInitCompress(), tjDestroy);
    std::vector<std::uint8_t> gray(static_cast<std::size_t>(width) * height, 128);
    // A null buffer makes TurboJPEG allocate the output itself, so it has to be released with
    // tjFree once copied.
    unsigned char* buffer = nullptr;
    unsigned long length = 0;
    require(tjCompress2(handle.get(), gray.data(), static_cast<int>(width), 0, static_cast<int>(height), TJPF_GRAY,
                        &buffer, &length, TJSAMP_GRAY, 80, 0) == 0,
            "JPEG encoding failed");
    Bytes jpeg(buffer, buffer + length);
    tjFree(buffer);
    return jpeg;
}

Bytes webp_image(std::uint32_t width, std::uint32_t height) {
    auto pixels = gradient_rgba(width, height);
    std::uint8_t* buffer = nullptr;
    const std::size_t length = WebPEncodeLosslessRGBA(pixels.data(), static_cast<int>(width),
                                                      static_cast<int>(height), static_cast<int>(width * 4), &buffer);
    require(length > 0, "WebP encoding failed");
    Bytes webp(buffer, buffer + length);
    WebPFree(buffer);
    return webp;
}

Bytes gif_image(std::uint32_t width, std::uint32_t height) {
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, append_gif_bytes, &error);
    require(gif != nullptr, "GIF writer failed");
    GifColorType colors[2] = {{0, 0, 0}, {255, 255, 255}};
    ColorMapObject* palette = GifMakeMapObject(2, colors);
    const int w = static_cast<int>(width), h = static_cast<int>(height);
    // The chain stops at the first failure. The null colour map of the image makes it use the
    // global palette.
    bool ok = EGifPutScreenDesc(gif, w, h, 1, 0, palette) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> row(width);
    for (int y = 0; ok && y < h; ++y) {
        for (int x = 0; x < w; ++x) row[x] = static_cast<GifPixelType>((x + y) % 2);
        ok = EGifPutLine(gif, row.data(), w) == GIF_OK;
    }
    GifFreeMapObject(palette);
    // Closing comes first in the expression so that it runs even after an earlier failure, because
    // it also releases the writer.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    require(ok, "GIF encoding failed");
    return out;
}

namespace {

std::size_t frame_header_offset(const Bytes& jpeg) {
    // The bound keeps offset i + 8, the last size byte, inside the data. 0xC0 marks a baseline
    // frame and 0xC2 a progressive one.
    for (std::size_t i = 0; i + 8 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) return i;
    }
    throw std::runtime_error("JPEG frame header not found");
}

}  // namespace

Bytes jpeg_declaring(std::uint16_t width, std::uint16_t height) {
    Bytes jpeg = jpeg_image(8, 8);
    const std::size_t at = frame_header_offset(jpeg);
    // The marker takes 2 bytes, the segment length 2 and the precision 1, so height starts at
    // offset 5 and width at 7, high byte first: 16384 is 0x40, 0x00.
    jpeg[at + 5] = static_cast<std::uint8_t>(height >> 8);
    jpeg[at + 6] = static_cast<std::uint8_t>(height & 0xFF);
    jpeg[at + 7] = static_cast<std::uint8_t>(width >> 8);
    jpeg[at + 8] = static_cast<std::uint8_t>(width & 0xFF);
    return jpeg;
}

Bytes jpeg_cut_before_frame_header() {
    Bytes jpeg = jpeg_image(8, 8);
    jpeg.resize(frame_header_offset(jpeg));
    return jpeg;
}

Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

}  // namespace korvo::test
