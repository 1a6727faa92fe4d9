#include <gtest/gtest.h>

#include "common/base64.hpp"

namespace korvo {
namespace {

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    // RFC 4648, section 10.
    const std::pair<std::string_view, std::string_view> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(encode_base64(bytes_of(plain)), encoded);
        EXPECT_EQ(decode_base64_strict(encoded), bytes_of(plain)) << encoded;
    }
    // Every byte value, and both characters beyond the letters and digits.
    std::vector<std::uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[i] = static_cast<std::uint8_t>(i);
    const std::string text = encode_base64(all);
    EXPECT_NE(text.find('+'), std::string::npos);
    EXPECT_NE(text.find('/'), std::string::npos);
    EXPECT_EQ(decode_base64_strict(text), all);
    EXPECT_EQ(decode_base64_strict("+/+/"), (std::vector<std::uint8_t>{0xfb, 0xff, 0xbf}));
}

TEST(Base64, RefusesEverythingButTheOneCanonicalText) {
    const std::string_view refused[] = {
        "Zg",         // padding missing
        "Zm8",        // padding missing
        "Zg=",        // padding short
        "Zg===",      // padding long
        "Zh==",       // unused bits set in a one-byte group
        "Zm9=",       // unused bits set in a two-byte group
        "Zg==Zg==",   // padding before the end
        "Z===",       // a group with a single character
        "====",       // nothing but padding
        "Zm 9v",      // white space
        "Zm9v\n",     // trailing newline
        "-_8=",       // URL-safe alphabet
        "Zm9\xc3\xa9", // non-ASCII byte
        "Zm=v",       // padding in the middle of a group
        "Zm9v=",      // stray padding after a full group
    };
    for (const std::string_view text : refused) {
        EXPECT_FALSE(decode_base64_strict(text).has_value()) << text;
        EXPECT_FALSE(decode_base64_strict_with_error(text).has_value()) << text;
    }
}

TEST(Base64, ExplainsARefusal) {
    EXPECT_EQ(decode_base64_strict_with_error("Zm-v").error(), "Invalid symbol 45, offset 2.");
    EXPECT_EQ(decode_base64_strict_with_error("Zm9vZh==").error(), "Invalid last symbol 104, offset 5.");
    EXPECT_EQ(decode_base64_strict_with_error("Zm9vY").error(),
              "Invalid input length 5: padded Base64 text is a multiple of 4 characters.");
}

}  // namespace
}  // namespace korvo
