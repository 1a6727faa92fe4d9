#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace korvo::ssrf {

// Reads one UTF-8 encoded code point starting at `pos` and advances `pos` past it.
// nullopt for a malformed, overlong or surrogate sequence (pos is then left unchanged).
std::optional<char32_t> next_code_point(std::string_view text, std::size_t& pos);

bool is_valid_utf8(std::string_view text);

// The white-space code points of Unicode (White_Space property), ASCII ones included.
bool is_unicode_whitespace(char32_t code_point);

// Removes Unicode white space from both ends. Text that is not valid UTF-8 is trimmed
// only as far as its ends decode.
std::string_view trim_unicode_whitespace(std::string_view text);

std::string ascii_lower(std::string_view text);

}  // namespace korvo::ssrf
