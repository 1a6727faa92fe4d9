// Percent-decoding of data URL bodies: never grows its input, leaves text without "%" alone,
// and undoes a full escaping of any bytes. Whole data URLs go through the export decoder too.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "common/percent_decoding.hpp"
#include "export/data_url.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::uint8_t> bytes(data, data + size);

    const std::vector<std::uint8_t> decoded = korvo::percent_decode(text);
    if (decoded.size() > size) std::abort();
    if (text.find('%') == std::string_view::npos && decoded != bytes) std::abort();

    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    for (const std::uint8_t byte : bytes) {
        escaped += '%';
        escaped += kHex[byte >> 4];
        escaped += kHex[byte & 0x0F];
    }
    if (korvo::percent_decode(escaped) != bytes) std::abort();

    (void)korvo::image_export::decode_data_url(text);
    return 0;
}
