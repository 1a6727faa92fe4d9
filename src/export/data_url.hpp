#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "common/app_error.hpp"

namespace korvo::image_export {

// The bytes a data URL carries. The header (before the first comma) decides the decoding:
// ";base64" anywhere in it means Base64, anything else means percent-encoding. Text without a
// comma is taken as the file's bytes unchanged. The media type is not checked.
Result<std::vector<std::uint8_t>> decode_data_url(std::string_view data_url);

}  // namespace korvo::image_export
