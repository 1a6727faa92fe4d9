#include "storage/board_storage.hpp"

#include <unistd.h>

#include <cerrno>
#include <future>
#include <mutex>
#include <system_error>

#include "storage/board_header.hpp"
#include "storage/board_paths.hpp"
#include "storage/file_ops.hpp"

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

// Shifts backups 1..4 one place older (the oldest is dropped) and copies the board file to
// backup 1. Only the copy can fail the rotation; the rest is best effort. A real copy, not a
// second name for the same file: damage to the board file's blocks must not reach its backup.
Result<void> rotate_backups(const BoardPaths& paths) {
    std::error_code error;
    if (!fs::exists(paths.board(), error)) return {};
    fs::remove(paths.backup(kBackupCount), error);
    for (int n = kBackupCount - 1; n >= 1; --n) {
        if (fs::exists(paths.backup(n), error)) fs::rename(paths.backup(n), paths.backup(n + 1), error);
    }
    if (!fs::copy_file(paths.board(), paths.backup(1), fs::copy_options::overwrite_existing, error)) {
        return io_error(error);
    }
    return {};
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
        auto restored = replace_file_atomically(paths.temporary(unix_nanos_now()), paths.board(), *text);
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

Result<SaveResult> save_board(const fs::path& board_file, const std::string& text) {
    std::error_code error;
    const bool folder_exists = board_file.has_parent_path() && fs::is_directory(board_file.parent_path(), error);
    if (!folder_exists) {
        // Nothing may appear on disk for a text that fails the check, so it comes before the folder.
        if (auto checked = check_board_header(text); !checked) return std::unexpected(checked.error());
        if (!board_file.has_parent_path()) return std::unexpected(AppError::storage("Invalid target path"));
        if (auto created = ensure_folder(board_file.parent_path()); !created) return std::unexpected(created.error());
    }
    BoardPaths paths(board_file);
    const fs::path temporary = paths.temporary(unix_nanos_now());

    // On large boards the check and writing the synced temporary file take about as long as each
    // other, so they run side by side; the file is moved into place only once the check passed.
    auto check = std::async(std::launch::async, [&text] { return check_board_header(text); });
    auto written = write_synced_file(temporary, text);
    auto checked = check.get();
    if (!checked) {
        if (written) ::unlink(temporary.c_str());
        return std::unexpected(checked.error());
    }
    if (!written) return std::unexpected(written.error());

    std::lock_guard lock(board_file_mutex);
    if (auto rotated = rotate_backups(paths); !rotated) {
        ::unlink(temporary.c_str());
        return std::unexpected(rotated.error());
    }
    if (auto moved = move_into_place(temporary, paths.board()); !moved) return std::unexpected(moved.error());
    return SaveResult{true, unix_seconds_now()};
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
