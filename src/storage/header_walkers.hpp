#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "common/app_error.hpp"

namespace korvo::storage {

// Fast path: full validation with simdjson, then the header fields from the top level of the tree
// that validation built (an on-demand pass only where the tree loses a number's sign). `capacity`
// must leave simdjson's padding readable after `text`. Nullopt when simdjson rejects the text,
// which also happens to valid JSON (integers beyond 64 bits, deep nesting): the exact walker then
// decides and words the error.
std::optional<Result<void>> check_header_fast(std::string_view text, std::size_t capacity);

// Exact path: a strict streaming parse with nlohmann-json that accepts any valid JSON and reports
// the position of a syntax error.
Result<void> check_header_exact(std::string_view text);

}  // namespace korvo::storage
