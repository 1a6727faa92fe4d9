/*
 * Runs the store and import commands against a fake application rooted in a temporary home, then
 * compares the JSON replies, the error texts and the files left on disk. The helpers bind the
 * arguments to a command and run the bound call, which answers either a record or an AppError.
 * Both commands write into one assets folder below the data folder, so the tests look there for a
 * digest-named file or for its absence. Import sources are written into the user folders of the
 * same home.
 */
#include <gtest/gtest.h>

#include "commands/asset_commands.hpp"
#include "common/base64.hpp"
#include "common/sha256.hpp"
#include "app_error_printer.hpp"
#include "fake_app_handle.hpp"
#include "file_bytes.hpp"
#include "image_fixtures.hpp"
#include "temp_folder.hpp"

namespace korvo::commands {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

class AssetCommands : public testing::Test {
protected:
    // The application over the temporary home: a data folder and the four standard user folders.
    AssetCommands() {
        app.cache_dir = home / "cache";
        app.user_folders = test::create_standard_user_folders(home.path());
    }

    // Only computes the path. The fixture never creates this folder, so its absence after a
    // refusal proves that nothing was stored.
    fs::path assets() const { return home / "data" / "assets"; }
    // Arguments that do not bind are a mistake in the test itself, so they throw instead of coming
    // back as a Reply that could pass for a refusal by the command.
    Reply call(const Command& command, const nlohmann::json& args) {
        auto bound = command.bind(args);
        if (!bound) throw std::runtime_error(bound.error());
        return (*bound)(app);
    }
    Reply store(const std::string& base64) { return call(store_asset_bytes_command(), {{"base64Data", base64}}); }
    Reply import(const std::string& path) { return call(import_asset_from_path_command(), {{"sourcePath", path}}); }

