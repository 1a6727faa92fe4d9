/*
 * Checks two path rules against real files in a throw-away home folder: which files may be
 * imported, and which targets stay below a given root. The import tests send a source string
 * through validate_import_path with a list of permitted folders and compare either the resolved
 * path or the exact error. Each test gets a fresh home, so files, links and removed folders do not
 * carry over. Approvals are different: approve_path keeps them outside the fixture, and the first
 * matching import or consume_approved_path uses them up, so the order of calls matters there.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "path_fixture.hpp"
#include "security/approved_paths.hpp"
#include "security/import_path.hpp"

namespace korvo::security {
namespace {

namespace fs = std::filesystem;

const AppError kOutsideFolders =
    AppError::security("Imported file must be located within Pictures, Downloads, Desktop, or Documents");
const AppError kEscapes = AppError::security("Target path escapes the allowed application root directory");

class ImportPath : public testing::Test {
protected:
    Result<fs::path> import(const std::string& source) { return validate_import_path(folders, source); }

    // Must stay above folders: members are built in declaration order, and the initialiser of
    // folders already calls home's operator/.
    test::FakeHome home;
    std::vector<fs::path> folders{home / "Pictures", home / "Downloads", home / "Desktop", home / "Documents"};
};

TEST_F(ImportPath, AdmitsFilesInsideThePermittedFolders) {
    for (const char* relative : {"Pictures/a.png", "Downloads/b.png", "Desktop/deep/er/c.png", "Documents/d.png"}) {
        const fs::path file = home.file(relative);
        EXPECT_EQ(import(file.string()), file) << relative;
    }
}

TEST_F(ImportPath, TrimsWhiteSpaceAndRefusesABlankPath) {
    const fs::path file = home.file("Downloads/photo.png");
    EXPECT_EQ(import(" \t" + file.string() + "\n\u3000"), file);
    // A no-break space counts as white space too, so nothing is left after trimming and the
    // empty-path error comes before any look at the disk.
    EXPECT_EQ(import(" \t \u00A0").error(), AppError::security("Source path cannot be empty"));
}

TEST_F(ImportPath, RefusesMissingFilesAndFilesOutsideTheFolders) {
    EXPECT_EQ(import((home / "Downloads/missing.png").string()).error(),
              AppError::asset_validation("Source file does not exist"));
    EXPECT_EQ(import(home.file("Elsewhere/x.png").string()).error(), kOutsideFolders);
    // A sibling whose name merely begins with a permitted folder's name is outside it.
    EXPECT_EQ(import(home.file("Pictures2/x.png").string()).error(), kOutsideFolders);
}

TEST_F(ImportPath, JudgesLinksByWhereTheyLead) {
    const fs::path outside = home.file("Elsewhere/secret.txt");
    // The link itself sits in Pictures, so a check on the given text would admit it. Only
    // following it to Elsewhere gives the refusal. The reverse link below is admitted, and the
    // caller gets the real download path back, not the shortcut.
    fs::create_symlink(outside, home / "Pictures/innocent.png");
    EXPECT_EQ(import((home / "Pictures/innocent.png").string()).error(), kOutsideFolders);

    const fs::path download = home.file("Downloads/real.png");
    fs::create_symlink(download, home / "Elsewhere/shortcut.png");
    EXPECT_EQ(import((home / "Elsewhere/shortcut.png").string()), download);

    // A path through ".." is resolved first, and admitted by where it ends up.
    EXPECT_EQ(import((home / "Elsewhere/../Downloads/real.png").string()), download);
}

TEST_F(ImportPath, MissingPermittedFoldersDropOut) {
    // The fixture creates Pictures empty, so a plain remove is enough. The folders list still
    // names it, so validation has to skip an entry that no longer exists instead of failing the
    // import from Documents.
    fs::remove(home / "Pictures");
    EXPECT_EQ(import(home.file("Documents/d.png").string()), home / "Documents/d.png");
}

TEST_F(ImportPath, AnApprovedPathIsAdmittedOnce) {
    const fs::path file = home.file("Elsewhere/chosen.png");
    approve_path(file);
    // This import uses up the approval. The identical call after it falls back to the folder rule
    // and is refused, because Elsewhere is not permitted.
    EXPECT_EQ(import(file.string()), file);
    EXPECT_EQ(import(file.string()).error(), kOutsideFolders);
}

TEST(ApprovedPaths, OnlyOneOfManyConcurrentConsumersWins) {
    const fs::path path = "/approved/once.png";
    approve_path(path);
    std::atomic<int> winners = 0;
    {
        // The jthreads join when this vector goes out of scope, so every attempt has finished
        // before winners is read below.
        std::vector<std::jthread> threads;
        // The threads ask with a doubled slash although the approval was given with a single one,
        // so the match cannot rest on the raw text.
        for (int i = 0; i < 8; ++i)
            threads.emplace_back([&] { winners += consume_approved_path("/approved//once.png") ? 1 : 0; });
    }
    EXPECT_EQ(winners, 1);
    EXPECT_FALSE(consume_approved_path(path));
}

class PathUnderRoot : public testing::Test {
protected:
    test::FakeHome home;
    fs::path root = home / "Pictures";
};

TEST_F(PathUnderRoot, ResolvesTargetsInsideTheRoot) {
    const fs::path file = home.file("Pictures/a.png");
    EXPECT_EQ(validate_path_under_root(root, file), file);
    EXPECT_EQ(validate_path_under_root(root, "a.png"), file);  // relative targets start at the root
    // A target that does not exist yet is judged by its folder.
    EXPECT_EQ(validate_path_under_root(root, home / "Pictures/./new.png"), root / "new.png");
    // A root reached through a link is compared by its real location.
    fs::create_directory_symlink(root, home / "PicturesLink");
    EXPECT_EQ(validate_path_under_root(home / "PicturesLink", file), file);
}

TEST_F(PathUnderRoot, RefusesEverythingElse) {
    struct Case {
        fs::path target;
        AppError error;
    };
    // The first four targets are refused for their text: "sub/../a.png" names a file in the root,
    // yet ".." alone rules it out. The next three are refused for their location, whether or not
    // the target or its folder exists. The last one holds both a NUL and "..", and expects the NUL
    // message, so that check has to come first. Its NUL is appended as a one-character string
    // because a C string would end there.
    const Case cases[] = {
        {"//server/share/a.png", AppError::security("UNC network and device namespace paths are prohibited")},
        {"\\\\server\\share\\a.png", AppError::security("UNC network and device namespace paths are prohibited")},
        {"\\??\\C:\\a.png", AppError::security("UNC network and device namespace paths are prohibited")},
        {"sub/../a.png", AppError::security("Path traversal sequences ('..') are strictly prohibited")},
        {home / "Pictures2/a.png", kEscapes},
        {home / "Elsewhere/new.png", kEscapes},
        {"/nowhere/at/all.png", kEscapes},
        // Opened, this would be Pictures/a.png; judged whole, it leaves the root.
        {(home / "Pictures/a.png").string() + std::string(1, '\0') + "/../../x",
         AppError::security("Paths containing NUL bytes are prohibited")},
    };
    home.file("Pictures2/a.png");
    home.file("Pictures/a.png");
    for (const Case& c : cases) EXPECT_EQ(validate_path_under_root(root, c.target).error(), c.error) << c.target;

    // The message carries the system's own error text and number, so a missing root is reported as
    // such and not as an escaping target.
    EXPECT_EQ(validate_path_under_root(home / "NoSuchRoot", "a.png").error(),
              AppError::security("Failed to canonicalize base root: No such file or directory (os error 2)"));
}

}  // namespace
}  // namespace korvo::security
