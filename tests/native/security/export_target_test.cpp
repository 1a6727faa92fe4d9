/*
 * Checks the rules that decide whether an export may be written to a given path, and which path
 * comes back when it may. One fixture supplies a fake home folder; plain tests cover accepted
 * targets, and a table of refusals runs through a parameterised fixture built on the first. Each
 * refusal row expects one exact message, so the table also fixes which rule is reported when a
 * path breaks several.
 */
#include <gtest/gtest.h>

#include "path_fixture.hpp"
#include "security/export_target.hpp"

namespace korvo::security {
namespace {

namespace fs = std::filesystem;

class ExportTarget : public testing::Test {
protected:
    Result<fs::path> validate(const std::string& target) { return validate_export_target(target, kExportExtensions); }
    std::string at(const std::string& relative) const { return (home / relative).string(); }

    test::FakeHome home;
};

TEST_F(ExportTarget, AdmitsFilesInExistingFolders) {
    // The extension is matched without regard to case, but the returned path keeps the caller's
    // spelling. The file does not exist yet; just its folder has to.
    EXPECT_EQ(validate(at("Elsewhere/out.PNG")), home / "Elsewhere/out.PNG");
    EXPECT_EQ(validate(at("Elsewhere/./out.jpeg")), home / "Elsewhere/out.jpeg");
    const fs::path existing = home.file("Elsewhere/old.webp");
    EXPECT_EQ(validate(existing.string()), existing);  // overwritten by the export
}

// The folder part is resolved, so the caller receives the real location and not the route through
// the link. A link as the final component is treated differently and refused, as the table below
// shows.
TEST_F(ExportTarget, ALinkedFolderYieldsThePathInsideItsRealTarget) {
    fs::create_directory_symlink(home / "Documents", home / "Elsewhere/docs-link");
    EXPECT_EQ(validate(at("Elsewhere/docs-link/out.png")), home / "Documents/out.png");
}

struct RefusalCase {
    // Becomes the suffix of the generated test name, so it must be unique in the table and limited
    // to letters, digits and underscores.
    const char* name;
    std::string target;  // "@" stands for the fixture's home folder
    std::string message;
};

// Inherits the home folder from ExportTarget, while WithParamInterface adds GetParam without
// bringing in a second Test base.
class ExportTargetRefusals : public ExportTarget, public testing::WithParamInterface<RefusalCase> {};

TEST_P(ExportTargetRefusals, ReportsTheFirstBrokenRule) {
    // GoogleTest builds a new fixture for each row, so these entries are made anew each time,
    // including for rows that do not use them.
    home.file("Elsewhere/existing.gif");
    fs::create_directory(home / "Elsewhere/folder.png");
    fs::create_symlink(home / "Elsewhere/existing.gif", home / "Elsewhere/link.png");
    fs::create_symlink(home / "Elsewhere/nothing-here", home / "Elsewhere/dangling.png");

    std::string target = GetParam().target;
    // The home path is known only at run time, so the table cannot hold it. Dropping the "@"
    // leaves the slash in place: "@/Elsewhere/out" becomes the root followed by "/Elsewhere/out".
    if (target.starts_with("@")) target = home.root().string() + target.substr(1);
    // "js" is offered as allowed: dangerous extensions are refused before the caller's list is read.
    std::vector<std::string_view> allowed(kExportExtensions.begin(), kExportExtensions.end());
    allowed.push_back("js");
    EXPECT_EQ(validate_export_target(target, allowed).error(), AppError::security(GetParam().message));
}

// Messages quote the extension in lower case, so "run.JS" is reported as '.js'. A name such as
// ".png" is all stem and has an empty extension, and one that is not valid UTF-8 is reported as
// empty too. The dangling link shows that a link is refused for being a link, even when its target
// does not exist.
INSTANTIATE_TEST_SUITE_P(
    Rules, ExportTargetRefusals,
    testing::Values(
        RefusalCase{"unc_forward", "//server/share/out.png", "UNC network and device namespace paths are prohibited"},
        RefusalCase{"unc_backward", "\\\\server\\share\\out.png",
                    "UNC network and device namespace paths are prohibited"},
        RefusalCase{"device_namespace", "\\??\\C:\\out.png", "UNC network and device namespace paths are prohibited"},
        RefusalCase{"relative", "out.png", "Absolute path without '..' required"},
        RefusalCase{"home_shorthand", "~/out.png", "Absolute path without '..' required"},
        RefusalCase{"parent_component", "@/Elsewhere/../out.png", "Absolute path without '..' required"},
        RefusalCase{"dangerous_capitalised", "@/Elsewhere/run.JS", "Extension '.js' is dangerous and strictly prohibited"},
        RefusalCase{"dangerous_exe", "@/Elsewhere/setup.exe", "Extension '.exe' is dangerous and strictly prohibited"},
        RefusalCase{"not_allowed", "@/Elsewhere/notes.txt", "Extension '.txt' is not allowed"},
        RefusalCase{"no_extension", "@/Elsewhere/out", "Extension '.' is not allowed"},
        RefusalCase{"dot_file", "@/Elsewhere/.png", "Extension '.' is not allowed"},
        RefusalCase{"extension_not_utf8", "@/Elsewhere/out.\xFF", "Extension '.' is not allowed"},
        RefusalCase{"missing_folder", "@/NoSuchFolder/out.png", "Parent dir must exist"},
        RefusalCase{"existing_folder", "@/Elsewhere/folder.png", "Target must be a regular file path"},
        RefusalCase{"link_to_a_file", "@/Elsewhere/link.png", "Target must be a regular file path"},
        RefusalCase{"dangling_link", "@/Elsewhere/dangling.png", "Target must be a regular file path"}),
    [](const auto& info) { return std::string(info.param.name); });

// A refusal must leave the disk untouched: not even the first absent level, New, may appear.
TEST_F(ExportTarget, NeverCreatesTheMissingFolder) {
    ASSERT_FALSE(validate(at("New/Deeper/out.png")));
    EXPECT_FALSE(fs::exists(home / "New"));
}

}  // namespace
}  // namespace korvo::security
