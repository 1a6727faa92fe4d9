/*
 * Splits a data URL at its first comma and passes the rest to the decoder that the header selects.
 */
#include "export/data_url.hpp"

#include "common/percent_decoding.hpp"
#include "export/rgba_payload.hpp"

namespace korvo::image_export {

Result<std::vector<std::uint8_t>> decode_data_url(std::string_view data_url) {
    const auto comma = data_url.find(',');
    if (comma == std::string_view::npos) return std::vector<std::uint8_t>(data_url.begin(), data_url.end());
    const std::string_view header = data_url.substr(0, comma);
    const std::string_view body = data_url.substr(comma + 1);
    // For "data:image/png;base64,AAAA" the body is "AAAA" and goes to the Base64 decoder.
    if (header.find(";base64") != std::string_view::npos) return decode_base64_payload(body);
    return percent_decode(body);
}

}  // namespace korvo::image_export
