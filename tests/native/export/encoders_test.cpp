/*
 * Checks the image encoders by encoding generated pictures into memory, decoding the result with
 * the test decoders and comparing pixels. PNG and WebP must match byte for byte, JPEG within a
 * small tolerance, and GIF exactly or within an error bound depending on how many colours the
 * source has. The palette reduction behind GIF is also tested directly. The last tests use an
 * image of over four million pixels, and then a sink and a size that make encoding fail.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "decoded_image.hpp"
#include "export/color_quantizer.hpp"
#include "export/image_encoders.hpp"
#include "export_test_support.hpp"

namespace korvo::image_export {
namespace {

using test::make_image;
using test::pixel_at;

// Colour varies in every channel and some pixels are fully transparent with a colour of their own.
RgbaImage varied_image(std::uint32_t width, std::uint32_t height) {
    return make_image(width, height, [](std::uint32_t x, std::uint32_t y) {
        // The products wrap at 256, so x = 20 gives red 260 - 256 = 4. Pixel (5, 0) has the
        // coordinate sum 5 and so alpha 0, yet its colour is (65, 0, 0); an encoder that clears
        // hidden colour would be caught there.
        const auto alpha = static_cast<std::uint8_t>((x + y) % 5 == 0 ? 0 : (x * 37 + y * 11) % 256);
        return Rgba{static_cast<std::uint8_t>(x * 13), static_cast<std::uint8_t>(y * 7),
                    static_cast<std::uint8_t>(x * y), alpha};
    });
}

// The bytes are read inside the body, after the encode call passed as the first argument has
// finished, so both can be written in one expression. The returned copy lives until that whole
// expression ends, which covers the decoder's span over it.
std::vector<std::uint8_t> encoded(const EncodeOutcome& outcome, const MemorySink& sink) {
    EXPECT_TRUE(outcome.has_value()) << (outcome ? "" : outcome.error());
    return sink.bytes();
}

TEST(PngEncoder, GivesBackEveryByteIncludingColourUnderZeroAlpha) {
    const RgbaImage image = varied_image(37, 23);
    MemorySink sink;
    const RgbaImage decoded = test::decode_png(encoded(encode_png(image.view(), sink), sink));
    EXPECT_EQ(decoded.width, 37u);
    EXPECT_EQ(decoded.height, 23u);
    EXPECT_EQ(decoded.pixels, image.pixels);
}

TEST(WebpEncoder, IsLosslessAndKeepsColourUnderZeroAlpha) {
    const RgbaImage image = varied_image(41, 19);
    // The encoder takes a modifiable image, so it is given a copy and the original stays available
    // for the comparison.
    RgbaImage spent = image;
    MemorySink sink;
    const RgbaImage decoded = test::decode_webp(encoded(encode_webp(spent, sink), sink));
    EXPECT_EQ(decoded.width, 41u);
    EXPECT_EQ(decoded.height, 19u);
    EXPECT_EQ(decoded.pixels, image.pixels);
}

TEST(JpegEncoder, FlattensOverTheBackgroundAtTheGivenQuality) {
    // Left half: opaque smooth gradient. Right half: white at alpha 0, 51 and 128 over a blue background.
    const RgbaImage image = make_image(64, 48, [](std::uint32_t x, std::uint32_t y) {
        if (x < 32) return Rgba{static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 90, 255};
        const std::uint8_t alphas[] = {0, 51, 128};
        // Three bands of 16 rows: 0 to 15 use alpha 0, 16 to 31 use 51 and 32 to 47 use 128.
        return Rgba{255, 255, 255, alphas[y / 16]};
    });
    const Rgba background{0, 0, 200, 255};
    MemorySink high, low;
    RgbaImage spent = image;
    const RgbaImage decoded = test::decode_jpeg(encoded(encode_jpeg(spent, background, 95, high), high));
    ASSERT_EQ(decoded.width, 64u);
    ASSERT_EQ(decoded.height, 48u);
    // JPEG is lossy, hence the tolerance of 6 per channel. The points on the right lie in the
    // middle of their bands, away from the edges where compression blurs most.
    const auto near = [&](std::uint32_t x, std::uint32_t y, Rgba expected) {
        const Rgba got = pixel_at(decoded, x, y);
        EXPECT_NEAR(got.r, expected.r, 6) << x << "," << y;
        EXPECT_NEAR(got.g, expected.g, 6) << x << "," << y;
        EXPECT_NEAR(got.b, expected.b, 6) << x << "," << y;
        EXPECT_EQ(got.a, 255);
    };
    near(10, 20, {40, 80, 90, 255});
    near(20, 40, {80, 160, 90, 255});
    near(48, 8, {0, 0, 200, 255});      // transparent: the background
    // Alpha 51 is 51/255 = 0.2, so red is 0.2 * 255 = 51 and blue is 0.2 * 255 + 0.8 * 200 = 211.
    near(48, 24, {51, 51, 211, 255});   // 20% white over blue
    near(48, 40, {128, 128, 228, 255});  // half white over blue

    // Quality reaches the encoder: a lower quality gives a smaller file.
    spent = image;
    ASSERT_TRUE(encode_jpeg(spent, background, 10, low));
    EXPECT_LT(low.bytes().size(), high.bytes().size());
}

TEST(GifEncoder, KeepsFewColoursExactlyAndMarksLowAlphaTransparent) {
    // Alpha 200 and alpha 127 lie on either side of the cut at 128: the green comes back fully
    // opaque and the last colour becomes transparent.
    const Rgba colours[] = {{255, 0, 0, 255}, {0, 128, 0, 200}, {1, 2, 3, 255}, {9, 9, 9, 127}};
    const RgbaImage image = make_image(30, 10, [&](std::uint32_t x, std::uint32_t y) { return colours[(x + y) % 4]; });
    MemorySink sink;
    const RgbaImage decoded = test::decode_gif(encoded(encode_gif(image.view(), sink), sink));
    ASSERT_EQ(decoded.width, 30u);
    ASSERT_EQ(decoded.height, 10u);
    for (std::uint32_t y = 0; y < 10; ++y) {
        for (std::uint32_t x = 0; x < 30; ++x) {
            const Rgba source = pixel_at(image, x, y);
            const Rgba got = pixel_at(decoded, x, y);
            if (source.a < 128) {
                EXPECT_EQ(got.a, 0) << x << "," << y;
            } else {
                EXPECT_EQ(got, (Rgba{source.r, source.g, source.b, 255})) << x << "," << y;
            }
        }
    }
}

TEST(GifEncoder, ReducesManyColoursToOnePaletteCloseToTheSource) {
    // 4096 distinct colours, far more than a palette holds.
    const RgbaImage image = make_image(64, 64, [](std::uint32_t x, std::uint32_t y) {
        return Rgba{static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4),
                    static_cast<std::uint8_t>((x + y) * 2), 255};
    });
    // Quantising directly shows the palette itself: it must fit 256 entries but also use more than
    // 200 of them, and with every pixel opaque no transparent entry may be set aside.
    const IndexedImage indexed = quantize_colors(image.view());
    EXPECT_LE(indexed.palette.size(), 256u);
    EXPECT_GT(indexed.palette.size(), 200u);
    EXPECT_FALSE(indexed.transparent_index.has_value());

    MemorySink sink;
    const RgbaImage decoded = test::decode_gif(encoded(encode_gif(image.view(), sink), sink));
    ASSERT_EQ(decoded.pixels.size(), image.pixels.size());
    std::set<std::uint32_t> distinct;
    long total_error = 0;
    int worst = 0;
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        for (int c = 0; c < 3; ++c) {
            const int error = std::abs(int(decoded.pixels[i + c]) - int(image.pixels[i + c]));
            total_error += error;
            worst = std::max(worst, error);
        }
        EXPECT_EQ(decoded.pixels[i + 3], 255);
        // Packs the three channels into one number so the set counts distinct colours.
        distinct.insert(decoded.pixels[i] << 16 | decoded.pixels[i + 1] << 8 | decoded.pixels[i + 2]);
    }
    EXPECT_LE(distinct.size(), 256u);
    // An average over 64 * 64 * 3 = 12288 channel values; the separate limit on the worst one
    // catches a few badly matched pixels that the average would hide.
    EXPECT_LT(double(total_error) / (64 * 64 * 3), 6.0);
    EXPECT_LT(worst, 32);
}

TEST(GifEncoder, ManyColoursWithTransparencyReserveOneEntry) {
    const RgbaImage image = make_image(64, 64, [](std::uint32_t x, std::uint32_t y) {
        return Rgba{static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 77,
                    static_cast<std::uint8_t>(x < 8 ? 0 : 255)};
    });
    const IndexedImage indexed = quantize_colors(image.view());
    ASSERT_TRUE(indexed.transparent_index.has_value());
    EXPECT_LE(indexed.palette.size(), 256u);
    for (std::uint32_t y = 0; y < 64; ++y) {
        // Column 3 lies in the transparent strip (x below 8) and column 30 in the opaque part, so
        // each row is checked on both sides.
        EXPECT_EQ(indexed.indices[y * 64 + 3], *indexed.transparent_index);
        EXPECT_NE(indexed.indices[y * 64 + 30], *indexed.transparent_index);
    }
}

TEST(ImageEncoders, LargeImagesWorkedOnInBandsComeOutWhole) {
    // Big enough to be split across threads: every band must land in its own rows.
    constexpr std::uint32_t kWidth = 2048, kHeight = 2100;
    const RgbaImage varied = varied_image(kWidth, kHeight);
    RgbaImage spent = varied;
    MemorySink webp;
    EXPECT_EQ(test::decode_webp(encoded(encode_webp(spent, webp), webp)).pixels, varied.pixels);

    // White whose alpha follows the row, over black: the flattened grey is the alpha itself.
    RgbaImage ramp = make_image(kWidth, kHeight, [](auto, std::uint32_t y) {
        // The last row gives 2099 / 9 = 233, so the alpha never wraps.
        return Rgba{255, 255, 255, static_cast<std::uint8_t>(y / 9)};
    });
    MemorySink jpeg;
    const RgbaImage flattened = test::decode_jpeg(encoded(encode_jpeg(ramp, {0, 0, 0, 255}, 95, jpeg), jpeg));
    // The column moves with the row, so the samples spread over the width: row 4 reads column 28
    // and expects 0, row 101 reads column 707 and expects 11.
    for (std::uint32_t y = 4; y < kHeight; y += 97) {
        EXPECT_NEAR(pixel_at(flattened, (y * 7) % kWidth, y).g, y / 9, 3) << "row " << y;
    }

    MemorySink gif;
    const RgbaImage indexed = test::decode_gif(encoded(encode_gif(varied.view(), gif), gif));
    ASSERT_EQ(indexed.pixels.size(), varied.pixels.size());
    long error = 0;
    for (std::size_t i = 0; i < varied.pixels.size(); i += 4) {
        // Fatal, so a misplaced band stops at the first wrong pixel instead of reporting millions.
        ASSERT_EQ(indexed.pixels[i + 3] == 0, varied.pixels[i + 3] < 128) << "pixel " << i / 4;
        // Colour is not kept for transparent pixels, so they add nothing to the error.
        if (varied.pixels[i + 3] < 128) continue;
        for (int c = 0; c < 3; ++c) error += std::abs(int(indexed.pixels[i + c]) - int(varied.pixels[i + c]));
    }
    EXPECT_LT(double(error) / (double(kWidth) * kHeight * 3), 12.0);
}

// Accepts nothing, like a full disk.
class RefusingSink final : public ByteSink {
public:
    // Refusing the very first write makes each encoder report its output error.
    bool write(std::span<const std::uint8_t>) override { return false; }
};

TEST(ImageEncoders, NameTheFormatWhenEncodingFails) {
    for (const auto& [format, label] : {std::pair{ExportFormat::Png, "PNG"}, {ExportFormat::Jpeg, "JPEG"},
                                        {ExportFormat::WebP, "WebP"}, {ExportFormat::Gif, "GIF"}}) {
        // Built anew for each format because encode_image takes a modifiable image.
        RgbaImage image = varied_image(8, 8);
        RefusingSink sink;
        const auto result = encode_image(image, format, 90, {}, sink);
        ASSERT_FALSE(result.has_value()) << label;
        EXPECT_EQ(result.error().display(),
                  std::string("Export error: ") + label + " encode failed: the output could not be written");
    }

    // WebP cannot hold a side above 16383 pixels, which the export limits allow.
    RgbaImage wide{16384, 1, std::vector<std::uint8_t>(16384 * 4)};
    MemorySink sink;
    const auto too_wide = encode_image(wide, ExportFormat::WebP, 90, {}, sink);
    ASSERT_FALSE(too_wide.has_value());
    // message() gives the bare text, while display() above puts "Export error: " in front.
    EXPECT_EQ(too_wide.error().message(),
              "WebP encode failed: picture dimensions exceed the WebP limit of 16383 pixels");
}

}  // namespace
}  // namespace korvo::image_export
