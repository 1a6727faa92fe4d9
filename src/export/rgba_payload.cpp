/*
 * Turns Base64 text, with or without a data URL header, into bytes: the header is cut first, then
 * the rest is trimmed and decoded.
 */
#include "export/rgba_payload.hpp"

#include <string>

#include "common/base64.hpp"
#include "security/unicode_text.hpp"

namespace korvo::image_export {

Result<std::vector<std::uint8_t>> decode_base64_payload(std::string_view base64) {
    auto decoded = decode_base64_strict_with_error(security::trim_unicode_whitespace(base64));
    if (!decoded) return std::unexpected(AppError::export_error("Base64 decode error: " + decoded.error()));
    return std::move(*decoded);
}

Result<std::vector<std::uint8_t>> decode_rgba_payload(std::string_view text) {
    const auto comma = text.find(',');
    // "data:x;base64,AAAA" leaves "AAAA"; with a comma at index 0 nothing is cut.
    if (comma != std::string_view::npos && comma > 0) text.remove_prefix(comma + 1);
    return decode_base64_payload(text);
}

}  // namespace korvo::image_export
