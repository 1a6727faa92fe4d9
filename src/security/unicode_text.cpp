#include "security/unicode_text.hpp"

#include <algorithm>

#include <simdjson.h>

namespace korvo::security {
namespace {

struct Decoded {
    char32_t code_point;  // U+FFFD when the sequence is invalid
    std::size_t length;   // bytes consumed, at least 1
    bool valid;
};

// Decodes one UTF-8 sequence at `pos`. An invalid sequence consumes its maximal valid
// prefix, so one broken character turns into one replacement character.
Decoded decode_at(std::string_view text, std::size_t pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) return {lead, 1, true};

    std::size_t needed = 0;
    char32_t value = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the first continuation byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        needed = 1;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        needed = 2;
        value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;       // no overlong forms
        if (lead == 0xED) high = 0x9F;      // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        needed = 3;
        value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;       // no overlong forms
        if (lead == 0xF4) high = 0x8F;      // nothing above U+10FFFF
    } else {
        return {U'\uFFFD', 1, false};
    }

    std::size_t length = 1;
    for (std::size_t i = 0; i < needed; ++i) {
        if (pos + length >= text.size()) return {U'\uFFFD', length, false};
        const unsigned char next = byte(pos + length);
        const unsigned char min = i == 0 ? low : 0x80;
        const unsigned char max = i == 0 ? high : 0xBF;
        if (next < min || next > max) return {U'\uFFFD', length, false};
        value = (value << 6) | (next & 0x3F);
        ++length;
    }
    return {value, length, true};
}

}  // namespace

bool is_unicode_whitespace(char32_t cp) {
    return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
           (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
           cp == 0x3000;
}

std::size_t skip_unicode_whitespace(std::string_view text, std::size_t from) {
    std::size_t pos = from;
    while (pos < text.size()) {
        const Decoded decoded = decode_at(text, pos);
        if (!decoded.valid || !is_unicode_whitespace(decoded.code_point)) break;
        pos += decoded.length;
    }
    return pos;
}

std::string_view trim_unicode_whitespace(std::string_view text) {
    const std::size_t start = skip_unicode_whitespace(text);
    std::size_t end = start;
    for (std::size_t pos = start; pos < text.size();) {
        const Decoded decoded = decode_at(text, pos);
        pos += decoded.length;
        if (!decoded.valid || !is_unicode_whitespace(decoded.code_point)) end = pos;
    }
    return text.substr(start, end - start);
}

bool is_valid_utf8(std::string_view bytes) { return simdjson::validate_utf8(bytes.data(), bytes.size()); }

std::optional<std::size_t> valid_utf8_prefix(std::string_view bytes) {
    // The last character starts at most three bytes before the end; a lead byte there whose
    // sequence runs past the end is left for the next part.
    std::size_t whole = bytes.size();
    for (std::size_t back = 1; back <= std::min<std::size_t>(3, bytes.size()); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        if (length > back) whole = bytes.size() - back;
        break;
    }
    if (!is_valid_utf8(bytes.substr(0, whole))) return std::nullopt;
    return whole;
}

std::string to_utf8_lossy(std::string_view bytes) {
    if (is_valid_utf8(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + 8);
    for (std::size_t pos = 0; pos < bytes.size();) {
        const Decoded decoded = decode_at(bytes, pos);
        if (decoded.valid) out.append(bytes.substr(pos, decoded.length));
        else out += "\xEF\xBF\xBD";  // U+FFFD
        pos += decoded.length;
    }
    return out;
}

}  // namespace korvo::security
