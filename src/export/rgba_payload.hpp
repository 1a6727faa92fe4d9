#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "common/app_error.hpp"

namespace korvo::image_export {

// Decodes an RGBA payload sent as Base64, either bare or as a data URL: when the text holds a
// comma after its first character, only what follows the first comma is decoded. White space
// around the Base64 text is ignored. A failure is "Base64 decode error: {reason}".
Result<std::vector<std::uint8_t>> decode_rgba_payload(std::string_view text);

// Strict Base64 with the export error for a failure, for payloads already cut out of their text.
// Unicode white space at both ends is ignored, as the asset store ignores it.
Result<std::vector<std::uint8_t>> decode_base64_payload(std::string_view base64);

}  // namespace korvo::image_export
