#include "storage/board_storage.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <future>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "common/file_io.hpp"
#include "storage/board_header.hpp"
#include "storage/board_paths.hpp"
#include "storage/file_ops.hpp"
#include "storage/temporary_files.hpp"

namespace korvo::storage {
namespace {

namespace fs = std::filesystem;

// Saves and loads of the board file run one at a time in this process: overlapping rotations
// would otherwise push two copies of one version into the backups, and a recovery running
// beside a save could quarantine the file that save had just put in place.
std::mutex board_file_mutex;

std::unexpected<AppError> io_error(const std::error_code& error) {
    return std::unexpected(AppError::from_errno(error.value()));
}

// Creates the folder and its missing parents (mode 0777 before the umask). An existing file in
// its place is an error too: the library reports success for it.
Result<void> ensure_folder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) return io_error(error);
    if (!fs::is_directory(folder, error)) return std::unexpected(AppError::from_errno(ENOTDIR));
    return {};
}

// The board file as backup 1 by copying, for file systems without hard links. The copy is made
// under a temporary name and renamed, so backup 1 is whole or absent whenever the process stops.
Result<void> copy_as_newest_backup(const BoardPaths& paths) {
    auto text = read_whole_file(paths.board());
    if (!text) return std::unexpected(text.error());
    const fs::path temporary = paths.temporary(unix_nanos_now());
    if (auto written = file_io::write_synced_file(temporary, *text); !written) return written;
    if (auto renamed = file_io::rename(temporary, paths.backup(1)); !renamed) {
        ::unlink(temporary.c_str());
        return renamed;
    }
    return {};
}

