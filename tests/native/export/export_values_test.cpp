/*
 * Pins down the value rules for export settings: which sizes are accepted, how format names are
 * read, the defaults for background alpha and quality, and how hex colours are parsed. The tests
 * share no state, and the larger ones walk a table, so a new rule usually needs just another row.
 * Error texts are compared in full, so rewording a message breaks a test here.
 */
#include <gtest/gtest.h>

#include "export/dimensions.hpp"
#include "export/export_format.hpp"
#include "export/hex_color.hpp"

namespace korvo::image_export {
namespace {

// Two limits apply: 16384 per side and 67108864 pixels in total. 8192x8192 and 16384x4096 both
// land exactly on the total and pass, while 8193x8193 keeps each side within bounds but comes to
// 67125249 pixels.
TEST(ExportDimensions, AcceptsUpToTheLimitsAndNamesEachFailure) {
    struct Case {
        std::uint32_t width, height;
        const char* error;  // nullptr: accepted
    };
    const Case cases[] = {
        {1, 1, nullptr},
        {8192, 8192, nullptr},
        {16384, 4096, nullptr},
        {0, 10, "Width and height must be greater than zero"},
        {10, 0, "Width and height must be greater than zero"},
        {16385, 1, "Dimension exceeds limit: 16385x1 (maximum allowed side is 16384px)"},
        {1, 16385, "Dimension exceeds limit: 1x16385 (maximum allowed side is 16384px)"},
        {8193, 8193, "Total pixels exceed limit: 67125249px (maximum allowed is 67108864px)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto result = validate_dimensions(c.width, c.height);
        if (c.error == nullptr) {
            ASSERT_TRUE(result.has_value());
            // On success the result is the pixel count, not just a flag.
            EXPECT_EQ(*result, std::uint64_t{c.width} * c.height);
        } else {
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(result.error(), AppError::export_error(c.error));
        }
    }
}

TEST(ExportFormatParsing, IgnoresCaseAndNamesTheRejectedTextAsSent) {
    EXPECT_EQ(parse_export_format("png"), ExportFormat::Png);
    EXPECT_EQ(parse_export_format("JPG"), ExportFormat::Jpeg);
    EXPECT_EQ(parse_export_format("Jpeg"), ExportFormat::Jpeg);
    EXPECT_EQ(parse_export_format("WebP"), ExportFormat::WebP);
    EXPECT_EQ(parse_export_format("GIF"), ExportFormat::Gif);
    // " png" shows that the text is not trimmed before matching, and the empty string is refused
    // like an unknown format.
    for (const char* text : {"TIFF", "", " png", "svg"}) {
        const auto result = parse_export_format(text);
        ASSERT_FALSE(result.has_value()) << text;
        EXPECT_EQ(result.error().display(), std::string("Export error: Unsupported export format: ") + text);
    }
    // Two spellings are read as Jpeg, but just one is written back.
    EXPECT_EQ(export_format_text(ExportFormat::Jpeg), "jpg");
}

TEST(ExportFormatDefaults, JpegBackgroundIsOpaqueAndQualityIsClamped) {
    EXPECT_EQ(default_background_alpha(ExportFormat::Jpeg), 255);
    EXPECT_EQ(default_background_alpha(ExportFormat::Png), 0);
    EXPECT_EQ(default_background_alpha(ExportFormat::Gif), 0);
    // An absent quality becomes 90, whereas an explicit 0 counts as a value and is raised to 1.
    EXPECT_EQ(clamp_export_quality(std::nullopt), 90);
    EXPECT_EQ(clamp_export_quality(0), 1);
    EXPECT_EQ(clamp_export_quality(55), 55);
    EXPECT_EQ(clamp_export_quality(101), 100);
    EXPECT_EQ(clamp_export_quality(255), 100);
}

// A bad pair costs just its own channel: "#zz0000" takes red 0x0f from the default colour and
// keeps green and blue at 0. Text with too few digits, such as "#12345", yields the whole default
// colour with the caller's alpha. Repeated leading '#' characters are dropped, and a sign inside a
// pair, as in "+1", makes that pair invalid.
TEST(HexColourParsing, ReadsPairsAndFallsBackPerChannel) {
    struct Case {
        std::optional<std::string_view> text;
        std::uint8_t default_alpha;
        Rgba expected;
    };
    const Case cases[] = {
        {std::nullopt, 255, {0x0f, 0x11, 0x17, 255}},
        {"#ff000080", 0, {0xff, 0, 0, 0x80}},
        {"#ff0000", 0, {0xff, 0, 0, 0}},
        {"#ff0000", 255, {0xff, 0, 0, 255}},
        {"##12345678", 0, {0x12, 0x34, 0x56, 0x78}},
        {"AbCdEf", 7, {0xab, 0xcd, 0xef, 7}},
        {"#12345", 9, {0x0f, 0x11, 0x17, 9}},
        {"", 0, {0x0f, 0x11, 0x17, 0}},
        {"#zz0000", 255, {0x0f, 0, 0, 255}},
        {"#112233zz", 200, {0x11, 0x22, 0x33, 200}},
        // Six bytes of which the first four are two 2-byte characters: those pairs fall back.
        {"\xc3\xa9\xc3\xa9" "40", 255, {0x0f, 0x11, 0x40, 255}},
        {"#+1+2+3", 0, {0x0f, 0x11, 0x17, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.value_or("(absent)")));
        EXPECT_EQ(parse_hex_color(c.text, c.default_alpha), c.expected);
    }
}

}  // namespace
}  // namespace korvo::image_export
