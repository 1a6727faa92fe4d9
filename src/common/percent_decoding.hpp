#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace korvo {

// Decodes the body of a data URL that is not Base64: "%" followed by two hex digits
// (either case) becomes that byte and every other byte is copied; "+" stays "+".
// A malformed escape keeps the "%" and is handled the way exported files have always
// been written: the two bytes after it are dropped, except that a pair which is not
// valid UTF-8 text counts as "00" and writes a zero byte; a "%" with one byte after it
// keeps the "%" and drops that byte; a final "%" is kept.
std::vector<std::uint8_t> percent_decode(std::string_view text);

}  // namespace korvo
