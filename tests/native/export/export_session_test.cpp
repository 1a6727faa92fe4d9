/*
 * Tests the export in two layers. The first tests draw tiles onto a canvas with blit_tile and
 * check clipping, blending and copying pixel by pixel. The later ones drive a session registry:
 * start opens a canvas under an id, append_tile draws on it and reports progress, and finalize
 * writes the file and ends the session. Results are mostly read back by decoding that file. The
 * last test covers the one-call export, which needs no session.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "common/base64.hpp"
#include "decoded_image.hpp"
#include "export/export_session.hpp"
#include "export/tile_blit.hpp"
#include "export_test_support.hpp"

namespace korvo::image_export {
namespace {

using test::make_image;
using test::pixel_at;

// Gives the raw bytes append_tile and blit_tile expect, four per pixel, so a 2 by 2 tile is 16
// bytes.
std::vector<std::uint8_t> solid_tile(std::uint32_t width, std::uint32_t height, Rgba colour) {
    return make_image(width, height, [&](std::uint32_t, std::uint32_t) { return colour; }).pixels;
}

TEST(TileBlit, ClipsTilesAtTheCanvasEdge) {
    RgbaImage canvas{1100, 1100, std::vector<std::uint8_t>(1100 * 1100 * 4)};
    // Each source pixel carries its own position, so a misplaced row or column shows.
    const RgbaImage tile = make_image(256, 256, [](std::uint32_t x, std::uint32_t y) {
        return Rgba{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 7, 255};
    });
    // Only 1100 - 1000 = 100 columns and rows of the 256 fit, so the last visible pixel comes from
    // tile position (99, 99).
    blit_tile(canvas, 0, {1000, 1000, 256, 256}, tile.pixels);
    EXPECT_EQ(pixel_at(canvas, 1000, 1000), (Rgba{0, 0, 7, 255}));
    EXPECT_EQ(pixel_at(canvas, 1099, 1000), (Rgba{99, 0, 7, 255}));
    EXPECT_EQ(pixel_at(canvas, 1000, 1099), (Rgba{0, 99, 7, 255}));
    EXPECT_EQ(pixel_at(canvas, 1099, 1099), (Rgba{99, 99, 7, 255}));
    EXPECT_EQ(pixel_at(canvas, 999, 1000), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(pixel_at(canvas, 1000, 999), (Rgba{0, 0, 0, 0}));
    // The canvas starts with alpha 0 and the tile is opaque, so counting non-zero alpha bytes
    // counts the pixels that were written.
    std::size_t written = 0;
    for (std::size_t i = 3; i < canvas.pixels.size(); i += 4) written += canvas.pixels[i] != 0;
    EXPECT_EQ(written, 100u * 100u);

    // Wholly outside, including positions that would wrap around in 32 bits.
    const auto before = canvas.pixels;
    blit_tile(canvas, 0, {1100, 0, 256, 256}, tile.pixels);
    // 0xFFFFFF00 + 256 is exactly 2^32, which would wrap to 0 in 32 bits and make the tile's end
    // look as if it lay inside the canvas.
    blit_tile(canvas, 0, {0xFFFFFF00u, 0xFFFFFF00u, 256, 256}, tile.pixels);
    EXPECT_EQ(canvas.pixels, before);
}

TEST(TileBlit, BlendsPartlyTransparentPixelsOverAVisibleBackground) {
    struct Case {
        Rgba canvas, source, expected;
    };
    // Colours mix by the source alpha alone. The resulting alpha is the greater of the two: 100
    // under 128 gives 128, while 40 under 1 stays 40.
    const Case cases[] = {
        {{10, 20, 30, 200}, {250, 0, 100, 255}, {250, 0, 100, 255}},  // opaque replaces
        {{10, 20, 30, 200}, {250, 0, 100, 0}, {10, 20, 30, 200}},     // transparent keeps
        // 255 * 128/255 = 128 exactly; 0 * (1 - 128/255) + 1 * 128/255 = 0.502 rounds up.
        {{0, 0, 255, 100}, {255, 1, 0, 128}, {128, 1, 127, 128}},
        // 150.30, 100.498 and 50.196 before rounding.
        {{100, 100, 100, 255}, {201, 101, 0, 127}, {150, 100, 50, 255}},
        {{255, 255, 255, 40}, {0, 0, 0, 1}, {254, 254, 254, 40}},
    };
    for (const Case& c : cases) {
        RgbaImage canvas = make_image(1, 1, [&](auto, auto) { return c.canvas; });
        // The 255 is the background alpha, which selects blending. It is separate from the alpha
        // of the canvas pixel, which varies between the cases.
        blit_tile(canvas, 255, {0, 0, 1, 1}, solid_tile(1, 1, c.source));
        EXPECT_EQ(pixel_at(canvas, 0, 0), c.expected)
            << int(c.source.r) << "," << int(c.source.g) << "," << int(c.source.b) << "," << int(c.source.a);
    }

    // Over a transparent background every tile byte is copied as it is.
    RgbaImage canvas = make_image(1, 1, [](auto, auto) { return Rgba{9, 9, 9, 9}; });
    blit_tile(canvas, 0, {0, 0, 1, 1}, solid_tile(1, 1, {1, 2, 3, 0}));
    EXPECT_EQ(pixel_at(canvas, 0, 0), (Rgba{1, 2, 3, 0}));
}

TEST(TileBlit, BlendingMatchesTheSinglePrecisionFormulaForEveryValue) {
    // Every (canvas, source) channel pair at every partial alpha, against the formula written out.
    for (int alpha = 1; alpha < 255; ++alpha) {
        // The canvas column holds the canvas value and the tile row holds the source value, so one
        // 256 by 256 blit covers all 65536 pairs for this alpha.
        RgbaImage canvas = make_image(256, 256, [](std::uint32_t x, auto) {
            return Rgba{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(255 - x), 0, 255};
        });
        const RgbaImage tile = make_image(256, 256, [&](auto, std::uint32_t y) {
            return Rgba{static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(y), 0, static_cast<std::uint8_t>(alpha)};
        });
        blit_tile(canvas, 255, {0, 0, 256, 256}, tile.pixels);
        const float a = static_cast<float>(alpha) / 255.0f;
        for (int d = 0; d < 256; ++d) {
            for (int src = 0; src < 256; ++src) {
                // The expected value is computed in float throughout, since double precision could
                // land on the other side of a half and round differently.
                const auto expected = static_cast<std::uint8_t>(std::clamp(
                    std::round(static_cast<float>(d) * (1.0f - a) + static_cast<float>(src) * a), 0.0f, 255.0f));
                const Rgba got = pixel_at(canvas, static_cast<std::uint32_t>(d), static_cast<std::uint32_t>(src));
                ASSERT_EQ(got.r, expected) << "d=" << d << " s=" << src << " a=" << alpha;
            }
        }
    }
}

TEST(TileBlit, OpaqueRunsAndBlendedPixelsMixWithinARow) {
    RgbaImage canvas = make_image(6, 1, [](auto, auto) { return Rgba{0, 0, 0, 255}; });
    const RgbaImage tile = make_image(6, 1, [](std::uint32_t x, auto) {
        // One row mixes the three treatments: opaque pixels are copied, transparent ones skipped,
        // and alpha 51 over black gives 0.2 * 255 = 51.
        const std::uint8_t alphas[] = {255, 255, 0, 51, 255, 0};
        return Rgba{255, 255, 255, alphas[x]};
    });
    blit_tile(canvas, 255, {0, 0, 6, 1}, tile.pixels);
    EXPECT_EQ(pixel_at(canvas, 1, 0), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(pixel_at(canvas, 2, 0), (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(pixel_at(canvas, 3, 0), (Rgba{51, 51, 51, 255}));
    EXPECT_EQ(pixel_at(canvas, 4, 0), (Rgba{255, 255, 255, 255}));
    EXPECT_EQ(pixel_at(canvas, 5, 0), (Rgba{0, 0, 0, 255}));
}

TEST(TileBlit, ATransparentPixelAnywhereInARowIsNotCopiedOver) {
    // Rows are checked for opacity several pixels at a time; every position must still count.
    for (std::uint32_t hole = 0; hole < 19; ++hole) {
        RgbaImage canvas = make_image(19, 1, [](auto, auto) { return Rgba{5, 5, 5, 255}; });
        const RgbaImage tile = make_image(19, 1, [&](std::uint32_t x, auto) {
            return Rgba{200, 100, 50, static_cast<std::uint8_t>(x == hole ? 0 : 255)};
        });
        blit_tile(canvas, 255, {0, 0, 19, 1}, tile.pixels);
        EXPECT_EQ(pixel_at(canvas, hole, 0), (Rgba{5, 5, 5, 255})) << "hole at " << hole;
        // Column 0 serves as the opaque neighbour, or column 1 when the hole is at column 0.
        EXPECT_EQ(pixel_at(canvas, hole == 0 ? 1 : 0, 0), (Rgba{200, 100, 50, 255}));
    }
}

// Every request uses the id "session" and by default the same PNG target, so starting again within
// a test replaces an open session and finalising again rewrites the file.
class ExportSessionTest : public ::testing::Test {
protected:
    // The canvas is square with side size, and quality is left unset.
    ExportSessionRequest request(std::string format, std::optional<std::string> background,
                                 std::uint64_t total_tiles, std::uint32_t size = 4) {
        return {"session", size, size, std::move(format), std::nullopt, std::move(background),
                folder / "out.png", total_tiles};
    }
    // Finalises into a PNG and reads the canvas back from the file.
    RgbaImage finalized_canvas() {
        const auto result = registry.finalize("session");
        EXPECT_TRUE(result.has_value()) << (result ? "" : result.error().display());
        return test::decode_png(test::read_file(folder / "out.png"));
    }

    test::TempFolder folder;
    ExportSessionRegistry registry;
};

TEST_F(ExportSessionTest, BackgroundFillDependsOnItsAlpha) {
    ASSERT_TRUE(registry.start(request("png", "#ff000080", 1)));
    // The last two digits are the alpha: hexadecimal 80 is 128. No tile was appended, so the pixel
    // shows the background fill alone.
    EXPECT_EQ(pixel_at(finalized_canvas(), 3, 3), (Rgba{255, 0, 0, 128}));

    // Six digits on a PNG take alpha 0: nothing is filled and tiles are copied without blending.
    ASSERT_TRUE(registry.start(request("png", "#ff0000", 1)));
    ASSERT_TRUE(registry.append_tile("session", {0, 0, 1, 1}, solid_tile(1, 1, {0, 0, 255, 10})));
    const RgbaImage canvas = finalized_canvas();
    // Blending would have mixed in the canvas; alpha 10 coming back with full blue proves a plain
    // copy.
    EXPECT_EQ(pixel_at(canvas, 0, 0), (Rgba{0, 0, 255, 10}));
    EXPECT_EQ(pixel_at(canvas, 3, 3), (Rgba{0, 0, 0, 0}));
}

TEST_F(ExportSessionTest, ReportsProgressPerCall) {
    ASSERT_TRUE(registry.start(request("png", std::nullopt, 4)));
    const std::uint32_t expected_percent[] = {25, 50, 75, 100};
    for (std::uint64_t i = 0; i < 4; ++i) {
        // The same position is drawn four times, yet progress goes up each time: calls are
        // counted, not covered area.
        const auto progress = registry.append_tile("session", {0, 0, 2, 2}, solid_tile(2, 2, {1, 1, 1, 255}));
        ASSERT_TRUE(progress.has_value());
        EXPECT_EQ(progress->session_id, "session");
        EXPECT_EQ(progress->tiles_done, i + 1);
        EXPECT_EQ(progress->total_tiles, 4u);
        EXPECT_EQ(progress->percent, expected_percent[i]);
        EXPECT_EQ(progress->stage, i < 3 ? "Rendering tile " + std::to_string(i + 1) + " of 4" : "Encoding image...");
    }
    // Extra tiles keep counting; the percentage stays at 100.
    const auto extra = registry.append_tile("session", {0, 0, 1, 1}, solid_tile(1, 1, {}));
    EXPECT_EQ(extra->tiles_done, 5u);
    EXPECT_EQ(extra->percent, 100u);

    // A total of 0 is treated as 1, so the first tile already reaches 100 percent.
    ASSERT_TRUE(registry.start(request("png", std::nullopt, 0)));
    const auto first = registry.append_tile("session", {0, 0, 1, 1}, solid_tile(1, 1, {}));
    EXPECT_EQ(first->total_tiles, 1u);
    EXPECT_EQ(first->percent, 100u);
    EXPECT_EQ(first->stage, "Encoding image...");

    ASSERT_TRUE(registry.start(request("png", std::nullopt, 3)));
    // Rounded to the nearest whole number: 1 of 3 is 33.3 and gives 33, 2 of 3 is 66.7 and gives
    // 67.
    EXPECT_EQ(registry.append_tile("session", {0, 0, 1, 1}, solid_tile(1, 1, {}))->percent, 33u);
    EXPECT_EQ(registry.append_tile("session", {0, 0, 1, 1}, solid_tile(1, 1, {}))->percent, 67u);
}

TEST_F(ExportSessionTest, AFailingTileLeavesTheSessionUnchanged) {
    ASSERT_TRUE(registry.start(request("png", std::nullopt, 2)));
    std::vector<std::uint8_t> short_tile = solid_tile(2, 2, {9, 9, 9, 255});
    // Two by two pixels need 16 bytes; one is removed to leave 15.
    short_tile.pop_back();
    const auto failed = registry.append_tile("session", {0, 0, 2, 2}, short_tile);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().display(), "Export error: Invalid tile buffer size: got 15, expected 16");

    // A declared size beyond 64 bits is named in full rather than wrapped.
    const auto huge = registry.append_tile("session", {0, 0, 0xFFFFFFFFu, 0xFFFFFFFFu}, short_tile);
    EXPECT_EQ(huge.error().message(), "Invalid tile buffer size: got 15, expected 73786976260478468100");

    const auto next = registry.append_tile("session", {0, 0, 1, 1}, solid_tile(1, 1, {}));
    // Neither failed call was counted, so this tile is the first.
    EXPECT_EQ(next->tiles_done, 1u);
    // The good tile covers only (0, 0). A value of 9 at (0, 1) would mean the short tile had been
    // partly drawn before it was refused.
    EXPECT_EQ(pixel_at(finalized_canvas(), 0, 1), (Rgba{0, 0, 0, 0}));
}

TEST_F(ExportSessionTest, SessionsEndOnFinaliseOrCancelAndAreReplacedById) {
    ASSERT_TRUE(registry.start(request("png", std::nullopt, 1)));
    // The side of 2 tells the two sessions apart: a finished width of 4 would mean the first one
    // was still in place.
    ASSERT_TRUE(registry.start(request("png", "#00ff00ff", 1, 2)));  // replaces the first
    const auto finished = registry.finalize("session");
    ASSERT_TRUE(finished.has_value());
    EXPECT_EQ(finished->width, 2u);
    EXPECT_EQ(finished->file_path, (folder / "out.png").string());
    EXPECT_EQ(finished->bytes_written, std::filesystem::file_size(folder / "out.png"));
    EXPECT_EQ(finished->format, ExportFormat::Png);

    const auto again = registry.finalize("session");
    ASSERT_FALSE(again.has_value());
    EXPECT_EQ(again.error().display(), "Export error: Export session not found: session");
    // An ended session refuses tiles with the same message as finalising.
    EXPECT_EQ(registry.append_tile("session", {0, 0, 1, 1}, solid_tile(1, 1, {})).error().message(),
              "Export session not found: session");

    ASSERT_TRUE(registry.start(request("png", std::nullopt, 1)));
    registry.cancel("session");
    // Cancelling an id that was never started is accepted silently.
    registry.cancel("never-started");
    EXPECT_EQ(registry.finalize("session").error().message(), "Export session not found: session");
}

TEST_F(ExportSessionTest, TilesFromManyThreadsAreAllCounted) {
    // Eight threads with 100 tiles each make the 800 announced. Each thread draws in its own
    // 8-pixel column strip of the 64-pixel canvas, but all share one session and its counter.
    ASSERT_TRUE(registry.start(request("png", "#000000ff", 800, 64)));
    std::vector<std::thread> workers;
    for (std::uint32_t worker = 0; worker < 8; ++worker) {
        // The worker number is captured by value, because the loop variable changes while the
        // threads run.
        workers.emplace_back([&, worker] {
            const auto tile = solid_tile(8, 8, {static_cast<std::uint8_t>(worker * 30), 0, 0, 128});
            for (int i = 0; i < 100; ++i) ASSERT_TRUE(registry.append_tile("session", {worker * 8, 0, 8, 8}, tile));
        });
    }
    for (auto& worker : workers) worker.join();
    // An empty tile needs zero bytes and draws nothing but still counts, so it reads the counter:
    // 800 + 1 = 801. A lost update would give a smaller number.
    const auto last = registry.append_tile("session", {0, 0, 0, 0}, {});
    EXPECT_EQ(last->tiles_done, 801u);
    EXPECT_EQ(last->percent, 100u);
}

TEST_F(ExportSessionTest, StartRefusesBadDimensionsAndFormatsWithoutOpening) {
    auto too_big = request("png", std::nullopt, 1);
    // One above the largest side allowed.
    too_big.width = 16385;
    EXPECT_EQ(registry.start(too_big).error().message(),
              "Dimension exceeds limit: 16385x4 (maximum allowed side is 16384px)");
    EXPECT_EQ(registry.start(request("tiff", std::nullopt, 1)).error().message(), "Unsupported export format: tiff");
    // Neither refused start left a session behind under this id.
    EXPECT_EQ(registry.finalize("session").error().message(), "Export session not found: session");
}

TEST_F(ExportSessionTest, FinalisingWithMissingTilesKeepsTheBackgroundInAJpeg) {
    // "jpg" is accepted as a name for JPEG. No tile is ever appended, so the whole picture must be
    // the red background.
    auto jpeg = request("jpg", "#ff0000", 1, 16);
    jpeg.target_path = folder / "out.jpg";
    ASSERT_TRUE(registry.start(jpeg));
    const auto result = registry.finalize("session");
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->format, ExportFormat::Jpeg);
    const RgbaImage decoded = test::decode_jpeg(test::read_file(folder / "out.jpg"));
    const Rgba corner = pixel_at(decoded, 15, 15);
    // A tolerance of 3 allows for JPEG's lossy colours.
    EXPECT_NEAR(corner.r, 255, 3);
    EXPECT_NEAR(corner.g, 0, 3);
    EXPECT_NEAR(corner.b, 0, 3);
}

TEST_F(ExportSessionTest, SingleShotChecksItsPayloadAndWritesItUnfilled) {
    const RgbaImage image = make_image(3, 2, [](std::uint32_t x, std::uint32_t y) {
        // The first column is transparent but keeps a colour of its own, such as (0, 100, 5) in
        // row 1, so a fill with the white background given below would change it.
        return Rgba{static_cast<std::uint8_t>(x * 80), static_cast<std::uint8_t>(y * 100), 5,
                    static_cast<std::uint8_t>(x == 0 ? 0 : 255)};
    });
    // The space after the comma and the final newline must be trimmed before decoding.
    const std::string payload = "data:application/octet-stream;base64, " + encode_base64(image.pixels) + "\n";
    const auto written = single_shot_export(3, 2, "PNG", std::nullopt, "#ffffff", folder / "one.png", payload);
    ASSERT_TRUE(written.has_value()) << written.error().display();
    EXPECT_EQ(test::decode_png(test::read_file(folder / "one.png")).pixels, image.pixels);

    // Declared as 3 by 3, which needs 3 * 3 * 4 = 36 bytes, while the 3 by 2 image has 24.
    const auto mismatch = single_shot_export(3, 3, "png", std::nullopt, std::nullopt, folder / "two.png",
                                             encode_base64(image.pixels));
    EXPECT_EQ(mismatch.error().message(), "Payload size mismatch: expected 36 bytes, received 24");
    const auto bad_base64 =
        single_shot_export(3, 2, "png", std::nullopt, std::nullopt, folder / "two.png", "AAA");
    EXPECT_TRUE(bad_base64.error().message().starts_with("Base64 decode error: "));
    // Dimensions are judged before the payload is decoded.
    EXPECT_EQ(single_shot_export(0, 2, "png", std::nullopt, std::nullopt, folder / "two.png", "AAA")
                  .error()
                  .message(),
              "Width and height must be greater than zero");
    // None of the three refused exports above created its target.
    EXPECT_FALSE(std::filesystem::exists(folder / "two.png"));
}

}  // namespace
}  // namespace korvo::image_export
