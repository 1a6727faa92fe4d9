#include <gtest/gtest.h>

#include "common/percent_decoding.hpp"

namespace korvo {
namespace {

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

TEST(PercentDecoding, DecodesEscapesAndCopiesEverythingElse) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"", ""},
        {"plain text+more", "plain text+more"},           // "+" stays a plus
        {"%3Csvg%20a%3d%22b%22%3E", "<svg a=\"b\">"},      // either letter case
        {"%E2%9C%93", "\xe2\x9c\x93"},                      // bytes of one UTF-8 character
        {"%00end", std::string_view("\0end", 4)},
        {"100%", "100%"},                                   // final "%" kept
        {"50%2", "50%"},                                    // one byte after "%": "%" kept, byte dropped
        {"a%zzb", "a%b"},                                   // unreadable pair: "%" kept, pair dropped
        {"a%4gb", "a%b"},
        {"%%41", "%1"},                                     // the pair "%4" is unreadable, then "1" is copied
        {"%+1x", "%x"},                                     // a sign is not a hex digit
        {"\xc3\xa9%41", "\xc3\xa9" "A"},                   // other non-ASCII bytes are copied
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(percent_decode(input), bytes_of(expected)) << input;
    }
}

TEST(PercentDecoding, PairsThatAreNotUtf8TextCountAsZero) {
    // "%" followed by a lone continuation byte and a letter: not UTF-8 text, so a zero byte.
    EXPECT_EQ(percent_decode("x%\x80" "Ay"), (std::vector<std::uint8_t>{'x', 0, 'y'}));
    // An ASCII byte followed by the start of a two-byte character is not text either; the
    // character's second byte is then copied on its own.
    EXPECT_EQ(percent_decode("%A\xc3\xa9"), (std::vector<std::uint8_t>{0, 0xa9}));
    // A whole two-byte character is text but not hex: "%" kept, character dropped.
    EXPECT_EQ(percent_decode("%\xc3\xa9!"), (std::vector<std::uint8_t>{'%', '!'}));
}

}  // namespace
}  // namespace korvo
