#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace korvo::security {

// Text helpers for input that arrives as bytes (paths, SVG payloads, bridge arguments).

// Unicode White_Space: the ASCII controls 9-13, space, NEL, NBSP and the wide spaces.
bool is_unicode_whitespace(char32_t code_point);

// Offset of the first byte at or after `from` that does not start a Unicode white-space
// character. Invalid sequences count as non-white-space.
std::size_t skip_unicode_whitespace(std::string_view text, std::size_t from = 0);

// `text` without Unicode white space at either end.
std::string_view trim_unicode_whitespace(std::string_view text);

bool is_valid_utf8(std::string_view bytes);

// For a text that arrives in parts: how many bytes at the start of `bytes` are whole, valid UTF-8
// characters, leaving out a last character the end of `bytes` cuts short; nullopt when an invalid
// sequence comes before that point.
std::optional<std::size_t> valid_utf8_prefix(std::string_view bytes);

// `bytes` as UTF-8, each maximal invalid subsequence replaced by U+FFFD.
std::string to_utf8_lossy(std::string_view bytes);

}  // namespace korvo::security
