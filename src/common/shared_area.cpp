/*
 * Makes a sealed memory file and maps it in one process, then lays the same pages over memory that
 * another process already owns. The object from create() owns both the descriptor and its mapping.
 * The other side hands the descriptor to map_over() and later passes the same range to
 * restore_private(). No SharedArea object tracks that second mapping, so the caller has to
 * remember the range.
 */
#include "common/shared_area.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace korvo {
namespace {

std::unexpected<std::string> failure(const char* step) {
    return std::unexpected(std::string("Shared area could not be ") + step + ": " + std::strerror(errno));
}

// Both sides map with MAP_POPULATE: the maker's call allocates and zeroes every page once, the
// other side's only fills in its page tables, so no write or read later stops on a page fault.
constexpr int kProtection = PROT_READ | PROT_WRITE;

}  // namespace

std::expected<SharedArea, std::string> SharedArea::create(std::size_t size) {
    if (size == 0) return std::unexpected("Shared area must hold at least one byte");
    UniqueFd fd(::memfd_create("korvo-shared-area", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (!fd.valid()) return failure("created");
    if (::ftruncate(fd.get(), static_cast<off_t>(size)) != 0) return failure("sized");
    // Sizing has to come first, since F_SEAL_GROW would make ftruncate() fail. F_SEAL_SEAL then
    // bars either side from adding further seals, such as one against writing.
    if (::fcntl(fd.get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL) != 0) return failure("sealed");
    void* data = ::mmap(nullptr, size, kProtection, MAP_SHARED | MAP_POPULATE, fd.get(), 0);
    if (data == MAP_FAILED) return failure("mapped");
    return SharedArea(std::move(fd), static_cast<char*>(data), size);
}

std::expected<void, std::string> SharedArea::map_over(const UniqueFd& fd, std::span<char> place) {
    struct stat status {};
    if (!fd.valid() || ::fstat(fd.get(), &status) != 0) return failure("read");
    if (status.st_size <= 0 || static_cast<std::size_t>(status.st_size) != place.size()) {
        return std::unexpected("Shared area does not have the size it was announced with");
    }
    // MAP_FIXED replaces whole pages: with 4096-byte pages, a place of 6000 bytes would also lose
    // the 2192 bytes after it.
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    if (reinterpret_cast<std::uintptr_t>(place.data()) % page != 0 || place.size() % page != 0) {
        return std::unexpected("Shared area must be mapped over whole pages");
    }
    // The mapping holds its own reference to the file, so it outlives the descriptor.
    void* data = ::mmap(place.data(), place.size(), kProtection, MAP_SHARED | MAP_FIXED | MAP_POPULATE, fd.get(), 0);
    if (data == MAP_FAILED) return failure("mapped");
    return {};
}

void SharedArea::restore_private(std::span<char> place) {
    ::mmap(place.data(), place.size(), kProtection, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
}

SharedArea::SharedArea(SharedArea&& other) noexcept
    : fd_(std::move(other.fd_)), data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

SharedArea& SharedArea::operator=(SharedArea&& other) noexcept {
    if (this != &other) {
        // The old mapping goes before its address is overwritten. The source is left with null and
        // 0, so its destructor unmaps nothing.
        unmap();
        fd_ = std::move(other.fd_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

SharedArea::~SharedArea() { unmap(); }

void SharedArea::unmap() {
    if (data_ != nullptr) ::munmap(std::exchange(data_, nullptr), std::exchange(size_, 0));
}

}  // namespace korvo
