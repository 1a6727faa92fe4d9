/*
 * Wraps the system calls that create, write, sync and rename files so that failures come back as
 * AppError, and builds the durable replacement of a file from them: write a temporary, sync it,
 * close it, rename it over the target, sync the folder. Calls run through attempt() can be made to
 * fail with a chosen errno by an injection, without being carried out. The injections are shared
 * by the whole process.
 */
#include "common/file_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <mutex>
#include <optional>
#include <vector>

namespace korvo::file_io {
namespace {

// Lets `pass` calls of its step through, fails the next `times` with `error`, then has no more
// effect. With pass 1 and times 2, the first call runs, the second and third fail and the fourth
// runs.
struct Injection {
    int id;
    Step step;
    int error;
    int pass;
    int times;
    int failed = 0;
};

// Injections are rare and short-lived (tests only); the flag keeps the lock off every real call.
std::atomic<bool> any_injection{false};
// Guards the list, the counters inside its entries and next_injection_id.
std::mutex injections_mutex;
std::vector<Injection> injections;
int next_injection_id = 0;

// The error an injection makes this call of `step` fail with, if any.
std::optional<int> injected(Step step) {
    if (!any_injection.load(std::memory_order_acquire)) return std::nullopt;
    std::lock_guard lock(injections_mutex);
    for (auto& injection : injections) {
        // The oldest injection for a step decides alone, even when it is used up; a newer one for
        // the same step has its turn only after the older is destroyed.
        if (injection.step != step) continue;
        if (injection.pass > 0) {
            --injection.pass;
            return std::nullopt;
        }
        if (injection.failed >= injection.times) return std::nullopt;
        ++injection.failed;
        return injection.error;
    }
    return std::nullopt;
}

// Runs one system call unless an injection stands in for it; false with errno set on failure.
template <typename Call>
bool attempt(Step step, Call call) {
    // Setting errno lets callers treat an injected failure just like a real one.
    if (auto error = injected(step)) {
        errno = *error;
        return false;
    }
    return call();
}

std::unexpected<AppError> last_os_error() { return std::unexpected(AppError::from_errno(errno)); }

Result<void> write_bytes(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t wrote = -1;
        // write() may take fewer bytes than asked, so the position moves by what was written.
        // After EINTR the same bytes are tried again. Each try is a separate call to attempt() and
        // counts towards an injection's `pass` and `times`.
        if (attempt(Step::Write, [&] { return (wrote = ::write(fd, data, size)) >= 0; })) {
            data += wrote;
            size -= static_cast<std::size_t>(wrote);
        } else if (errno != EINTR) {
            return last_os_error();
        }
    }
    return {};
}

std::string_view as_text(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

Result<UniqueFd> create_file(const std::filesystem::path& path, mode_t mode) {
    UniqueFd fd;
    if (!attempt(Step::Create, [&] {
            // An existing file is emptied and keeps its own mode, as `mode` applies only to a file
            // created here. O_NOFOLLOW makes the call fail when the last part of the path is a
            // symbolic link.
            fd = UniqueFd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode));
            return fd.valid();
        })) {
        return last_os_error();
    }
    return fd;
}

Result<void> write_all(int fd, std::string_view bytes) { return write_bytes(fd, bytes.data(), bytes.size()); }

Result<void> write_all(int fd, std::span<const std::uint8_t> bytes) { return write_all(fd, as_text(bytes)); }

Result<void> sync_file(int fd) {
    if (!attempt(Step::SyncFile, [&] { return ::fsync(fd) == 0; })) return last_os_error();
    return {};
}

// Only starts writing the range out, without waiting. The result is ignored because this does not
// make the data durable; sync_file() does, and reports failures.
void start_writeback(int fd, off_t offset, off_t length) {
    ::sync_file_range(fd, offset, length, SYNC_FILE_RANGE_WRITE);
}

Result<void> set_mode(int fd, mode_t mode) {
    if (!attempt(Step::SetMode, [&] { return ::fchmod(fd, mode) == 0; })) return last_os_error();
    return {};
}