// Shifts backups 1..4 one place older and gives the board file a second name, backup 1. No byte
// is copied and every backup name always names a whole file; once the new board file has been
// renamed into place, the old blocks belong to backup 1 alone (nothing ever writes into a board
// file in place). Only naming backup 1 can fail the rotation; the rest is best effort.
//
// Returns the dropped oldest backup, still open: freeing a large file's blocks takes about a third
// as long as writing them, so its last reference goes only after the save has answered.
Result<UniqueFd> rotate_backups(const BoardPaths& paths) {
    std::error_code error;
    if (!fs::exists(paths.board(), error)) return UniqueFd{};
    UniqueFd oldest(::open(paths.backup(kBackupCount).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    fs::remove(paths.backup(kBackupCount), error);
    for (int n = kBackupCount - 1; n >= 1; --n) {
        if (fs::exists(paths.backup(n), error)) (void)file_io::rename(paths.backup(n), paths.backup(n + 1));
    }
    // Still there only when shifting it failed; a link cannot replace a name.
    fs::remove(paths.backup(1), error);
    if (!file_io::link(paths.board(), paths.backup(1))) {
        if (auto copied = copy_as_newest_backup(paths); !copied) return std::unexpected(copied.error());
    }
    return oldest;
}

// Drops the oldest backup's cached pages (the file itself stays): it is the next file a save
// deletes, so its pages can serve that save's text. On a machine whose memory is full of cached
// files, taking fresh pages for a large write otherwise means reclaiming others', which made that
// write several times slower.
void uncache_oldest_backup(const BoardPaths& paths) {
    UniqueFd oldest(::open(paths.backup(kBackupCount).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    if (oldest.valid()) ::posix_fadvise(oldest.get(), 0, 0, POSIX_FADV_DONTNEED);
}

// After the save has answered, on a thread of its own: the dropped backup's blocks are freed (its
// last reference closes) and the new oldest backup leaves the cache, so that the next save need
// not wait for either.
void tidy_in_background(UniqueFd dropped, BoardPaths paths) {
    std::thread([dropped = std::move(dropped), paths = std::move(paths)]() mutable {
        if (dropped.valid()) dropped.close();
        uncache_oldest_backup(paths);
    }).detach();
}

// A text that can be read and passes the header check, else nullopt.
std::optional<std::string> read_valid_board(const fs::path& path) {
    auto text = read_whole_file(path);
    if (!text || !check_board_header(*text)) return std::nullopt;
    return std::move(*text);
}

Result<std::optional<LoadResult>> recover(const BoardPaths& paths) {
    std::uint64_t now = unix_seconds_now();
    std::error_code ignored;
    fs::rename(paths.board(), paths.quarantine(now), ignored);
    for (int n = 1; n <= kBackupCount; ++n) {
        auto text = read_valid_board(paths.backup(n));
        if (!text) continue;
        // The restored copy goes in through a temporary file too, so that no reader (nor a
        // crash) ever meets a half-copied board file.
        TemporaryFileLease lease(paths.folder());
        auto restored = file_io::replace_file_durably(paths.temporary(unix_nanos_now()), paths.board(), *text);
        if (!restored) return std::unexpected(restored.error());
        return LoadResult{std::move(*text), now, true};
    }
    return std::unexpected(
        AppError::storage("Board file is corrupt and no valid rolling backups could be recovered"));
}

}  // namespace

Result<fs::path> board_file_in(const fs::path& data_dir) {
    if (auto created = ensure_folder(data_dir); !created) return std::unexpected(created.error());
    return data_dir / kBoardFileName;
}

Result<StagedSave> StagedSave::begin(const fs::path& board_file) {
    BoardPaths paths(board_file);
    // Taken before the temporary file exists, so that cleaning never removes it under this save.
    TemporaryFileLease lease(paths.folder());
    fs::path temporary = paths.temporary(unix_nanos_now());
    auto file = file_io::create_file(temporary);
    if (!file) return std::unexpected(file.error());
    // Quick when the last save's tidying has run; this covers the first save of a session.
    uncache_oldest_backup(paths);
    return StagedSave(std::move(paths), std::move(lease), std::move(temporary), std::move(*file));
}

StagedSave::StagedSave(BoardPaths paths, TemporaryFileLease lease, fs::path temporary, UniqueFd file)
    : paths_(std::move(paths)), lease_(std::move(lease)), temporary_(std::move(temporary)), file_(std::move(file)) {}

StagedSave::StagedSave(StagedSave&& other) noexcept
    : paths_(std::move(other.paths_)),
      lease_(std::move(other.lease_)),
      temporary_(std::exchange(other.temporary_, {})),
      file_(std::move(other.file_)),
      written_(other.written_) {}

StagedSave::~StagedSave() { discard(); }

void StagedSave::discard() {
    if (file_.valid()) file_.close();
    if (!temporary_.empty()) ::unlink(std::exchange(temporary_, {}).c_str());
}

Result<void> StagedSave::append(std::string_view part) {
    if (!file_.valid()) return std::unexpected(AppError::storage("Save was already abandoned"));
    if (auto written = file_io::write_all(file_.get(), part); !written) {
        discard();
        return written;
    }
    // The final sync then waits only for what the disk has not taken yet.
    file_io::start_writeback(file_.get(), written_, static_cast<off_t>(part.size()));
    written_ += static_cast<off_t>(part.size());
    return {};
}

Result<SaveResult> StagedSave::finish(const std::string& text) {
    return finish(std::async(std::launch::async, [&text] { return check_board_header(text); }));
}

Result<SaveResult> StagedSave::finish(std::future<Result<void>> check) {
    if (!file_.valid()) {
        check.wait();
        return std::unexpected(AppError::storage("Save was already abandoned"));
    }
    Result<void> synced = file_io::sync_file(file_.get());
    if (synced) synced = file_io::close_file(file_);
    auto checked = check.get();
    if (!checked || !synced) {
        discard();
        return std::unexpected(checked ? synced.error() : checked.error());
    }

    UniqueFd dropped_backup;
    {
        std::lock_guard lock(board_file_mutex);
        auto rotated = rotate_backups(paths_);
        if (!rotated) {
            discard();
            return std::unexpected(rotated.error());
        }
        dropped_backup = std::move(*rotated);
        // Renamed or removed from here on, whatever the outcome: nothing is left to discard.
        if (auto moved = file_io::move_into_place(std::exchange(temporary_, {}), paths_.board()); !moved) {
            return std::unexpected(moved.error());
        }
    }
    tidy_in_background(std::move(dropped_backup), paths_);
    return SaveResult{true, unix_seconds_now()};
}

Result<SaveResult> save_board(const fs::path& board_file, const std::string& text) {
    std::error_code error;
    const bool folder_exists = board_file.has_parent_path() && fs::is_directory(board_file.parent_path(), error);
    if (!folder_exists) {
        // Nothing may appear on disk for a text that fails the check, so it comes before the folder.
        if (auto checked = check_board_header(text); !checked) return std::unexpected(checked.error());
        if (!board_file.has_parent_path()) return std::unexpected(AppError::storage("Invalid target path"));
        if (auto created = ensure_folder(board_file.parent_path()); !created) return std::unexpected(created.error());
    }
    auto save = StagedSave::begin(board_file);
    if (!save) return std::unexpected(save.error());
    // On large boards the check and writing the file take about as long as each other, so they run
    // side by side; the file is moved into place only once the check passed.
    auto check = std::async(std::launch::async, [&text] { return check_board_header(text); });
    if (auto appended = save->append(text); !appended) {
        check.wait();
        return std::unexpected(appended.error());
    }
    return save->finish(std::move(check));
}

Result<std::optional<LoadResult>> load_board(const fs::path& board_file) {
    std::lock_guard lock(board_file_mutex);
    std::error_code error;
    if (!fs::exists(board_file, error)) return std::optional<LoadResult>{};
    if (auto text = read_valid_board(board_file)) return LoadResult{std::move(*text), 0, false};
    if (!board_file.has_parent_path()) return std::unexpected(AppError::storage("Missing parent directory"));
    return recover(BoardPaths(board_file));
}

}  // namespace korvo::storage
