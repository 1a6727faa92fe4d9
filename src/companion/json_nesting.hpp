#pragma once

#include <cstddef>
#include <string_view>

namespace korvo::companion {

// Deepest nesting of arrays and objects a posted payload may have. The JSON library parses, copies and
// writes nested values recursively, so a small body of brackets would otherwise overflow the stack.
inline constexpr std::size_t kMaxJsonNesting = 1000;

// True when the text opens more than `limit` arrays or objects inside one another (brackets inside
// strings do not count). Malformed text is left for the parser to describe.
bool nesting_exceeds(std::string_view json_text, std::size_t limit);

}  // namespace korvo::companion
