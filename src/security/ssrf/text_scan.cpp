/*
 * Decodes UTF-8 strictly and builds validation and white-space trimming on that one decoder.
 * Callers walk the text through the position it advances; since a failure leaves the position
 * unchanged, they must stop on nullopt. Lower-casing works on bytes and needs no decoding.
 */
#include "security/ssrf/text_scan.hpp"

#include <algorithm>
#include <cstdint>

namespace korvo::ssrf {

std::optional<char32_t> next_code_point(std::string_view text, std::size_t& pos) {
    if (pos >= text.size()) return std::nullopt;
    const auto lead = static_cast<std::uint8_t>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t length = 0;
    char32_t value = 0;
    // Lowest code point that needs this many bytes; anything below it is an overlong form. C0 80
    // decodes to 0, under 0x80, and is refused.
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() - pos < length) return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        const auto continuation = static_cast<std::uint8_t>(text[pos + i]);
        if ((continuation & 0xC0) != 0x80) return std::nullopt;
        // Each continuation byte adds six bits: E2 80 83 goes from 0x2 to 0x80 to 0x2003.
        value = (value << 6) | (continuation & 0x3F);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return std::nullopt;
    pos += length;
    return value;
}

bool is_valid_utf8(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (!next_code_point(text, pos)) return false;
    }
    return true;
}

bool is_unicode_whitespace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

namespace {

// Length in bytes of the white-space code point that ends at `end`, or 0.
std::size_t trailing_whitespace_length(std::string_view text, std::size_t end) {
    // Tries ever longer endings until one decodes. For a three-byte space, lengths 1 and 2 start
    // on continuation bytes and fail. The `pos == end` test rejects a character that stops short
    // of the end, as with "a" before a stray 0x80.
    for (std::size_t length = 1; length <= 4 && length <= end; ++length) {
        std::size_t pos = end - length;
        const auto code_point = next_code_point(text, pos);
        if (code_point && pos == end) return is_unicode_whitespace(*code_point) ? length : 0;
    }
    return 0;
}

}  // namespace

std::string_view trim_unicode_whitespace(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t next = begin;
        const auto code_point = next_code_point(text, next);
        if (!code_point || !is_unicode_whitespace(*code_point)) break;
        begin = next;
    }
    std::size_t end = text.size();
    // Text made up of white space leaves `begin` at the end, so this loop is skipped and the
    // result is empty.
    while (end > begin) {
        const std::size_t length = trailing_whitespace_length(text, end);
        if (length == 0) break;
        end -= length;
    }
    // The result is a view into the caller's text and must not outlive it.
    return text.substr(begin, end - begin);
}

std::string ascii_lower(std::string_view text) {
    std::string lowered(text);
    std::ranges::transform(lowered, lowered.begin(), [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lowered;
}

}  // namespace korvo::ssrf
