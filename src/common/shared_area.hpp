#pragma once

#include <cstddef>
#include <expected>
#include <span>
#include <string>

#include "common/unique_fd.hpp"

namespace korvo {

// A block of memory that two processes map at once: an anonymous memory file (memfd) mapped
// shared and read-write. It is touched when it is made, so neither side pays for fresh pages while
// a large text is written into it or read out of it.
//
// The maker seals the file's size: the other process cannot shrink it under the maker's mapping
// (reading a truncated page would kill the reader with SIGBUS), nor grow it.
class SharedArea {
public:
    // A new area of `size` bytes (at least one), zero-filled, with its size sealed.
    static std::expected<SharedArea, std::string> create(std::size_t size);

    SharedArea(SharedArea&& other) noexcept;
    SharedArea& operator=(SharedArea&& other) noexcept;
    SharedArea(const SharedArea&) = delete;
    SharedArea& operator=(const SharedArea&) = delete;
    ~SharedArea();

    std::span<char> bytes() const { return {data_, size_}; }
    std::size_t size() const { return size_; }
    int fd() const { return fd_.get(); }

    // Maps the area behind a descriptor that another process made over `place`, memory this
    // process already owns (page-aligned, exactly the file's size), in place of what was there.
    static std::expected<void, std::string> map_over(const UniqueFd& fd, std::span<char> place);
    // Puts private zero-filled memory back over a `place` that map_over() used, so that its owner
    // gets back memory of its own.
    static void restore_private(std::span<char> place);

private:
    SharedArea(UniqueFd fd, char* data, std::size_t size) : fd_(std::move(fd)), data_(data), size_(size) {}
    void unmap();

    UniqueFd fd_;
    char* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace korvo
