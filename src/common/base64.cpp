/*
 * Converts between bytes and Base64 text by table lookup, four characters for three bytes.
 * Decoding first checks the length and counts the padding, so that the output can be sized
 * exactly; it then runs through the full groups and treats a padded last group on its own.
 */
#include "common/base64.hpp"

#include <array>

namespace korvo {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Real values run from 0 to 63, so the top two bits are set only in this marker. The 0xC0 tests in
// the decoder rely on that to check several characters with one OR.
constexpr std::uint8_t kInvalid = 0xFF;

constexpr std::array<std::uint8_t, 256> make_decode_table() {
    std::array<std::uint8_t, 256> table{};
    table.fill(kInvalid);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    }
    return table;
}

constexpr auto kDecodeTable = make_decode_table();

std::uint8_t sextet(char c) { return kDecodeTable[static_cast<unsigned char>(c)]; }

// The character is given as its byte value, which stays readable for control characters: the space
// in "ab c" gives "Invalid symbol 32, offset 2."
std::unexpected<std::string> invalid_symbol(std::string_view text, std::size_t offset) {
    return std::unexpected("Invalid symbol " + std::to_string(static_cast<unsigned char>(text[offset])) +
                           ", offset " + std::to_string(offset) + ".");
}

// Names the first character of a four-character group that is not in the alphabet.
std::unexpected<std::string> first_invalid_symbol(std::string_view text, std::size_t group_start,
                                                  std::size_t count) {
    for (std::size_t i = group_start; i < group_start + count; ++i) {
        if (sextet(text[i]) == kInvalid) return invalid_symbol(text, i);
    }
    return std::unexpected(std::string("Invalid symbol"));
}

}  // namespace

std::expected<std::vector<std::uint8_t>, std::string> decode_base64_strict_with_error(std::string_view text) {
    if (text.size() % 4 != 0) {
        return std::unexpected("Invalid input length " + std::to_string(text.size()) +
                               ": padded Base64 text is a multiple of 4 characters.");
    }
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        // The text has at least 4 characters here, so size() - 2 is in range. No more than two '='
        // count as padding: in "A===" the first one is taken as data and refused, since '=' is not
        // in the alphabet.
        padding = text[text.size() - 2] == '=' ? 2 : 1;
    }
    const std::size_t groups = text.size() / 4;
    const std::size_t full_groups = groups - (padding > 0 ? 1 : 0);

    // "TWFuTQ==" has 2 groups and 2 padding characters: 2 * 3 - 2 = 4 bytes, with one full group
    // for the loop. Empty text gives an empty vector.
    std::vector<std::uint8_t> out(groups * 3 - padding);
    std::uint8_t* dst = out.data();
    const char* src = text.data();
    // Validating the four sextets of a group together keeps the hot loop branch-light.
    for (std::size_t g = 0; g < full_groups; ++g, src += 4, dst += 3) {
        const std::uint8_t a = sextet(src[0]), b = sextet(src[1]), c = sextet(src[2]), d = sextet(src[3]);
        if ((a | b | c | d) & 0xC0) {
            return first_invalid_symbol(text, g * 4, 4);
        }
        // "TWFu" has the values 19, 22, 5 and 46, which join to 0x4D616E, the bytes of "Man".
        const std::uint32_t v = (std::uint32_t{a} << 18) | (std::uint32_t{b} << 12) | (std::uint32_t{c} << 6) | d;
        dst[0] = static_cast<std::uint8_t>(v >> 16);
        dst[1] = static_cast<std::uint8_t>(v >> 8);
        dst[2] = static_cast<std::uint8_t>(v);
    }
    if (padding == 0) {
        return out;
    }

    // Final group: "xx==" carries one byte and "xxx=" two; the bits below them must be
    // zero, or the text is not the one canonical encoding of its bytes.
    const std::size_t start = full_groups * 4;
    const std::size_t data_chars = 4 - padding;
    const std::uint8_t a = sextet(src[0]), b = sextet(src[1]);
    // The loop has left src and dst at the last group. With two padding characters src[2] is '=',
    // which would look invalid, so zero takes its place.
    const std::uint8_t c = padding == 1 ? sextet(src[2]) : 0;
    if ((a | b | c) & 0xC0) {
        return first_invalid_symbol(text, start, data_chars);
    }
    // "TQ==" ends in Q = 16, whose low four bits are zero, and gives the byte 0x4D. "TR==" ends in
    // R = 17, which leaves a 1 behind, and is refused with "Invalid last symbol 82, offset 1."
    const std::uint8_t unused_bits = padding == 2 ? (b & 0x0F) : (c & 0x03);
    if (unused_bits != 0) {
        return std::unexpected("Invalid last symbol " +
                               std::to_string(static_cast<unsigned char>(text[start + data_chars - 1])) +
                               ", offset " + std::to_string(start + data_chars - 1) + ".");
    }
    dst[0] = static_cast<std::uint8_t>((a << 2) | (b >> 4));
    if (padding == 1) {
        dst[1] = static_cast<std::uint8_t>((b << 4) | (c >> 2));
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> decode_base64_strict(std::string_view text) {
    auto decoded = decode_base64_strict_with_error(text);
    if (!decoded) return std::nullopt;
    return std::move(*decoded);
}

std::string encode_base64(std::span<const std::uint8_t> bytes) {
    // Rounds up to whole groups and fills them with '=', so the tail below writes only its data
    // characters. 4 bytes give 8 characters, of which the last two stay '='.
    std::string out((bytes.size() + 2) / 3 * 4, '=');
    char* dst = out.data();
    std::size_t i = 0;
    // Written as i + 3 <= size() because size() - 3 would wrap round for inputs shorter than 3
    // bytes.
    for (; i + 3 <= bytes.size(); i += 3, dst += 4) {
        const std::uint32_t v = (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        dst[0] = kAlphabet[(v >> 18) & 0x3F];
        dst[1] = kAlphabet[(v >> 12) & 0x3F];
        dst[2] = kAlphabet[(v >> 6) & 0x3F];
        dst[3] = kAlphabet[v & 0x3F];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // Missing bytes count as zero, which leaves the unused low bits zero, as the strict
        // decoder demands.
        const std::uint32_t v = (std::uint32_t{bytes[i]} << 16) | (rest == 2 ? std::uint32_t{bytes[i + 1]} << 8 : 0);
        dst[0] = kAlphabet[(v >> 18) & 0x3F];
        dst[1] = kAlphabet[(v >> 12) & 0x3F];
        if (rest == 2) dst[2] = kAlphabet[(v >> 6) & 0x3F];
    }
    return out;
}

}  // namespace korvo
