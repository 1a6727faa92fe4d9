/*
 * Takes a buffer size from fstat, fills that buffer, then goes on reading in 64 KiB chunks until
 * end of file, so the size is only a starting estimate. Interrupted reads are retried; a failed
 * open, fstat or read becomes an error built from errno.
 */
#include "storage/file_ops.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/unique_fd.hpp"
#include "storage/board_header.hpp"

namespace korvo::storage {
namespace {

// Must run right after the failing call, before another one can overwrite errno.
std::unexpected<AppError> last_os_error() { return std::unexpected(AppError::from_errno(errno)); }

// Reads until end of file, appending to `text`. False on a read error.
bool read_rest(int fd, std::string& text) {
    char chunk[65536];
    for (;;) {
        ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got > 0) text.append(chunk, static_cast<std::size_t>(got));
        else if (got == 0) return true;
        else if (errno != EINTR) return false;
    }
}

}  // namespace

Result<std::string> read_whole_file(const std::filesystem::path& path) {
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return last_os_error();
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return last_os_error();
    auto expected = static_cast<std::size_t>(info.st_size);
    std::string text;
    text.reserve(expected + kHeaderCheckPadding);
    bool read_failed = false;
    text.resize_and_overwrite(expected, [&](char* buffer, std::size_t size) {
        std::size_t filled = 0;
        while (filled < size) {
            ssize_t got = ::read(fd.get(), buffer + filled, size - filled);
            if (got > 0) filled += static_cast<std::size_t>(got);
            else if (got == 0) break;
            else if (errno != EINTR) {
                // The callback can only hand back a length, so a read failure leaves through this
                // flag.
                read_failed = true;
                break;
            }
        }
        // Becomes the string's length: if 100 bytes were expected but the file ended after 60, the
        // text is 60 long.
        return filled;
    });
    // A file that grew since fstat is read to its end.
    if (read_failed || !read_rest(fd.get(), text)) return last_os_error();
    return text;
}

}  // namespace korvo::storage
