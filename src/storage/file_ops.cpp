#include "storage/file_ops.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/unique_fd.hpp"
#include "storage/board_header.hpp"

namespace korvo::storage {
namespace {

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

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
        if (wrote >= 0) bytes.remove_prefix(static_cast<std::size_t>(wrote));
        else if (errno != EINTR) return false;
    }
    return true;
}

// Makes a rename inside `folder` durable. File systems that cannot sync a folder say EINVAL.
Result<void> sync_folder(const std::filesystem::path& folder) {
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) return last_os_error();
    if (::fsync(fd.get()) != 0 && errno != EINVAL) return last_os_error();
    return {};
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
                read_failed = true;
                break;
            }
        }
        return filled;
    });
    // A file that grew since fstat is read to its end.
    if (read_failed || !read_rest(fd.get(), text)) return last_os_error();
    return text;
}

Result<void> write_synced_file(const std::filesystem::path& temporary, std::string_view bytes) {
    UniqueFd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!fd.valid()) return last_os_error();
    if (!write_all(fd.get(), bytes) || ::fsync(fd.get()) != 0 || fd.close() != 0) {
        auto error = last_os_error();
        ::unlink(temporary.c_str());
        return error;
    }
    return {};
}

Result<void> move_into_place(const std::filesystem::path& temporary, const std::filesystem::path& target) {
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        auto error = last_os_error();
        ::unlink(temporary.c_str());
        return error;
    }
    return sync_folder(target.parent_path());
}

Result<void> replace_file_atomically(const std::filesystem::path& temporary, const std::filesystem::path& target,
                                     std::string_view bytes) {
    if (auto written = write_synced_file(temporary, bytes); !written) return written;
    return move_into_place(temporary, target);
}

}  // namespace korvo::storage
