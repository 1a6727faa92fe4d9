#include <cerrno>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "app_error_printer.hpp"
#include "common/file_io.hpp"
#include "temp_folder.hpp"

namespace korvo::file_io {
namespace {

namespace fs = std::filesystem;
using testing::InjectedFailure;

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FileIo : public ::testing::Test {
protected:
    FileIo() { std::ofstream(target()) << "old"; }

    fs::path target() const { return temp_.path() / "target.json"; }
    fs::path temporary() const { return temp_.path() / "target.json.tmp.1"; }
    Result<void> replace(std::string_view bytes) { return replace_file_durably(temporary(), target(), bytes); }

    test::TempFolder temp_{"file-io"};
};

TEST_F(FileIo, InterruptedWritesAreRetriedUntilEveryByteIsWritten) {
    InjectedFailure interrupted(Step::Write, EINTR, 0, 3);
    const std::string bytes(300000, 'b');
    ASSERT_TRUE(replace(bytes));
    EXPECT_EQ(interrupted.failed(), 3);
    EXPECT_EQ(read_file(target()), bytes);
}

// Whichever step fails before the rename, the target keeps its old content, the temporary file is
// gone and the error carries the system's reason.
TEST_F(FileIo, AFailedStepBeforeTheRenameLeavesTheTargetAndNoTemporaryFile) {
    for (Step step : {Step::Create, Step::Write, Step::SyncFile, Step::Close, Step::Rename}) {
        InjectedFailure failure(step, EIO);
        auto replaced = replace("new");
        ASSERT_FALSE(replaced) << static_cast<int>(step);
        EXPECT_EQ(replaced.error(), AppError::from_errno(EIO));
        EXPECT_EQ(read_file(target()), "old");
        EXPECT_FALSE(fs::exists(temporary())) << static_cast<int>(step);
    }
}

// A file system that cannot sync a folder says EINVAL: the new content is in place and the call
// succeeds. Any other failure of the folder sync is reported.
TEST_F(FileIo, AFolderSyncFailsOnlyForRealErrors) {
    {
        InjectedFailure unsupported(Step::SyncFolder, EINVAL);
        EXPECT_TRUE(replace("first"));
        EXPECT_EQ(unsupported.failed(), 1);
    }
    InjectedFailure broken(Step::SyncFolder, EIO);
    auto replaced = replace("second");
    ASSERT_FALSE(replaced);
    EXPECT_EQ(replaced.error(), AppError::from_errno(EIO));
}

TEST_F(FileIo, InjectedFailuresLetEarlierCallsThroughAndEndWithTheirScope) {
    {
        InjectedFailure second_create(Step::Create, ENOSPC, 1);
        EXPECT_TRUE(replace("one"));
        ASSERT_FALSE(replace("two"));
        EXPECT_TRUE(replace("three"));  // only one call fails
    }
    EXPECT_TRUE(replace("four"));
    EXPECT_EQ(read_file(target()), "four");
}

TEST_F(FileIo, NewFilesAreNeverWrittenThroughALinkAtTheirName) {
    const fs::path elsewhere = temp_.path() / "elsewhere";
    std::ofstream(elsewhere) << "kept";
    fs::create_symlink(elsewhere, temporary());
    ASSERT_FALSE(replace("new"));
    EXPECT_EQ(read_file(elsewhere), "kept");
}

}  // namespace
}  // namespace korvo::file_io
