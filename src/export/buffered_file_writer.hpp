#pragma once

#include <array>
#include <optional>
#include <filesystem>

#include "common/app_error.hpp"
#include "common/unique_fd.hpp"
#include "export/byte_sink.hpp"

namespace korvo::image_export {

// Writes a new or truncated file through an 8 KiB buffer. The file is opened without following
// a symbolic link at the end of its path: a target that was checked to be a plain file name
// cannot be swapped for a link before it is written.
class BufferedFileWriter final : public ByteSink {
public:
    static Result<BufferedFileWriter> create(const std::filesystem::path& path);

    BufferedFileWriter(BufferedFileWriter&& other) noexcept;
    BufferedFileWriter& operator=(BufferedFileWriter&&) = delete;
    ~BufferedFileWriter() override = default;

    bool write(std::span<const std::uint8_t> bytes) override;
    // Writes what is buffered and closes the file; reports the first failure seen, if any.
    Result<void> close();

private:
    explicit BufferedFileWriter(UniqueFd fd) : fd_(std::move(fd)) {}
    bool flush_buffer();
    bool write_all(std::span<const std::uint8_t> bytes);

    static constexpr std::size_t kBufferSize = 8192;
    UniqueFd fd_;
    std::optional<AppError> first_error_;
    std::size_t buffered_ = 0;
    std::array<std::uint8_t, kBufferSize> buffer_{};
};

// Creates or truncates `path` (never through a link at its end) and writes `bytes` to it.
Result<void> write_file_no_follow(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace korvo::image_export
