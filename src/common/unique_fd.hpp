#pragma once

#include <utility>

#include <unistd.h>

namespace korvo {

// Owns one file descriptor and closes it when the scope ends, so an early return cannot leak it.
// A negative value means "no descriptor"; it is what a failed open() gives, so the result of
// open() can be wrapped before it is checked.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) noexcept : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            reset();
            fd_ = other.release();
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { reset(); }

    int get() const noexcept { return fd_; }
    bool valid() const noexcept { return fd_ >= 0; }

    // Gives up ownership without closing.
    int release() noexcept { return std::exchange(fd_, -1); }

    // Closes now and returns close()'s result (0, or -1 with errno set). Callers on a write path
    // must check it: a delayed write error can surface only here. The descriptor is given up
    // either way, since retrying close() after a failure may close an unrelated, reused number.
    int close() noexcept { return ::close(release()); }

private:
    void reset() noexcept {
        if (fd_ >= 0) ::close(release());
    }

    int fd_ = -1;
};

}  // namespace korvo
