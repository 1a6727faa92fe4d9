/*
 * Keeps callbacks under generated ids until an answer or a withdrawal removes them, with one mutex
 * deciding which of the two comes first.
 */
#include "companion/screenshot_requests.hpp"

#include <utility>

namespace korvo::companion {

std::string ScreenshotRequests::open(Completion on_answer) {
    std::lock_guard lock(mutex_);
    // The counter only grows, so a late answer to "shot-1" cannot reach a newer request.
    auto id = "shot-" + std::to_string(++opened_);
    waiting_.emplace(id, std::move(on_answer));
    return id;
}

bool ScreenshotRequests::answer(std::string_view id, ScreenshotResult result) {
    Completion completion;
    {
        std::lock_guard lock(mutex_);
        auto found = waiting_.find(std::string(id));
        if (found == waiting_.end()) return false;
        // Moved out before the erase destroys the entry; from then on withdraw() returns false for
        // this id.
        completion = std::move(found->second);
        waiting_.erase(found);
    }
    // Outside the lock: the completion may open or withdraw other requests.
    completion(std::move(result));
    return true;
}

bool ScreenshotRequests::withdraw(std::string_view id) {
    std::lock_guard lock(mutex_);
    return waiting_.erase(std::string(id)) == 1;
}

std::size_t ScreenshotRequests::waiting() const {
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

ScreenshotRequests& screenshot_requests() {
    static ScreenshotRequests requests;
    return requests;
}

}  // namespace korvo::companion
