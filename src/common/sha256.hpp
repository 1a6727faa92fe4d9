#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace korvo {

// SHA-256 of the bytes as 64 lower-case hexadecimal characters.
std::string compute_sha256(std::span<const std::uint8_t> bytes);

}  // namespace korvo
