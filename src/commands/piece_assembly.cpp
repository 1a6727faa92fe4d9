/*
 * Puts the numbered pieces of large uploads back into one text and keeps their memory within
 * limits. `add` checks a piece, counts its bytes and appends it, or parks it in `early` until the
 * gap before it is filled; `take` hands out the finished text and removes the upload. Uploads
 * leave the map through `drop`, which keeps the shared byte count in step.
 */
#include "commands/piece_assembly.hpp"

#include <algorithm>
#include <utility>

namespace korvo::commands {

PieceAssembly::PieceAssembly(Limits limits, Clock clock) : limits_(limits), clock_(std::move(clock)) {}

PieceAssembly::Limits default_piece_limits() {
    constexpr std::size_t GiB = std::size_t{1} << 30;
    // Two full uploads do not fit at once: 2 + 2 GiB is over the shared 3 GiB. A 2 GiB upload in
    // 4096 pieces needs 512 KiB in each.
    return {.max_upload_bytes = 2 * GiB, .max_pending_bytes = 3 * GiB, .max_pieces = 4096,
            .idle = std::chrono::seconds(30)};
}

std::expected<void, std::string> PieceAssembly::add(const Key& key, std::size_t index, std::size_t count,
                                                    std::string piece) {
    drop_idle();
    if (count == 0 || count > limits_.max_pieces || index >= count) {
        return refuse(uploads_.find(key.upload), "Upload piece " + std::to_string(index) + " of " +
                                                     std::to_string(count) + " is out of range");
    }
    auto found = uploads_.find(key.upload);
    if (found == uploads_.end()) {
        found = uploads_.emplace(key.upload, Upload{.key = key, .count = count}).first;
    } else if (found->second.key != key || found->second.count != count) {
        return refuse(found, "Upload pieces belong to different calls");
    }
    Upload& upload = found->second;
    // Pieces below `next` are already in the text and the ones in `early` still wait, so a
    // duplicate can show up in either place.
    if (index < upload.next || upload.early.contains(index)) {
        return refuse(found, "Upload piece " + std::to_string(index) + " arrived twice");
    }
    // Both limits are tested before the piece is counted, so a refusal here takes back just the
    // bytes of earlier pieces.
    if (upload.bytes + piece.size() > limits_.max_upload_bytes) return refuse(found, "Upload is too large");
    if (pending_bytes_ + piece.size() > limits_.max_pending_bytes) {
        return refuse(found, "Too many uploads are in progress");
    }
    upload.bytes += piece.size();
    pending_bytes_ += piece.size();
    upload.last_seen = clock_();
    if (index == upload.next) append_in_order(upload, std::move(piece));
    else upload.early.emplace(index, std::move(piece));
    return {};
}

std::expected<std::string, std::string> PieceAssembly::take(const Key& key, std::size_t count) {
    drop_idle();
    auto found = uploads_.find(key.upload);
    if (found == uploads_.end()) return std::unexpected("Upload was not found; it may have been abandoned");
    if (found->second.key != key || found->second.count != count) {
        return refuse(found, "Upload pieces belong to different calls");
    }
    // Pieces 0 and 2 of 3 leave `next` at 1, so the upload is refused and its parked piece freed.
    if (found->second.next != count) return refuse(found, "Upload is incomplete");
    // Moving the text out leaves `bytes` as it was, so `drop` still subtracts the full amount.
    std::string text = std::move(found->second.text);
    drop(found);
    return text;
}

void PieceAssembly::drop_idle() {
    const auto now = clock_();
    for (auto upload = uploads_.begin(); upload != uploads_.end();) {
        // The iterator steps on before `drop` erases the entry, because erasing invalidates the
        // iterator to it.
        auto current = upload++;
        if (now - current->second.last_seen >= limits_.idle) drop(current);
    }
}

std::unexpected<std::string> PieceAssembly::refuse(std::map<std::string, Upload>::iterator upload,
                                                   std::string message) {
    if (upload != uploads_.end()) drop(upload);
    return std::unexpected(std::move(message));
}

// Appends the piece and any early pieces that follow it. The text's storage is sized once from the
// first piece (pieces are about equal), so that a large text is not moved again while it grows.
void PieceAssembly::append_in_order(Upload& upload, std::string piece) {
    if (upload.text.capacity() == 0) {
        // Never more than one upload may hold, whatever count the first piece claims.
        const std::size_t expected = piece.size() <= limits_.max_upload_bytes / upload.count
                                         ? piece.size() * upload.count + piece.size() / 8
                                         : limits_.max_upload_bytes;
        upload.text.reserve(std::min(expected, limits_.max_upload_bytes) + kSpareBytes);
    }
    for (;;) {
        if (upload.text.capacity() < upload.text.size() + piece.size() + kSpareBytes) {
            // With 1000 bytes held and 500 to add, a capacity below 1564 grows to at least 3064,
            // which keeps the spare bytes free.
            upload.text.reserve(2 * (upload.text.size() + piece.size()) + kSpareBytes);
        }
        upload.text += piece;
        ++upload.next;
        // If pieces 1 and 2 are parked when piece 0 arrives, the loop appends all three and stops
        // with `next` at 3.
        auto following = upload.early.find(upload.next);
        if (following == upload.early.end()) return;
        piece = std::move(following->second);
        upload.early.erase(following);
    }
}

void PieceAssembly::drop(std::map<std::string, Upload>::iterator upload) {
    pending_bytes_ -= upload->second.bytes;
    uploads_.erase(upload);
}

}  // namespace korvo::commands