    // Must stay declared before app, whose initializer reads it. Members are destroyed in reverse
    // order, so the folder also outlives the handle that points into it.
    test::TempFolder home{"assets"};
    test::FakeAppHandle app{home / "data"};
    Bytes png = test::png_image(6, 4);
};

TEST_F(AssetCommands, DataUrlAndBareBase64GiveTheSameRecord) {
    const std::string base64 = encode_base64(png);
    const Reply bare = store(base64);
    ASSERT_TRUE(bare) << bare.error().display();
    const Reply data_url = store("data:image/png;base64," + base64);
    ASSERT_TRUE(data_url) << data_url.error().display();
    EXPECT_EQ(*data_url, *bare);

    // The digest is computed here from the source bytes, not taken from the reply, and has to turn
    // up both as the id and as the file name.
    const std::string digest = compute_sha256(png);
    const Json expected = {{"asset_id", digest},
                           {"mime_type", "image/png"},
                           {"byte_size", png.size()},
                           {"width", 6},
                           {"height", 4},
                           {"file_path", (assets() / (digest + ".png")).string()}};
    EXPECT_EQ(bare->dump(), expected.dump());  // keys in record order
    EXPECT_EQ(test::read_file(assets() / (digest + ".png")), png);
}

TEST_F(AssetCommands, WhiteSpaceAroundTheBase64IsTrimmed) {
    // White space sits in three places: before the data URL, between the comma and the payload,
    // and after the payload.
    const Reply stored = store("\n\t data:image/png;base64, " + encode_base64(png) + " \r\n");
    ASSERT_TRUE(stored) << stored.error().display();
    EXPECT_EQ((*stored)["byte_size"], png.size());
}

TEST_F(AssetCommands, MalformedBase64IsRefused) {
    Bytes needs_padding = png;
    // Base64 text ends in "=" only when the byte count is not a multiple of 3. One more byte on a
    // multiple of 3 leaves a remainder of 1, which encodes with "==".
    if (needs_padding.size() % 3 == 0) needs_padding.push_back(0);  // a trailing byte after IEND is harmless
    const std::string padded = encode_base64(needs_padding);
    ASSERT_TRUE(padded.ends_with("="));
    ASSERT_TRUE(store(padded)) << "the padded text is valid";
    std::string unpadded = padded;
    while (unpadded.ends_with("=")) unpadded.pop_back();

    // Three different faults: the padding is missing, a comma stands without a data URL prefix
    // before it, and a blank sits inside the text, where trimming the ends does not reach.
    for (const std::string& text : {unpadded, "," + encode_base64(png), std::string("iVBO Rw0K")}) {
        const Reply stored = store(text);
        ASSERT_FALSE(stored) << text;
        EXPECT_EQ(stored.error().kind(), AppError::Kind::AssetValidation);
        EXPECT_TRUE(stored.error().message().starts_with("Invalid base64 encoding: ")) << stored.error().message();
    }
}

TEST_F(AssetCommands, ABase64RefusalCarriesTheDecodersReason) {
    // The letters i, V, B and O take offsets 0 to 3, so the blank is at offset 4, and 32 is its
    // ASCII code.
    const Reply stored = store("iVBO Rw0");
    ASSERT_FALSE(stored);
    EXPECT_EQ(stored.error().display(), "Asset validation error: Invalid base64 encoding: Invalid symbol 32, offset 4.");
}

TEST_F(AssetCommands, AJpegCutBeforeItsSizeIsNotStored) {
    const Reply stored = store(encode_base64(test::jpeg_cut_before_frame_header()));
    ASSERT_FALSE(stored);
    EXPECT_TRUE(stored.error().display().starts_with(
        "Asset validation error: Decompression dimension inspection failed: "))
        << stored.error().display();
    // fs::is_empty throws for a missing path, so this passes only if the folder already exists and
    // holds no file.
    EXPECT_TRUE(fs::is_empty(assets()));
}

TEST_F(AssetCommands, UnresolvableDataFolderIsAStorageError) {
    // The payload is a valid PNG, so the unresolved folder is the only reason left for a refusal.
    app.data_dir = std::unexpected("no home folder");
    const Reply stored = store(encode_base64(png));
    ASSERT_FALSE(stored);
    EXPECT_EQ(stored.error().display(), "Storage error: Failed to resolve app data dir: no home folder");
}

TEST_F(AssetCommands, ImportStoresACopyOfAFileInDownloads) {
    const fs::path source = home.path() / "Downloads" / "photo.png";
    test::write_file(source, png);

    const Reply imported = import(source.string());
    ASSERT_TRUE(imported) << imported.error().display();
    const fs::path stored_path = (*imported)["file_path"].get<std::string>();
    EXPECT_EQ(stored_path, assets() / (compute_sha256(png) + ".png"));
    EXPECT_EQ(test::read_file(stored_path), png);
    // Import copies and does not move: the user's own file has to stay where it was.
    EXPECT_TRUE(fs::exists(source));
}

TEST_F(AssetCommands, ImportPassesOnTheValidatorsAndReadersErrors) {
    // The file lies in the home folder itself, one level above the permitted folders, and holds a
    // valid PNG, so only its location can be at fault.
    const fs::path outside = home.path() / "elsewhere.png";
    test::write_file(outside, png);
    EXPECT_EQ(import(outside.string()).error().display(),
              "Security violation: Imported file must be located within Pictures, Downloads, Desktop, or Documents");

    EXPECT_EQ(import((home.path() / "Downloads" / "missing.png").string()).error().display(),
              "Asset validation error: Source file does not exist");

    // A folder inside a permitted folder is admitted, then cannot be read as a file.
    fs::create_directory(home.path() / "Pictures" / "album");
    // The text after the prefix is the Linux wording of EISDIR, whose number is 21.
    EXPECT_EQ(import((home.path() / "Pictures" / "album").string()).error().display(),
              "Filesystem I/O error: Is a directory (os error 21)");
}

TEST_F(AssetCommands, ImportRefusesAPathHoldingANulByteInsteadOfCuttingIt) {
    const fs::path pictures = home.path() / "Pictures";
    test::write_file(pictures / "a.png", png);
    // Cut at the NUL this would be Pictures/a.png; read whole it climbs out of Pictures.
    const std::string path = (pictures / "a.png").string() + std::string(1, '\0') + "/../../x";
    // Read whole, the first ".." cancels the component holding the NUL and the second leaves
    // Pictures, so the path ends at x in the home folder.
    const Reply imported = import(path);
    ASSERT_FALSE(imported);
    EXPECT_EQ(imported.error().display(), "Security violation: Paths containing NUL bytes are prohibited");
    EXPECT_FALSE(fs::exists(assets()));
}

TEST_F(AssetCommands, ImportRefusesAnOversizedFileBeforeStoringAnything) {
    const fs::path huge = home.path() / "Documents" / "huge.png";
    test::write_file(huge, png);
    // The extra 5 bytes show that the message rounds down to whole units of 1024 * 1024 bytes: 40
    // MiB and 5 bytes is reported as 40MB. The PNG header stays intact, so size is the only fault.
    fs::resize_file(huge, 40ull * 1024 * 1024 + 5);  // sparse: costs no disk space

    EXPECT_EQ(import(huge.string()).error().display(),
              "Asset validation error: Asset byte size (40MB) exceeds 25MB limit");
    EXPECT_FALSE(fs::exists(assets()));
}

}  // namespace
}  // namespace korvo::commands
