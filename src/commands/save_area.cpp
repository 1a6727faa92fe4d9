/*
 * Keeps one shared area at a time and hands it out under a number. `provide` reuses the area while
 * it is large enough and otherwise replaces it; `find` gives a reader shared ownership, so a
 * replaced area lives until its last reader is done.
 */
#include "commands/save_area.hpp"

#include <algorithm>

namespace korvo::commands {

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
    // From 3 MiB, asking for 4 MiB gives 4.5 MiB by growth, then 5 MiB by rounding. With no area,
    // asking for 0 bytes still makes 1 MiB.
    std::size_t size = std::max({wanted, current + current / 2, std::size_t{1}});
    size = (size + limits_.granularity - 1) / limits_.granularity * limits_.granularity;
    // Growth from 1.5 GiB would pass 2 GiB; the cut still covers `wanted`, which was checked
    // above.
    size = std::min(size, limits_.max_bytes);
    // The old area goes first, so both hold memory at once only while a call still reads the old one.
    area_.reset();
    auto made = SharedArea::create(size);
    // After a failure no area is left, so `find` declines the old number too.
    if (!made) return std::unexpected(made.error());
    area_ = std::make_shared<const SharedArea>(std::move(*made));
    return Offer{++id_, area_->fd(), area_->size()};
}

std::expected<std::shared_ptr<const SharedArea>, std::string> SaveArea::find(std::uint64_t id) const {
    if (!area_ || id != id_) return std::unexpected("Save area " + std::to_string(id) + " is no longer in use");
    return area_;
}

}  // namespace korvo::commands
