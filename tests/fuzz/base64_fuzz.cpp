// Strict Base64: whatever text is accepted must be the one canonical encoding of its bytes,
// and any bytes must survive encoding and decoding.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "common/base64.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto decoded = korvo::decode_base64_strict(text);
    const auto explained = korvo::decode_base64_strict_with_error(text);
    if (decoded.has_value() != explained.has_value()) std::abort();
    if (decoded && korvo::encode_base64(*decoded) != text) std::abort();

    const std::vector<std::uint8_t> bytes(data, data + size);
    const auto round_trip = korvo::decode_base64_strict(korvo::encode_base64(bytes));
    if (!round_trip || *round_trip != bytes) std::abort();
    return 0;
}
