#include <gtest/gtest.h>

#include "security/unicode_text.hpp"

namespace korvo::security {
namespace {

TEST(TrimUnicodeWhitespace, RemovesEveryKindOfSpaceAtBothEndsOnly) {
    struct Case {
        std::string_view text, trimmed;
    };
    const Case cases[] = {
        {"", ""},
        {" \t\n\v\f\r", ""},
        {"\u00A0\u2003\u3000/a b/c\u2028\u0085 ", "/a b/c"},
        {"\u200Bx", "\u200Bx"},          // zero-width space is not white space
        {"\xFF /p \xFE", "\xFF /p \xFE"},  // invalid bytes are kept, not trimmed
        {" \xE2\x80", "\xE2\x80"},         // a cut-off character is not white space
    };
    for (const Case& c : cases) EXPECT_EQ(trim_unicode_whitespace(c.text), c.trimmed) << c.text;
}

TEST(ToUtf8Lossy, ReplacesEachBrokenSequenceOnce) {
    EXPECT_EQ(to_utf8_lossy("/home/\xC3\xA9t\xC3\xA9"), "/home/\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(to_utf8_lossy("a\xFF" "b"), "a\uFFFD" "b");
    EXPECT_EQ(to_utf8_lossy("a\xE2\x82" "b"), "a\uFFFD" "b");           // truncated 3-byte sequence
    EXPECT_EQ(to_utf8_lossy("\xED\xA0\x80"), "\uFFFD\uFFFD\uFFFD");     // surrogate: never valid
    EXPECT_EQ(to_utf8_lossy("\xC0\xAF"), "\uFFFD\uFFFD");               // overlong form
}

}  // namespace
}  // namespace korvo::security
