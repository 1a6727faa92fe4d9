#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvo {

// Decodes standard-alphabet Base64 (A-Z a-z 0-9 + /) with mandatory '=' padding.
// Anything else is refused with std::nullopt: whitespace, URL-safe characters,
// missing or excess padding, padding in the middle, and non-zero bits in the
// unused low bits of the final group (so every accepted text has exactly one
// byte sequence, and every byte sequence exactly one accepted text).
std::optional<std::vector<std::uint8_t>> decode_base64_strict(std::string_view text);

// The same decoder, saying why a text was refused (e.g. "Invalid symbol 45, offset 3.")
// for callers that show the reason to the user.
std::expected<std::vector<std::uint8_t>, std::string> decode_base64_strict_with_error(std::string_view text);

// Encodes bytes as standard-alphabet Base64 with '=' padding.
std::string encode_base64(std::span<const std::uint8_t> bytes);

}  // namespace korvo
