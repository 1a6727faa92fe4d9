#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "common/app_error.hpp"
#include "common/unique_fd.hpp"

// The file writes of every module go through these calls: one place retries interrupted writes,
// words failures as Io errors and decides what a folder sync may leave undone, and one place lets
// tests make any step fail.
namespace korvo::file_io {

// Creates or truncates `path` for writing (`mode` before the umask). A symbolic link at the end of
// the path is refused rather than written through.
Result<UniqueFd> create_file(const std::filesystem::path& path, mode_t mode = 0666);

// Writes every byte, carrying on after interrupted and partial writes.
Result<void> write_all(int fd, std::string_view bytes);
Result<void> write_all(int fd, std::span<const std::uint8_t> bytes);

// Flushes the file's data and size to the disk.
Result<void> sync_file(int fd);

// Asks the system to start writing `length` bytes from `offset` to the disk without waiting for
// them, so that a file written in parts has less left to write when it is synced. Only a hint: it
// makes nothing durable and cannot fail.
void start_writeback(int fd, off_t offset, off_t length);

// Sets the mode exactly (creation modes are narrowed by the umask).
Result<void> set_mode(int fd, mode_t mode);

// Closes the file, reporting a write error that surfaced only now.
Result<void> close_file(UniqueFd& fd);

Result<void> rename(const std::filesystem::path& from, const std::filesystem::path& to);

// A second name for an existing file.
Result<void> link(const std::filesystem::path& existing, const std::filesystem::path& new_name);

// Makes renames and new names inside `folder` durable. A file system that cannot sync a folder
// (EINVAL) has nothing more to flush, so that counts as done.
Result<void> sync_folder(const std::filesystem::path& folder);

// `bytes` written to a new or truncated `temporary`, synced and closed; on failure the temporary
// file is removed again.
Result<void> write_synced_file(const std::filesystem::path& temporary, std::string_view bytes, mode_t mode = 0666);
Result<void> write_synced_file(const std::filesystem::path& temporary, std::span<const std::uint8_t> bytes,
                               mode_t mode = 0666);

// Renames the synced `temporary` over `target` (removing `temporary` if that fails) and syncs the
// folder, so that `target` holds either its old content or the new one, also after a power loss.
Result<void> move_into_place(const std::filesystem::path& temporary, const std::filesystem::path& target);

// The two above in a row. Both paths must be in the same folder.
Result<void> replace_file_durably(const std::filesystem::path& temporary, const std::filesystem::path& target,
                                  std::string_view bytes);
Result<void> replace_file_durably(const std::filesystem::path& temporary, const std::filesystem::path& target,
                                  std::span<const std::uint8_t> bytes);

// The steps above, for making one of them fail.
enum class Step { Create, Write, SyncFile, SetMode, Close, Rename, Link, SyncFolder };

namespace testing {

// While it lives, calls of `step` in this process fail with `error`: the first `pass` calls go
// through, then `times` calls fail. A failed Write writes nothing, so EINTR shows the retry.
class InjectedFailure {
public:
    InjectedFailure(Step step, int error, int pass = 0, int times = 1);
    ~InjectedFailure();
    InjectedFailure(const InjectedFailure&) = delete;
    InjectedFailure& operator=(const InjectedFailure&) = delete;

    // How many calls failed so far.
    int failed() const;

private:
    int id_;
};

}  // namespace testing
}  // namespace korvo::file_io
