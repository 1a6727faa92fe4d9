#include "export/rgba_payload.hpp"

#include <string>

#include "common/base64.hpp"

namespace korvo::image_export {

std::string_view trim_ascii_whitespace(std::string_view text) {
    constexpr std::string_view kWhitespace = " \t\n\r\f\v";
    const auto first = text.find_first_not_of(kWhitespace);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kWhitespace);
    return text.substr(first, last - first + 1);
}

Result<std::vector<std::uint8_t>> decode_base64_payload(std::string_view base64) {
    auto decoded = decode_base64_strict_with_error(trim_ascii_whitespace(base64));
    if (!decoded) return std::unexpected(AppError::export_error("Base64 decode error: " + decoded.error()));
    return std::move(*decoded);
}

Result<std::vector<std::uint8_t>> decode_rgba_payload(std::string_view text) {
    const auto comma = text.find(',');
    if (comma != std::string_view::npos && comma > 0) text.remove_prefix(comma + 1);
    return decode_base64_payload(text);
}

}  // namespace korvo::image_export
