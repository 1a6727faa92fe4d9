#include "storage/temporary_files.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace korvo::storage {
namespace {

// The folder opened and locked; an invalid descriptor when either fails (a file system without
// locks then runs unguarded, as it would have without this lease).
UniqueFd lock_folder(const std::filesystem::path& folder, int operation) {
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) return fd;
    while (::flock(fd.get(), operation) != 0) {
        if (errno != EINTR) return UniqueFd{};
    }
    return fd;
}

}  // namespace

TemporaryFileLease::TemporaryFileLease(const std::filesystem::path& folder) : folder_(lock_folder(folder, LOCK_SH)) {}

void remove_abandoned_temporaries(const std::filesystem::path& board_file) {
    const BoardPaths paths(board_file);
    UniqueFd exclusive = lock_folder(paths.folder(), LOCK_EX);
    std::error_code error;
    for (std::filesystem::directory_iterator entry(paths.folder(), error), end; !error && entry != end;
         entry.increment(error)) {
        if (paths.is_temporary(entry->path().filename().native())) ::unlink(entry->path().c_str());
    }
}

}  // namespace korvo::storage
