/*
 * Collects small writes in memory and passes them to the file in larger blocks, remembering a
 * failure until the end. After a failed write each later one is refused, and close() returns that
 * error. The destructor does not flush, so close() must be called or up to 8192 buffered bytes are
 * lost.
 */
#include "export/buffered_file_writer.hpp"

#include <cerrno>
#include <cstring>
#include <utility>

#include "common/file_io.hpp"

namespace korvo::image_export {

Result<BufferedFileWriter> BufferedFileWriter::create(const std::filesystem::path& path) {
    auto fd = file_io::create_file(path);
    if (!fd) return std::unexpected(fd.error());
    return BufferedFileWriter(std::move(*fd));
}

BufferedFileWriter::BufferedFileWriter(BufferedFileWriter&& other) noexcept
    : fd_(std::move(other.fd_)),
      first_error_(std::move(other.first_error_)),
      buffered_(std::exchange(other.buffered_, 0)),
      buffer_(other.buffer_) {}

bool BufferedFileWriter::write_all(std::span<const std::uint8_t> bytes) {
    auto written = file_io::write_all(fd_.get(), bytes);
    if (!written) first_error_ = written.error();
    return written.has_value();
}

bool BufferedFileWriter::flush_buffer() {
    if (buffered_ == 0) return true;
    const bool ok = write_all({buffer_.data(), buffered_});
    buffered_ = 0;
    return ok;
}

bool BufferedFileWriter::write(std::span<const std::uint8_t> bytes) {
    if (first_error_ || !fd_.valid()) return false;
    // A piece that exactly fills the buffer still fits: 8000 bytes held plus 192 gives 8192, while
    // 193 more would flush first.
    if (buffered_ + bytes.size() <= kBufferSize) {
        std::memcpy(buffer_.data() + buffered_, bytes.data(), bytes.size());
        buffered_ += bytes.size();
        return true;
    }
    if (!flush_buffer()) return false;
    // Large pieces skip the buffer rather than being copied through it 8 KiB at a time.
    if (bytes.size() >= kBufferSize) return write_all(bytes);
    std::memcpy(buffer_.data(), bytes.data(), bytes.size());
    buffered_ = bytes.size();
    return true;
}

Result<void> BufferedFileWriter::close() {
    if (!fd_.valid()) return std::unexpected(AppError::from_errno(EBADF));
    // The flush result needs no check, because a failure is kept in first_error_ and takes
    // precedence over an error from closing.
    if (!first_error_) flush_buffer();
    auto closed = file_io::close_file(fd_);
    if (first_error_) return std::unexpected(*first_error_);
    return closed;
}

Result<void> write_file_no_follow(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    auto writer = BufferedFileWriter::create(path);
    if (!writer) return std::unexpected(writer.error());
    // The result can be dropped because close() reports a failed write.
    writer->write(bytes);
    return writer->close();
}

}  // namespace korvo::image_export
