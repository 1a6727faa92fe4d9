#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace korvo::storage {

inline constexpr std::string_view kBoardFileName = "korvo_board_v1.json";
inline constexpr int kBackupCount = 5;

// The files that live beside one board file, named after it: backups and quarantined copies use
// its stem, temporary files its whole name ("board" stands in for a part that is not UTF-8).
class BoardPaths {
public:
    // `board` must have a parent folder.
    explicit BoardPaths(std::filesystem::path board);

    const std::filesystem::path& board() const { return board_; }
    const std::filesystem::path& folder() const { return folder_; }
    // "<name>.tmp.<nanoseconds>"
    std::filesystem::path temporary(std::uint64_t unix_nanos) const;
    // Whether a file name in the folder is one of this board's temporary files.
    bool is_temporary(std::string_view file_name) const;
    // "<stem>.bak.<n>", n from 1 (newest) to kBackupCount (oldest)
    std::filesystem::path backup(int n) const;
    // "<stem>.corrupt.<seconds>"
    std::filesystem::path quarantine(std::uint64_t unix_seconds) const;

private:
    std::filesystem::path board_;
    std::filesystem::path folder_;
    std::string stem_;
    std::string name_;
};

// The system clock since the Unix epoch; 0 while the clock is set before it.
std::uint64_t unix_nanos_now();
std::uint64_t unix_seconds_now();

}  // namespace korvo::storage
