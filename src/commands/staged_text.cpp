/*
 * Copies a text out of a shared area while it is still being written, and checks it as UTF-8 piece
 * by piece. ready() and commit() advance ready_ and length_ under the mutex and wake gather(),
 * which copies the new bytes outside the lock and passes whole characters to the stages. ended_ is
 * the end state both sides share: it keeps the first reason it is given, and later reports,
 * commits and rounds of gathering fail with it.
 */
#include "commands/staged_text.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "security/unicode_text.hpp"

namespace korvo::commands {
namespace {

// Fresh memory is slow to touch page by page on these machines; one call that fills in all of
// its pages at once costs a fraction of that. (Without the call, the copy only runs slower.)
void populate(char* data, std::size_t size) {
    // madvise() needs a page-aligned start, so the range shrinks to the whole pages inside it.
    // With 4096-byte pages, 10000 bytes at address 5000 give first = 8192 and end = 12288, one
    // page; a range that covers no whole page is skipped.
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto first = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + size) / page * page;
    if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
}

std::string not_utf8() { return "Save area text is not valid UTF-8"; }

}  // namespace

StagedText::StagedText(std::shared_ptr<const SharedArea> area, std::chrono::milliseconds idle)
    : area_(std::move(area)), idle_(idle) {}

bool StagedText::inside(std::size_t bytes, std::string& refusal) const {
    if (bytes <= area_->size()) return true;
    refusal = "Save area holds " + std::to_string(area_->size()) + " bytes, not " + std::to_string(bytes);
    return false;
}

std::expected<void, std::string> StagedText::ready(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    if (ended_) return std::unexpected(*ended_);
    std::string refusal;
    if (!inside(bytes, refusal) || (length_ && bytes > *length_)) {
        if (refusal.empty()) refusal = "Save area report of " + std::to_string(bytes) + " bytes is past the text";
        ended_ = refusal;
        changed_.notify_all();
        return std::unexpected(refusal);
    }
    if (bytes > ready_) {
        ready_ = bytes;
        changed_.notify_all();
    }
    return {};
}

std::expected<void, std::string> StagedText::commit(std::size_t length) {
    std::lock_guard lock(mutex_);
    if (ended_) return std::unexpected(*ended_);
    std::string refusal;
    // A length below ready_ is refused because gather() may already have copied those bytes and
    // handed them to the stages, which cannot be undone here.
    if (!inside(length, refusal) || length < ready_ || length_) {
        if (refusal.empty()) {
            refusal = length_ ? "Save area text was already committed"
                              : "Save area text of " + std::to_string(length) + " bytes is shorter than reported";
        }
        ended_ = refusal;
        changed_.notify_all();
        return std::unexpected(refusal);
    }
    length_ = length;
    changed_.notify_all();
    return {};
}

void StagedText::abandon(std::string reason) {
    std::lock_guard lock(mutex_);
    if (!ended_) ended_ = std::move(reason);
    changed_.notify_all();
}

std::expected<std::string, std::string> StagedText::gather(TextStages* stages) {
    std::string text;
    // Both reported and committed lengths are held to the area's size, so the text never outgrows
    // this reservation and is not moved as it grows.
    text.reserve(area_->size() + kSpareBytes);
    std::size_t checked = 0;  // bytes known to be whole UTF-8 characters, all handed to the stages
    for (;;) {
        std::size_t upto = 0;
        bool last = false;
        {
            std::unique_lock lock(mutex_);
            const bool moved =
                changed_.wait_for(lock, idle_, [&] { return ended_ || length_ || ready_ > text.size(); });
            if (!moved) {
                ended_ = "Save area text was abandoned: nothing arrived for " + std::to_string(idle_.count()) + " ms";
            }
            if (ended_) return std::unexpected(*ended_);
            last = length_.has_value();
            upto = last ? *length_ : ready_;
        }
        const std::size_t from = text.size();
        // Keeps the first `from` bytes and spares the new ones a zero fill before memcpy. upto is
        // never below from, because commit() refuses a length shorter than what was reported.
        text.resize_and_overwrite(upto, [&](char* data, std::size_t) {
            populate(data + from, upto - from);
            std::memcpy(data + from, area_->bytes().data() + from, upto - from);
            return upto;
        });
        // A character cut off by the end of a report waits for the next round: if 10 bytes are
        // copied and the last two begin a three-byte character, 8 are passed on and the next check
        // starts at byte 8. In the last round nothing may be left over.
        const auto whole = security::valid_utf8_prefix(std::string_view(text).substr(checked));
        if (!whole || (last && checked + *whole != text.size())) {
            abandon(not_utf8());
            return std::unexpected(not_utf8());
        }
        if (stages && *whole > 0) {
            if (auto appended = stages->append(std::string_view(text).substr(checked, *whole)); !appended) {
                abandon(appended.error().display());
                return std::unexpected(appended.error().display());
            }
        }
        checked += *whole;
        if (last) return text;
    }
}

}  // namespace korvo::commands
