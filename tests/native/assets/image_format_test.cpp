/*
 * Checks the format table, the detection of a format from leading bytes, and the reading of width
 * and height from a header. Detection and size reading each run over a table of named cases that
 * mixes encoder output with short handmade byte strings. Refusals that depend on the size limit,
 * on the SVG screening or on a damaged header have tests of their own. The damaged headers pass
 * through detection first, as this shows that the later step is the one that fails.
 */
#include <gtest/gtest.h>

#include "assets/image_format.hpp"
#include "image_fixtures.hpp"

namespace korvo::assets {
namespace {

using test::Bytes;
using test::bytes_of;

// Detection gives this same message for input that is empty, too short or simply unknown, so the
// refused rows need no text of their own.
constexpr const char* kSignatureError = "Invalid or unsupported image file signature (magic bytes check failed)";

TEST(ImageFormatTable, ExtensionsAndMediaTypesFollowTheFormats) {
    ASSERT_EQ(image_format_table().size(), 5u);
    EXPECT_EQ(format_info(ImageFormat::Jpeg).extension, "jpg");
    EXPECT_EQ(format_info(ImageFormat::Jpeg).media_type, "image/jpeg");
    EXPECT_EQ(format_info(ImageFormat::Svg).media_type, "image/svg+xml");
    // Comparing addresses requires the lookup to return the table row itself and not a copy. It
    // also rules out two rows for one format, because the lookup could only return one of them.
    for (const ImageFormatInfo& row : image_format_table()) EXPECT_EQ(&format_info(row.format), &row);
}

// The name becomes part of the generated test name, where GoogleTest accepts only letters, digits
// and underscores, and it has to be unique within the table.
struct DetectionCase {
    const char* name;
    Bytes bytes;
    std::optional<ImageFormat> expected;  // nullopt: refused with the signature message
};

class DetectImageFormat : public testing::TestWithParam<DetectionCase> {};

TEST_P(DetectImageFormat, RecognisesTheLeadingBytes) {
    const auto detected = detect_image_format(GetParam().bytes);
    if (GetParam().expected) {
        ASSERT_TRUE(detected) << detected.error().display();
        EXPECT_EQ(*detected, *GetParam().expected);
    } else {
        // A refusal is compared as a whole error, so the kind has to match as well as the text.
        ASSERT_FALSE(detected);
        EXPECT_EQ(detected.error(), AppError::asset_validation(kSignatureError));
    }
}

// Accepted rows need not be complete images: three bytes are enough for JPEG, and the GIF87a row
// has only dots after its signature. The shortened PNG row has 7 of the 8 signature bytes and must
// be refused.
INSTANTIATE_TEST_SUITE_P(
    Signatures, DetectImageFormat,
    testing::Values(
        DetectionCase{"png", test::png_image(2, 2), ImageFormat::Png},
        DetectionCase{"jpeg", test::jpeg_image(2, 2), ImageFormat::Jpeg},
        DetectionCase{"jpeg_signature_alone", {0xFF, 0xD8, 0xFF}, ImageFormat::Jpeg},
        DetectionCase{"webp", test::webp_image(2, 2), ImageFormat::WebP},
        DetectionCase{"gif87", bytes_of("GIF87a......"), ImageFormat::Gif},
        DetectionCase{"gif89", test::gif_image(2, 2), ImageFormat::Gif},
        DetectionCase{"svg_after_bom_and_blank_lines", bytes_of("\xEF\xBB\xBF\r\n\n\t <svg></svg>"), ImageFormat::Svg},
        DetectionCase{"xml_declaration", bytes_of("<?xml version=\"1.0\"?><svg/>"), ImageFormat::Svg},
        DetectionCase{"two_bytes", {0xFF, 0xD8}, std::nullopt},
        DetectionCase{"three_bytes_not_jpeg", {0x89, 0x50, 0x4E}, std::nullopt},
        DetectionCase{"riff_without_webp", bytes_of("RIFF\x10\0\0\0WAVEfmt "), std::nullopt},
        DetectionCase{"png_signature_cut_short", {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A}, std::nullopt},
        // Detection compares the opening exactly although the screening ignores case.
        DetectionCase{"upper_case_opening", bytes_of("<SVG xmlns=\"http://www.w3.org/2000/svg\"></SVG>"),
                      std::nullopt},
        DetectionCase{"text_before_opening", bytes_of("hello <svg></svg>"), std::nullopt},
        DetectionCase{"empty", {}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// Once the opening is recognised as SVG, the reason given by the screening is passed on and not
// replaced by the general signature message.
TEST(DetectImageFormat, SvgOpeningWithActiveContentReportsTheScreeningError) {
    const auto detected = detect_image_format(bytes_of("<svg><script>alert(1)</script></svg>"));
    ASSERT_FALSE(detected);
    EXPECT_EQ(detected.error().message(), "SVG contains forbidden '<script' element");
}

// The expected size is given as width, then height. Most rows use unequal sides, so swapping the
// two would be noticed.
struct DimensionsCase {
    const char* name;
    ImageFormat format;
    Bytes bytes;
    Dimensions expected;
};

class InspectDimensions : public testing::TestWithParam<DimensionsCase> {};

TEST_P(InspectDimensions, ReadsTheHeaderOfEachFormat) {
    const auto dimensions = inspect_dimensions(GetParam().format, GetParam().bytes);
    ASSERT_TRUE(dimensions) << dimensions.error().display();
    EXPECT_EQ(*dimensions, GetParam().expected);
}

// The limit is inclusive, so 16384 passes on one side and on both. The square case only declares
// its size, as encoding it would need 268,435,456 gray pixels.
INSTANTIATE_TEST_SUITE_P(
    Formats, InspectDimensions,
    testing::Values(DimensionsCase{"png", ImageFormat::Png, test::png_image(37, 5), {37, 5}},
                    DimensionsCase{"jpeg", ImageFormat::Jpeg, test::jpeg_image(33, 17), {33, 17}},
                    DimensionsCase{"webp", ImageFormat::WebP, test::webp_image(21, 40), {21, 40}},
                    DimensionsCase{"gif", ImageFormat::Gif, test::gif_image(12, 9), {12, 9}},
                    DimensionsCase{"png_at_the_width_limit", ImageFormat::Png, test::png_image(16384, 1), {16384, 1}},
                    DimensionsCase{"jpeg_at_both_limits", ImageFormat::Jpeg, test::jpeg_declaring(16384, 16384),
                                   {16384, 16384}},
                    // SVG is never parsed for a size.
                    DimensionsCase{"svg", ImageFormat::Svg, bytes_of("<svg width=\"10\" height=\"10\"/>"), {800, 600}},
                    // The decoders guess from the content, not from the format passed in.
                    DimensionsCase{"content_wins_over_format", ImageFormat::Png, test::jpeg_image(9, 4), {9, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InspectDimensions, RefusesImagesLargerThanTheLimit) {
    // Here only the width is too large, and in the second image only the height, by a single
    // pixel, so each side has to be checked by itself.
    const auto wide = inspect_dimensions(ImageFormat::Jpeg, test::jpeg_image(20000, 10));
    ASSERT_FALSE(wide);
    EXPECT_EQ(wide.error(), AppError::asset_validation("Image dimensions 20000x10 exceed safe maximum (16384px)"));

    const auto tall = inspect_dimensions(ImageFormat::Png, test::png_image(1, 16385));
    ASSERT_FALSE(tall);
    EXPECT_EQ(tall.error().message(), "Image dimensions 1x16385 exceed safe maximum (16384px)");
}

TEST(InspectDimensions, UnreadableHeadersReportTheDecoderFailure) {
    Bytes truncated_png = test::png_image(4, 4);
    // Twelve bytes keep the 8-byte signature and the length field of the first chunk. Detection
    // still succeeds, but the width and height are gone.
    truncated_png.resize(12);
    Bytes corrupt_webp = test::webp_image(4, 4);
    // Sixteen bytes end right after the tag of the first chunk, so the RIFF and WEBP marks remain
    // without the size that follows them.
    corrupt_webp.resize(16);
    // The size of a GIF stands in the screen descriptor directly behind these six bytes.
    const Bytes gif_without_screen = bytes_of("GIF89a");

    for (const Bytes& bytes : {truncated_png, corrupt_webp, gif_without_screen}) {
        const auto format = detect_image_format(bytes);
        // The format must be recognised here, otherwise the case would test the signature check
        // and not the header reading.
        ASSERT_TRUE(format);
        const auto dimensions = inspect_dimensions(*format, bytes);
        ASSERT_FALSE(dimensions);
        EXPECT_EQ(dimensions.error().kind(), AppError::Kind::AssetValidation);
        EXPECT_TRUE(dimensions.error().message().starts_with("Decompression dimension inspection failed: "))
            << dimensions.error().message();
    }
    // Naming PNG as the format does not help, because the content itself matches no known image.
    EXPECT_EQ(inspect_dimensions(ImageFormat::Png, bytes_of("not an image")).error().message(),
              "Decompression dimension inspection failed: the image format could not be determined");
}

}  // namespace
}  // namespace korvo::assets