Result<void> close_file(UniqueFd& fd) {
    // An injected failure still closes: a descriptor is given up whatever close() says.
    if (!attempt(Step::Close, [&] { return fd.close() == 0; })) {
        // Taken before the second close, which may change errno.
        auto error = last_os_error();
        if (fd.valid()) fd.close();
        return error;
    }
    return {};
}

Result<void> rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (!attempt(Step::Rename, [&] { return ::rename(from.c_str(), to.c_str()) == 0; })) return last_os_error();
    return {};
}

Result<void> link(const std::filesystem::path& existing, const std::filesystem::path& new_name) {
    if (!attempt(Step::Link, [&] { return ::link(existing.c_str(), new_name.c_str()) == 0; })) return last_os_error();
    return {};
}

Result<void> sync_folder(const std::filesystem::path& folder) {
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) return last_os_error();
    // fsync() gives EINVAL for a descriptor that does not support syncing; that counts as success,
    // so saving still works on such file systems.
    if (!attempt(Step::SyncFolder, [&] { return ::fsync(fd.get()) == 0; }) && errno != EINVAL) return last_os_error();
    return {};
}

// Each step runs only if the one before it succeeded, and a failure after creation removes the
// temporary. A failed creation returns early and unlinks nothing. The close is checked too, as it
// can report a write error late.
Result<void> write_synced_file(const std::filesystem::path& temporary, std::string_view bytes, mode_t mode) {
    auto file = create_file(temporary, mode);
    if (!file) return std::unexpected(file.error());
    Result<void> done = write_all(file->get(), bytes);
    if (done) done = sync_file(file->get());
    if (done) done = close_file(*file);
    if (!done) ::unlink(temporary.c_str());
    return done;
}

Result<void> write_synced_file(const std::filesystem::path& temporary, std::span<const std::uint8_t> bytes,
                               mode_t mode) {
    return write_synced_file(temporary, as_text(bytes), mode);
}

Result<void> move_into_place(const std::filesystem::path& temporary, const std::filesystem::path& target) {
    // rename() swaps the target in one step, so readers find either the old file or the new one.
    // Both paths must be on the same file system.
    if (auto moved = file_io::rename(temporary, target); !moved) {
        ::unlink(temporary.c_str());
        return moved;
    }
    // The new name is durable only once the folder is synced. An error from here comes after the
    // target has already been replaced.
    return sync_folder(target.parent_path());
}

Result<void> replace_file_durably(const std::filesystem::path& temporary, const std::filesystem::path& target,
                                  std::string_view bytes) {
    // The bytes are synced before the rename, so that a crash does not leave the target's name on
    // a half-written file.
    if (auto written = write_synced_file(temporary, bytes); !written) return written;
    return move_into_place(temporary, target);
}

Result<void> replace_file_durably(const std::filesystem::path& temporary, const std::filesystem::path& target,
                                  std::span<const std::uint8_t> bytes) {
    return replace_file_durably(temporary, target, as_text(bytes));
}

namespace testing {

InjectedFailure::InjectedFailure(Step step, int error, int pass, int times) {
    std::lock_guard lock(injections_mutex);
    id_ = next_injection_id++;
    injections.push_back({id_, step, error, pass, times});
    any_injection.store(true, std::memory_order_release);
}

InjectedFailure::~InjectedFailure() {
    std::lock_guard lock(injections_mutex);
    std::erase_if(injections, [this](const Injection& injection) { return injection.id == id_; });
    // The flag stays set while other injections are alive.
    any_injection.store(!injections.empty(), std::memory_order_release);
}

int InjectedFailure::failed() const {
    std::lock_guard lock(injections_mutex);
    // The count is kept in the list's entry, where injected() raises it, so it is looked up by id.
    for (const auto& injection : injections) {
        if (injection.id == id_) return injection.failed;
    }
    return 0;
}

}  // namespace testing
}  // namespace korvo::file_io
