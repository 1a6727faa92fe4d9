#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "common/app_error.hpp"

namespace korvo::storage {

// The only schema version this build reads and writes.
inline constexpr std::string_view kSchemaVersion = "1.0.0";

// Checks that `text` is one JSON object carrying the board header: `schemaVersion` (exactly
// kSchemaVersion), `id` and `title` (strings), `createdAt` and `updatedAt` (unsigned 64-bit
// integers written without sign, fraction or exponent), none of them twice. Other keys are not
// looked at. The text is never changed.
//
// Errors are Storage errors: "Board schema validation failed: <reason>" or
// "Unsupported schema version: '<found>' (expected '1.0.0')".
//
// A string whose capacity leaves kHeaderCheckPadding bytes after its size is checked in place;
// any other is copied once.
Result<void> check_board_header(const std::string& text);

// Spare capacity that lets the check read a text in place (the JSON parser reads ahead in blocks).
inline constexpr std::size_t kHeaderCheckPadding = 64;

}  // namespace korvo::storage
