#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace korvo::companion {

// PNG bytes, or the reason the editor gave for not drawing them.
using ScreenshotResult = std::expected<std::string, std::string>;

// Screenshot requests waiting for the editor. The server opens one per request and tells the editor
// its id; the editor's answer arrives through a native command on another thread. Exactly one of
// `answer` and `withdraw` takes a request out, so an answer and a timeout never both reach a client.
class ScreenshotRequests {
public:
    using Completion = std::function<void(ScreenshotResult)>;

    // Registers a waiting request; returns its id. `on_answer` runs on the answering thread.
    std::string open(Completion on_answer);
    // Hands the result to the request; false when no request waits under that id (it timed out).
    bool answer(std::string_view id, ScreenshotResult result);
    // Gives up a request; true when it was still waiting, so no answer will reach it any more.
    bool withdraw(std::string_view id);
    std::size_t waiting() const;

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Completion> waiting_;
    std::uint64_t opened_ = 0;
};

// The process's requests, shared by the companion server and the command the editor answers with.
ScreenshotRequests& screenshot_requests();

}  // namespace korvo::companion
