/*
 * Checks how font names are gathered, both from fontconfig and from a plain scan of font folders.
 * The scan runs on a small tree built by the fixture, the fallback folder list is computed from a
 * given home path, and the last test queries the fontconfig setup of the machine it runs on.
 */
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/font_list.hpp"
#include "temp_folder.hpp"

namespace korvo::platform {
namespace {

namespace fs = std::filesystem;

class FontFolderScan : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root_ / "first" / "Supplemental");
        fs::create_directories(root_ / "second");
    }
    // The content is a single "x", so names found by the scan can come from the path alone and not
    // from font data.
    void touch(const fs::path& file) { std::ofstream(root_ / file) << "x"; }

    test::TempFolder root_{"fonts"};
};

// A name is the entry's stem with '-' and '_' turned into spaces, whatever the extension:
// "fonts.dir" gives "fonts". Three Open_Sans-Bold files across two folders merge into one name.
// Just the last extension is dropped, so "zilla_slab.tar.gz" becomes "zilla slab.tar".
TEST_F(FontFolderScan, DerivesOneNamePerStemFromFilesAndFolders) {
    for (const char* name : {"first/Open_Sans-Bold.ttf", "first/Open_Sans-Bold.otf", "first/fonts.dir",
                             "second/Arial-Bold.ttf", "second/Open_Sans-Bold.woff2", "second/\xFF\xFE.ttf",
                             "second/zilla_slab.tar.gz"}) {
        touch(name);
    }
    auto names = scan_font_folders({root_ / "first", root_ / "missing", root_ / "second"});
    // Byte order: capitals first; the non-UTF-8 name and the unreadable folder drop out.
    const std::vector<std::string> expected{"Arial Bold", "Open Sans Bold", "Supplemental", "fonts",
                                            "zilla slab.tar"};
    EXPECT_EQ(names, expected);
}

TEST(FallbackFontFolders, HomeFoldersFollowTheSystemOnesAndNeedHome) {
    const std::vector<fs::path> with_home{"/usr/share/fonts", "/usr/local/share/fonts", "/home/ada/.local/share/fonts",
                                          "/home/ada/.fonts"};
    EXPECT_EQ(fallback_font_folders("/home/ada"), with_home);
    const std::vector<fs::path> without_home{"/usr/share/fonts", "/usr/local/share/fonts"};
    EXPECT_EQ(fallback_font_folders(nullptr), without_home);
}

TEST(ListSystemFonts, FontconfigListIsSortedAndUnique) {
    auto families = fontconfig_families();
    // Debian's fontconfig always comes with at least one font package.
    ASSERT_FALSE(families.empty());
    EXPECT_TRUE(std::ranges::is_sorted(families));
    // Looking at neighbours finds all duplicates only because the list was just shown to be
    // sorted.
    EXPECT_EQ(std::ranges::adjacent_find(families), families.end());
    EXPECT_EQ(std::ranges::count(families, std::string()), 0);
    // When fontconfig returns families, the public list is exactly that list, with no scanned
    // names mixed in.
    EXPECT_EQ(list_font_families(), families);
}

}  // namespace
}  // namespace korvo::platform
