#include "commands/save_area.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

namespace korvo::commands {
namespace {

// Fresh memory is slow to touch page by page on these machines; one call that fills in all of
// its pages at once costs a fraction of that. (Without the call, the copy only runs slower.)
void populate(char* data, std::size_t size) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto first = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) / page * page;
    if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
}

}  // namespace

SaveArea::Limits default_save_area_limits() {
    return {.max_bytes = std::size_t{2} << 30, .granularity = std::size_t{1} << 20};
}

std::expected<SaveArea::Offer, std::string> SaveArea::provide(std::size_t wanted) {
    if (wanted > limits_.max_bytes) {
        return std::unexpected("Save area of " + std::to_string(wanted) + " bytes is over the limit of " +
                               std::to_string(limits_.max_bytes));
    }
    if (area_ && area_->size() >= wanted) return Offer{id_, area_->fd(), area_->size()};
    const std::size_t current = area_ ? area_->size() : 0;
    std::size_t size = std::max({wanted, current + current / 2, std::size_t{1}});
    size = (size + limits_.granularity - 1) / limits_.granularity * limits_.granularity;
    size = std::min(size, limits_.max_bytes);
    // The old area goes first, so both never hold memory at once.
    area_.reset();
    auto made = SharedArea::create(size);
    if (!made) return std::unexpected(made.error());
    area_ = std::move(*made);
    return Offer{++id_, area_->fd(), area_->size()};
}

std::expected<std::string, std::string> SaveArea::take(std::uint64_t id, std::size_t length) const {
    if (!area_ || id != id_) return std::unexpected("Save area " + std::to_string(id) + " is no longer in use");
    if (length > area_->size()) {
        return std::unexpected("Save area holds " + std::to_string(area_->size()) + " bytes, not " +
                               std::to_string(length));
    }
    std::string text;
    text.reserve(length + kSpareBytes);
    text.resize_and_overwrite(length, [this](char* data, std::size_t size) {
        populate(data, size);
        std::memcpy(data, area_->bytes().data(), size);
        return size;
    });
    return text;
}

}  // namespace korvo::commands
