#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "commands/command.hpp"
#include "common/shared_area.hpp"

namespace korvo::commands {

// One string argument that the page writes into the save area while its call is already under
// way: the page reports how far it has written, then commits the text's length. The reported
// bytes are copied out of the area at once, checked to be UTF-8 (a character may be split between
// two reports) and handed to the command's stages, so that a command can work on the first
// megabytes while the page still writes the rest.
//
// The page can change the area at any moment: bytes are copied before they are checked, and only
// the copy is used. No length is trusted past the end of the area.
//
// ready(), commit() and abandon() come from the thread that answers the page; gather() runs on
// one other thread.
class StagedText {
public:
    // Spare bytes after the gathered text (the board check reads a little past the end).
    static constexpr std::size_t kSpareBytes = 64;

    // `idle`: how long gather() waits for the next report before it gives the call up.
    StagedText(std::shared_ptr<const SharedArea> area, std::chrono::milliseconds idle);

    // The first `bytes` bytes are written. Reports may come out of order: the furthest counts.
    std::expected<void, std::string> ready(std::size_t bytes);
    // The text is the first `length` bytes.
    std::expected<void, std::string> commit(std::size_t length);
    // Ends the call unfinished, with `reason`.
    void abandon(std::string reason);

    // Copies the text as it is reported until it is committed, handing each checked part to
    // `stages` (when given) as it comes. The error is the page's answer.
    std::expected<std::string, std::string> gather(TextStages* stages);

private:
    // Refuses a length past the area; true when `bytes` is inside it.
    bool inside(std::size_t bytes, std::string& refusal) const;

    std::shared_ptr<const SharedArea> area_;
    std::chrono::milliseconds idle_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t ready_ = 0;
    std::optional<std::size_t> length_;
    std::optional<std::string> ended_;  // why the call ended unfinished
};

}  // namespace korvo::commands
