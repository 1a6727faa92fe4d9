/*
 * Exercises the ways export bytes reach the disk: encoding to a temporary name that ends up as the
 * target, direct writing that refuses symbolic links, and the buffered writer. Each test that
 * writes ordinary files works in its own TempFolder and checks the result by reading the file
 * back. Besides the returned value, the tests check what is left behind, such as stray files,
 * created folders or a changed link target.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "decoded_image.hpp"
#include "export/buffered_file_writer.hpp"
#include "export/encode_and_save.hpp"
#include "export_test_support.hpp"

namespace korvo::image_export {
namespace {

// The stream is a temporary, so it is flushed and closed when the statement ends and callers can
// use the file at once.
void write_text(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Directory iteration has no specified order, so the names are sorted to make comparison with a
// fixed list possible.
std::vector<std::string> names_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::ranges::sort(names);
    return names;
}

TEST(EncodeAndSave, ReplacesTheTargetWithACompleteFileAndLeavesNoTemporary) {
    test::TempFolder folder;
    write_text(folder / "out.png", "previous export");
    const RgbaImage image = test::make_image(5, 4, [](std::uint32_t x, std::uint32_t y) {
        // The largest values are 4 * 50 = 200 and 3 * 60 = 180, so the casts lose nothing. Red
        // varies with x and green with y, which makes swapped rows or columns show up in the pixel
        // comparison.
        return Rgba{static_cast<std::uint8_t>(x * 50), static_cast<std::uint8_t>(y * 60), 1, 255};
    });
    const auto result = encode_and_save_buffer(image, ExportFormat::Png, 90, {}, folder / "out.png");
    ASSERT_TRUE(result.has_value()) << result.error().display();
    EXPECT_TRUE(result->success);
    EXPECT_EQ(result->file_path, (folder / "out.png").string());
    EXPECT_EQ(result->bytes_written, std::filesystem::file_size(folder / "out.png"));
    EXPECT_EQ(result->width, 5u);
    EXPECT_EQ(result->height, 4u);
    EXPECT_EQ(test::decode_png(test::read_file(folder / "out.png")).pixels, image.pixels);
    // A listing with just the target proves both that the old file was replaced and that no
    // temporary name remains.
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"out.png"});
}

// The link itself must give way to a regular file. Checking the GIF alone would not be enough,
// because it would also read back correctly through a surviving link, so the link status and the
// old link target are checked as well.
TEST(EncodeAndSave, ReplacesALinkAtTheTargetInsteadOfWritingThroughIt) {
    test::TempFolder folder;
    write_text(folder / "elsewhere.txt", "keep me");
    std::filesystem::create_symlink(folder / "elsewhere.txt", folder / "out.gif");
    const RgbaImage image = test::make_image(2, 2, [](auto, auto) { return Rgba{1, 2, 3, 255}; });
    ASSERT_TRUE(encode_and_save_buffer(image, ExportFormat::Gif, 90, {}, folder / "out.gif"));
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "out.gif"));
    EXPECT_EQ(test::decode_gif(test::read_file(folder / "out.gif")).width, 2u);
    EXPECT_EQ(test::read_file(folder / "elsewhere.txt"), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p', ' ', 'm', 'e'}));
}

TEST(EncodeAndSave, RefusesAMissingParentFolder) {
    test::TempFolder folder;
    const RgbaImage image = test::make_image(1, 1, [](auto, auto) { return Rgba{}; });
    const auto result = encode_and_save_buffer(image, ExportFormat::Png, 90, {}, folder / "gone" / "out.png");
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().display(), "Export error: Parent directory does not exist");
    // The refusal must also have no side effect: the absent parent is not created on the way.
    EXPECT_FALSE(std::filesystem::exists(folder / "gone"));
}

TEST(EncodeAndSave, TemporaryNameSitsBesideTheTarget) {
    // The target's extension gives way to a random version 4 UUID and ".tmp", in the same folder:
    // the 4 opens the third group and one of 8, 9, a or b opens the fourth.
    const std::regex pattern("/photos/out\\.[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\.tmp");
    const auto first = temporary_path_for("/photos/out.png");
    EXPECT_TRUE(std::regex_match(first.string(), pattern)) << first;
    // Two calls for one target must differ, or exports running at the same time would share a
    // temporary file.
    EXPECT_NE(first, temporary_path_for("/photos/out.png"));
}

TEST(WriteFileNoFollow, TruncatesAFileButNeverWritesThroughALink) {
    test::TempFolder folder;
    // The old text is longer than the six new bytes, so a write without truncation would leave its
    // tail behind and fail the comparison.
    write_text(folder / "out.svg", "a much longer previous content");
    const std::vector<std::uint8_t> bytes{'<', 's', 'v', 'g', '/', '>'};
    ASSERT_TRUE(write_file_no_follow(folder / "out.svg", bytes));
    EXPECT_EQ(test::read_file(folder / "out.svg"), bytes);

    write_text(folder / "secret.txt", "keep");
    std::filesystem::create_symlink(folder / "secret.txt", folder / "link.svg");
    const auto refused = write_file_no_follow(folder / "link.svg", bytes);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().kind(), AppError::Kind::Io);
    EXPECT_EQ(test::read_file(folder / "secret.txt"), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'}));
}

TEST(BufferedFileWriter, KeepsOrderAcrossSmallAndLargeWrites) {
    test::TempFolder folder;
    auto writer = BufferedFileWriter::create(folder / "mixed.bin");
    ASSERT_TRUE(writer.has_value());
    std::vector<std::uint8_t> expected;
    for (std::size_t size : {3u, 8190u, 20000u, 1u, 8192u, 5u}) {
        // The fill byte is the low eight bits of the size: 3, 254, 32, 1, 0 and 5 in turn. They
        // all differ, so a large write overtaking earlier buffered bytes would change the file.
        std::vector<std::uint8_t> piece(size, static_cast<std::uint8_t>(size));
        ASSERT_TRUE(writer->write(piece));
        expected.insert(expected.end(), piece.begin(), piece.end());
    }
    ASSERT_TRUE(writer->close());
    EXPECT_EQ(test::read_file(folder / "mixed.bin"), expected);
}

// On Linux, /dev/full opens normally but fails each write with ENOSPC, which gives a full disk
// without filling one. The failure must surface whether the data goes out during write or not
// until close.
TEST(BufferedFileWriter, ReportsAFullDiskInsteadOfSuccess) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    // Small writes only reach the disk when the buffer is flushed on close.
    auto small = BufferedFileWriter::create("/dev/full");
    ASSERT_TRUE(small.has_value());
    EXPECT_TRUE(small->write(std::vector<std::uint8_t>(10, 1)));
    // The earlier write reported success, so a caller that ignored the result of close would take
    // a lost file for a saved one.
    const auto closed = small->close();
    ASSERT_FALSE(closed.has_value());
    EXPECT_EQ(closed.error(), AppError::from_errno(ENOSPC));

    auto large = BufferedFileWriter::create("/dev/full");
    ASSERT_TRUE(large.has_value());
    EXPECT_FALSE(large->write(std::vector<std::uint8_t>(20000, 1)));
    // Five bytes would fit in the buffer, yet the write fails because an earlier error sticks to
    // the writer; close then reports that same error.
    EXPECT_FALSE(large->write(std::vector<std::uint8_t>(5, 1)));
    EXPECT_EQ(large->close().error(), AppError::from_errno(ENOSPC));
}

}  // namespace
}  // namespace korvo::image_export
