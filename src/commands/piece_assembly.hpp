#pragma once

#include <chrono>
#include <cstddef>
#include <expected>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace korvo::commands {

// One string argument too large for a single request (a whole board) comes from the page in
// numbered pieces, each its own request, and then a commit that runs the command. The pieces are
// put together here in order, into one text with spare capacity after it, so that the command
// gets the text as sent: never decoded from an envelope or copied again.
//
// An upload is named by the page (a fresh random id per call) together with the command and the
// argument key: a piece that names the same id with another command or key is refused, so pieces
// of two calls never mix. Memory is bounded: one upload may not exceed `max_upload_bytes`, all
// uploads together not `max_pending_bytes`, and an upload that receives nothing for `idle` is
// freed (the page that sent it was closed or reloaded). Any refusal drops the upload it names.
//
// Used from one thread (the one that answers the page's requests).
class PieceAssembly {
public:
    struct Limits {
        std::size_t max_upload_bytes;
        std::size_t max_pending_bytes;
        std::size_t max_pieces;
        std::chrono::steady_clock::duration idle;
    };
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Which call an upload belongs to.
    struct Key {
        std::string upload;
        std::string command;
        std::string argument;
        bool operator==(const Key&) const = default;
    };

    // Spare bytes left after an assembled text (the board check reads a little past the end).
    static constexpr std::size_t kSpareBytes = 64;

    explicit PieceAssembly(Limits limits, Clock clock = std::chrono::steady_clock::now);

    // Takes piece `index` of `count`. Pieces may arrive in any order; the error is the text the
    // page receives.
    std::expected<void, std::string> add(const Key& key, std::size_t index, std::size_t count, std::string piece);

    // The whole text once all `count` pieces arrived. The upload is gone afterwards either way.
    std::expected<std::string, std::string> take(const Key& key, std::size_t count);

    // Frees every upload that received nothing for the idle time. Also done by add and take.
    void drop_idle();

    bool empty() const { return uploads_.empty(); }
    std::size_t pending_bytes() const { return pending_bytes_; }

private:
    struct Upload {
        Key key;
        std::size_t count = 0;
        std::size_t next = 0;  // index of the next piece to append
        std::string text;      // pieces 0 .. next-1, in order
        std::map<std::size_t, std::string> early;  // pieces that came before their turn
        std::size_t bytes = 0;
        std::chrono::steady_clock::time_point last_seen;
    };

    std::unexpected<std::string> refuse(std::map<std::string, Upload>::iterator upload, std::string message);
    void append_in_order(Upload& upload, std::string piece);
    void drop(std::map<std::string, Upload>::iterator upload);

    Limits limits_;
    Clock clock_;
    std::map<std::string, Upload> uploads_;
    std::size_t pending_bytes_ = 0;
};

// The limits the desktop uses.
PieceAssembly::Limits default_piece_limits();

}  // namespace korvo::commands
