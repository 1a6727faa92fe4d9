#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace korvo::image_export {

// Where an encoder sends its output, so the same encoder writes files and memory.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    // False when the bytes could not be taken; the encoder then stops.
    virtual bool write(std::span<const std::uint8_t> bytes) = 0;
};

class MemorySink final : public ByteSink {
public:
    bool write(std::span<const std::uint8_t> bytes) override {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return true;
    }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace korvo::image_export
