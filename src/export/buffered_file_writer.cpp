#include "export/buffered_file_writer.hpp"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace korvo::image_export {

Result<BufferedFileWriter> BufferedFileWriter::create(const std::filesystem::path& path) {
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd.valid()) return std::unexpected(AppError::from_errno(errno));
    return BufferedFileWriter(std::move(fd));
}

BufferedFileWriter::BufferedFileWriter(BufferedFileWriter&& other) noexcept
    : fd_(std::move(other.fd_)),
      first_error_(other.first_error_),
      buffered_(std::exchange(other.buffered_, 0)),
      buffer_(other.buffer_) {}

bool BufferedFileWriter::write_all(const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd_.get(), data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            first_error_ = errno;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

bool BufferedFileWriter::flush_buffer() {
    if (buffered_ == 0) return true;
    const bool ok = write_all(buffer_.data(), buffered_);
    buffered_ = 0;
    return ok;
}

bool BufferedFileWriter::write(std::span<const std::uint8_t> bytes) {
    if (first_error_ != 0 || !fd_.valid()) return false;
    if (buffered_ + bytes.size() <= kBufferSize) {
        std::memcpy(buffer_.data() + buffered_, bytes.data(), bytes.size());
        buffered_ += bytes.size();
        return true;
    }
    if (!flush_buffer()) return false;
    // Large pieces skip the buffer rather than being copied through it 8 KiB at a time.
    if (bytes.size() >= kBufferSize) return write_all(bytes.data(), bytes.size());
    std::memcpy(buffer_.data(), bytes.data(), bytes.size());
    buffered_ = bytes.size();
    return true;
}

Result<void> BufferedFileWriter::close() {
    if (!fd_.valid()) return std::unexpected(AppError::from_errno(EBADF));
    if (first_error_ == 0) flush_buffer();
    if (fd_.close() != 0 && first_error_ == 0) first_error_ = errno;
    if (first_error_ != 0) return std::unexpected(AppError::from_errno(first_error_));
    return {};
}

Result<void> write_file_no_follow(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    auto writer = BufferedFileWriter::create(path);
    if (!writer) return std::unexpected(writer.error());
    writer->write(bytes);
    return writer->close();
}

}  // namespace korvo::image_export
