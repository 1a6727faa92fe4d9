/*
 * Derives the names of a board's temporary, backup and quarantine files, all in the board's own
 * folder, and reads the clock for numbers to put in them. Temporary names extend the full file
 * name, the others the stem: "plan.json" gives "plan.json.tmp.5" but "plan.bak.1".
 */
#include "storage/board_paths.hpp"

#include <algorithm>
#include <chrono>

#include <simdjson.h>

namespace korvo::storage {
namespace {

std::string utf8_or_board(const std::string& part) {
    return simdjson::validate_utf8(part.data(), part.size()) ? part : std::string("board");
}

template <typename Duration>
std::uint64_t since_epoch() {
    auto elapsed = std::chrono::duration_cast<Duration>(std::chrono::system_clock::now().time_since_epoch());
    // A clock set before 1970 counts as 0; the cast would turn a negative count into a huge
    // number.
    return elapsed.count() < 0 ? 0 : static_cast<std::uint64_t>(elapsed.count());
}

}  // namespace

// The later members read board_, not the moved-from parameter, so board_ must be declared first.
BoardPaths::BoardPaths(std::filesystem::path board)
    : board_(std::move(board)),
      folder_(board_.parent_path()),
      stem_(utf8_or_board(board_.stem().native())),
      name_(utf8_or_board(board_.filename().native())) {}

std::filesystem::path BoardPaths::temporary(std::uint64_t unix_nanos) const {
    return folder_ / (name_ + ".tmp." + std::to_string(unix_nanos));
}

bool BoardPaths::is_temporary(std::string_view file_name) const {
    const std::string prefix = name_ + ".tmp.";
    // A bare prefix is refused here because all_of is true for an empty range.
    if (!file_name.starts_with(prefix) || file_name.size() == prefix.size()) return false;
    file_name.remove_prefix(prefix.size());
    return std::ranges::all_of(file_name, [](char c) { return c >= '0' && c <= '9'; });
}

std::filesystem::path BoardPaths::backup(int n) const {
    return folder_ / (stem_ + ".bak." + std::to_string(n));
}

std::filesystem::path BoardPaths::quarantine(std::uint64_t unix_seconds) const {
    return folder_ / (stem_ + ".corrupt." + std::to_string(unix_seconds));
}

std::uint64_t unix_nanos_now() { return since_epoch<std::chrono::nanoseconds>(); }
std::uint64_t unix_seconds_now() { return since_epoch<std::chrono::seconds>(); }

}  // namespace korvo::storage
