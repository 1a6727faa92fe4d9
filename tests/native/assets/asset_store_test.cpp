/*
 * Calls the digest function and store_asset directly, without the command layer, and checks the
 * record, the file name, the reuse of a stored file, the size limit and the clean-up after a
 * failed write. The target folder is not created in advance, so a refused payload can be shown to
 * leave no trace. Oversized inputs are small PNGs with filler behind them, which keeps their
 * header readable. One test changes a limit of the whole process and has to put it back before it
 * asserts anything.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <thread>

#include "assets/asset_store.hpp"
#include "common/sha256.hpp"
#include "image_fixtures.hpp"
#include "app_error_printer.hpp"
#include "file_bytes.hpp"
#include "temp_folder.hpp"

namespace korvo::assets {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

// Lists bare file names, leftover temporary files included. The iteration order is unspecified, so
// callers compare a single entry or just the count, and a missing folder throws.
std::vector<fs::path> entries_of(const fs::path& folder) {
    std::vector<fs::path> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
}

// A valid PNG followed by filler, exactly `size` bytes long: decoders stop at the image end.
Bytes png_of_size(std::size_t size) {
    Bytes bytes = test::png_image(3, 2);
    // The size must not be below that of the encoded image, or resize would cut the image instead
    // of adding filler. The smallest size used here is 64 KiB.
    bytes.resize(size, 0x5A);
    return bytes;
}

TEST(ComputeSha256, MatchesKnownDigests) {
    EXPECT_EQ(compute_sha256({}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(compute_sha256(test::bytes_of("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

class StoreAsset : public testing::Test {
protected:
    test::TempFolder temp{"assets"};
    // Neither of the two levels exists yet, so a successful store has to create the parent as
    // well.
    fs::path folder = temp.path() / "data" / "assets";
};

TEST_F(StoreAsset, WritesTheBytesUnderTheirDigestAndAnswersTheRecord) {
    const Bytes png = test::png_image(7, 3);
    const auto stored = store_asset(folder, png);
    ASSERT_TRUE(stored) << stored.error().display();

    const std::string digest = compute_sha256(png);
    EXPECT_EQ(*stored, (StoredAsset{digest, "image/png", png.size(), 7, 3, folder / (digest + ".png")}));
    EXPECT_EQ(test::read_file(stored->file_path), png);
    EXPECT_EQ(entries_of(folder), std::vector<fs::path>{digest + ".png"});  // no temporary file left
}

TEST_F(StoreAsset, StoringTheSameBytesAgainReusesTheFile) {
    const Bytes jpeg = test::jpeg_image(5, 5);
    const auto first = store_asset(folder, jpeg);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->file_path.extension(), ".jpg");
    // One hour is far more than the resolution of file times, so a second write would visibly move
    // the time forward.
    const auto old_time = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(first->file_path, old_time);

    const auto second = store_asset(folder, jpeg);
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, *first);
    EXPECT_EQ(fs::last_write_time(first->file_path), old_time);
}

TEST_F(StoreAsset, SvgIsRecordedAtItsFixedSize) {
    // The markup asks for 10 by 20, yet the record must say 800 by 600: the attributes are not
    // consulted. The byte order mark and blank lines must not hide the opening tag.
    const Bytes svg = test::bytes_of("\xEF\xBB\xBF\n\n<svg width=\"10\" height=\"20\"></svg>");
    const auto stored = store_asset(folder, svg);
    ASSERT_TRUE(stored) << stored.error().display();
    EXPECT_EQ(stored->mime_type, "image/svg+xml");
    EXPECT_EQ(stored->width, 800u);
    EXPECT_EQ(stored->height, 600u);
    EXPECT_EQ(stored->file_path.extension(), ".svg");
}

TEST_F(StoreAsset, AcceptsExactly25MiBAndRefusesOneByteMore) {
    // 25 * 1024 * 1024 = 26,214,400, and the limit itself is still accepted.
    const auto at_limit = store_asset(folder, png_of_size(26'214'400));
    ASSERT_TRUE(at_limit) << at_limit.error().display();
    EXPECT_EQ(at_limit->byte_size, 26'214'400u);
    EXPECT_EQ(fs::file_size(at_limit->file_path), 26'214'400u);

    const auto over = store_asset(folder, png_of_size(26'214'401));
    ASSERT_FALSE(over);
    // One byte over still divides down to 25, which is why the message names 25MB on both sides.
    EXPECT_EQ(over.error(), AppError::asset_validation("Asset byte size (25MB) exceeds 25MB limit"));
}

TEST_F(StoreAsset, RefusedPayloadsWriteNothing) {
    EXPECT_EQ(store_asset(folder, {}).error(), AppError::asset_validation("Asset byte payload is empty"));
    EXPECT_EQ(store_asset(folder, test::bytes_of("GIF")).error().message(),
              "Invalid or unsupported image file signature (magic bytes check failed)");
    EXPECT_EQ(store_asset(folder, test::jpeg_image(20000, 10)).error().message(),
              "Image dimensions 20000x10 exceed safe maximum (16384px)");
    // The folder is still missing after all three refusals, so the checks on content, signature
    // and size come before any directory is created.
    EXPECT_FALSE(fs::exists(folder));
}

TEST_F(StoreAsset, FailedWriteRemovesTheTemporaryFileAndReportsTheSystemError) {
    const Bytes png = png_of_size(64 * 1024);
    ASSERT_TRUE(fs::create_directories(folder));

    // A file-size limit makes the write fail part-way, after the temporary file exists.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails with EFBIG, number 27, which is the error expected below.
    auto* previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // 4096 bytes is less than the 65,536 of the payload. Only the soft limit is lowered, because
    // an unprivileged process could not raise the hard limit again.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    const auto stored = store_asset(folder, png);
    // Limit and handler are restored before the first assertion, since a failing ASSERT leaves the
    // function at once and later tests would inherit both.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous_handler);

    ASSERT_FALSE(stored);
    EXPECT_EQ(stored.error(), AppError::io("File too large (os error 27)"));
    EXPECT_TRUE(entries_of(folder).empty());

    ASSERT_TRUE(store_asset(folder, png));  // the next store of the same bytes succeeds
}

TEST_F(StoreAsset, ConcurrentStoresOfTheSameBytesNeverInterleave) {
    const Bytes png = png_of_size(4 * 1024 * 1024);
    // Each slot starts as an error, so a store that did not run cannot pass. The vector has its
    // full size before the threads start, and each thread writes only its own element.
    std::vector<Result<StoredAsset>> results(8, std::unexpected(AppError::generic("not run")));
    {
        // The threads are joined when this vector is destroyed at the end of the block, so the
        // results are read only after all stores have finished.
        std::vector<std::jthread> threads;
        for (auto& result : results) threads.emplace_back([&] { result = store_asset(folder, png); });
    }
    for (const auto& result : results) {
        ASSERT_TRUE(result) << result.error().display();
        EXPECT_EQ(*result, *results.front());
    }
    EXPECT_EQ(test::read_file(results.front()->file_path), png);
    EXPECT_EQ(entries_of(folder).size(), 1u);
}

}  // namespace
}  // namespace korvo::assets
