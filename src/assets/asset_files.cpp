#include "assets/asset_files.hpp"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "assets/asset_store.hpp"
#include "common/unique_fd.hpp"

namespace korvo::assets {
namespace {

AppError last_os_error() { return AppError::from_errno(errno); }

Result<void> write_all(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(last_os_error());
        }
        written += static_cast<std::size_t>(n);
    }
    return {};
}

Result<void> write_and_rename(const std::filesystem::path& temporary, const std::filesystem::path& target,
                              std::span<const std::uint8_t> bytes) {
    UniqueFd file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (!file.valid()) return std::unexpected(last_os_error());
    if (auto written = write_all(file.get(), bytes); !written) return written;
    if (::fsync(file.get()) != 0) return std::unexpected(last_os_error());
    if (file.close() != 0) return std::unexpected(last_os_error());
    if (::rename(temporary.c_str(), target.c_str()) != 0) return std::unexpected(last_os_error());
    return {};
}

// Makes the rename itself durable: without it a crash may lose the new directory entry.
Result<void> sync_folder(const std::filesystem::path& folder) {
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid() || ::fsync(dir.get()) != 0) return std::unexpected(last_os_error());
    return {};
}

}  // namespace

Result<void> create_folder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return std::unexpected(AppError::from_errno(ec.value()));
    return {};
}

Result<void> write_file_durably(const std::filesystem::path& temporary, const std::filesystem::path& target,
                                std::span<const std::uint8_t> bytes) {
    if (auto renamed = write_and_rename(temporary, target, bytes); !renamed) {
        ::unlink(temporary.c_str());
        return renamed;
    }
    return sync_folder(target.parent_path());
}

Result<std::vector<std::uint8_t>> read_file_within_limit(const std::filesystem::path& path, std::uint64_t max_bytes) {
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file.valid()) return std::unexpected(last_os_error());
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return std::unexpected(last_os_error());
    if (static_cast<std::uint64_t>(info.st_size) > max_bytes)
        return std::unexpected(asset_size_error(static_cast<std::uint64_t>(info.st_size)));

    // The extra byte shows a file that grew after fstat; reading never goes past the limit plus one.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t filled = 0;
    while (true) {
        if (filled == bytes.size()) {
            if (filled > max_bytes) break;
            bytes.resize(std::min<std::uint64_t>(max_bytes + 1, filled * 2));
        }
        const ssize_t n = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(last_os_error());
        }
        if (n == 0) break;
        filled += static_cast<std::size_t>(n);
    }
    if (filled > max_bytes) return std::unexpected(asset_size_error(filled));
    bytes.resize(filled);
    return bytes;
}

}  // namespace korvo::assets
