/*
 * Creates folders and reads whole files into memory under a byte cap. System failures come back as
 * error-code errors, an oversized file as the asset store's size error. The read checks the size
 * twice, from fstat and from the bytes received, since the file may change in between.
 */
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

}  // namespace

Result<void> create_folder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return std::unexpected(AppError::from_errno(ec.value()));
    return {};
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
            // Growth leaves room for the next read, because a zero-length read would return 0 and
            // look like the end of the file. With a limit of 100 and 40 bytes at fstat, the buffer
            // goes 41, 82, 101.
            bytes.resize(std::min<std::uint64_t>(max_bytes + 1, filled * 2));
        }
        const ssize_t n = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (n < 0) {
            // A signal arrived before any data was read, so the same read is tried again.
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
