/*
 * Checks the verdict the board header check gives on whole JSON texts, comparing exact error
 * wording where the rule fixes it and a prefix where only the kind of error matters. Texts go
 * through a helper that runs the public check on two string layouts and demands one answer,
 * returned as an empty string for a pass. The table of rule cases also calls the exact walker
 * directly, so the two routes are held to the same expected text. Separate tests cover valid JSON
 * past simdjson's limits, syntax errors, and byte order marks or NUL bytes.
 */
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "storage/board_header.hpp"
#include "storage/header_walkers.hpp"

namespace korvo::storage {
namespace {

// Starts the display text of each failure expected here except an unsupported schema version,
// which has wording of its own.
constexpr std::string_view kInvalid = "Storage error: Board schema validation failed: ";

// "" when the text passes, else the display text of the error.
std::string verdict(const Result<void>& result) { return result ? std::string() : result.error().display(); }

// The check reads texts with spare capacity in place and copies others; both must agree.
std::string checked(std::string_view text) {
    // Reserving before assigning matters: assign keeps the larger capacity, so at least
    // kHeaderCheckPadding spare bytes follow the text.
    std::string padded;
    padded.reserve(text.size() + kHeaderCheckPadding);
    padded.assign(text);
    // The copy has little or no spare room. shrink_to_fit is only a request, and a short text may
    // still sit in the string's built-in buffer.
    std::string tight(text);
    tight.shrink_to_fit();
    std::string in_place = verdict(check_board_header(padded));
    // A mismatch is recorded without stopping, so the caller still gets the in-place verdict to
    // compare with its own expectation.
    EXPECT_EQ(in_place, verdict(check_board_header(tight))) << text;
    return in_place;
}

// The text is a view, which is fine for string literals because they live for the whole run. A
// view built from a literal ends at its first NUL, so texts holding NUL bytes are built as
// std::string in a test of their own instead.
struct HeaderCase {
    std::string_view text;
    std::string expected;  // empty: the text passes
};

std::string invalid(std::string_view reason) { return std::string(kInvalid) + std::string(reason); }

class HeaderRulesTest : public ::testing::TestWithParam<HeaderCase> {};

// Each case goes through the public check (the simdjson path for these texts) and through the
// exact walker on its own, which answers every text simdjson refuses: the two must agree.
TEST_P(HeaderRulesTest, FastAndExactWalkersAgree) {
    const HeaderCase& c = GetParam();
    EXPECT_EQ(checked(c.text), c.expected);
    // Here the walker gets the bare view, with no padding arranged for it.
    EXPECT_EQ(verdict(check_header_exact(c.text)), c.expected);
}

// Number rules look at how a value is written, not just its size: 1e3 is refused although it
// equals 1000, and -0 is refused for its sign. 18446744073709551615 is 2^64-1, the largest
// timestamp accepted. Empty `id` and `title` strings pass, since only their type is checked.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderRulesTest,
    ::testing::Values(
        HeaderCase{R"({"schemaVersion":"1.0.0","id":"b","title":"T","createdAt":1,"updatedAt":2})", ""},
        HeaderCase{" \n\t{\"schemaVersion\":\"1.0.0\",\"id\":\"b\",\"title\":\"T\",\"createdAt\":1,\"updatedAt\":2}\r\n ",
                   ""},
        // Other keys are not looked at, not even when they appear twice.
        HeaderCase{R"({"items":[1,{"a":[]}],"items":null,"schemaVersion":"1.0.0","id":"","title":"",)"
                   R"("createdAt":0,"updatedAt":18446744073709551615,"zoom":-1.5})",
                   ""},
        // Keys are compared after unescaping.
        HeaderCase{R"({"schema\u0056ersion":"1.0.0","id":"b","title":"T","createdAt":1,"updatedAt":2})", ""},
        HeaderCase{R"({"schemaVersion":"1.0.1","id":"b","title":"T","createdAt":1,"updatedAt":2})",
                   "Storage error: Unsupported schema version: '1.0.1' (expected '1.0.0')"},
        HeaderCase{R"({"schemaVersion":"1.0.0","id":"b","title":"T","createdAt":1.5,"updatedAt":2})",
                   invalid("invalid type for `createdAt`: expected an unsigned 64-bit integer, found a number "
                           "with a fraction or exponent")},
        HeaderCase{R"({"schemaVersion":"1.0.0","id":"b","title":"T","createdAt":-1,"updatedAt":2})",
                   invalid("invalid type for `createdAt`: expected an unsigned 64-bit integer, found a negative "
                           "integer")},
        HeaderCase{R"({"schemaVersion":"1.0.0","id":"b","title":"T","createdAt":-0,"updatedAt":2})",
                   invalid("invalid type for `createdAt`: expected an unsigned 64-bit integer, found a negative "
                           "integer")},
        HeaderCase{R"({"schemaVersion":"1.0.0","id":"b","title":"T","createdAt":1e3,"updatedAt":2})",
                   invalid("invalid type for `createdAt`: expected an unsigned 64-bit integer, found a number "
                           "with a fraction or exponent")},
        HeaderCase{R"({"schemaVersion":"1.0.0","id":"b","title":"T","createdAt":1,"updatedAt":"2"})",
                   invalid("invalid type for `updatedAt`: expected an unsigned 64-bit integer, found a string")},
        HeaderCase{R"({"schemaVersion":"1.0.0","id":7,"title":"T","createdAt":1,"updatedAt":2})",
                   invalid("invalid type for `id`: expected a string, found an unsigned integer")},
        HeaderCase{R"({"schemaVersion":"1.0.0","id":"b","title":null,"createdAt":1,"updatedAt":2})",
                   invalid("invalid type for `title`: expected a string, found null")},
        HeaderCase{R"({"schemaVersion":"1.0.0","id":"b","createdAt":1,"updatedAt":2})",
                   invalid("missing field `title`")},
        HeaderCase{R"({"schemaVersion":"1.0.0","id":"b","id":"c","title":"T","createdAt":1,"updatedAt":2})",
                   invalid("duplicate field `id`")},
        // The first broken rule in document order wins; the version is judged last.
        HeaderCase{R"({"schemaVersion":"9","createdAt":1.5,"id":"b","updatedAt":2})",
                   invalid("invalid type for `createdAt`: expected an unsigned 64-bit integer, found a number "
                           "with a fraction or exponent")},
        HeaderCase{R"({"schemaVersion":"1.0.1","id":"b","createdAt":1,"updatedAt":2})",
                   invalid("missing field `title`")},
        HeaderCase{R"([{"schemaVersion":"1.0.0"}])", invalid("expected a JSON object at the top level, found an array")},
        HeaderCase{R"("1.0.0")", invalid("expected a JSON object at the top level, found a string")}));

// Valid JSON that simdjson refuses is decided by the exact walker, rules included.
TEST(HeaderCheck, JsonBeyondSimdjsonLimitsIsJudgedByTheRules) {
    // Kept without braces so that each text below can append a further member before closing the
    // object.
    const std::string header = R"("schemaVersion":"1.0.0","id":"b","title":"T","createdAt":1,"updatedAt":2)";
    // Thirty digits fit no 64-bit integer, but the number sits under `items`, which is no header
    // key, so the text must pass.
    const std::string huge_integer = R"("items":[123456789012345678901234567890])";
    // 5000 nested arrays go well past simdjson's default depth limit of 1024, so this also shows
    // that the exact walker copes with such nesting.
    const std::string deep = R"("deep":)" + std::string(5000, '[') + std::string(5000, ']');
    EXPECT_EQ(checked("{" + header + "," + huge_integer + "}"), "");
    EXPECT_EQ(checked("{" + header + "," + deep + "}"), "");
    // Guards against a fallback that accepts whatever simdjson refuses: the wrong version must
    // still be reported.
    EXPECT_EQ(checked(R"({"schemaVersion":"2.0.0","id":"b","title":"T","createdAt":1,"updatedAt":2,)" + huge_integer + "}"),
              "Storage error: Unsupported schema version: '2.0.0' (expected '1.0.0')");
    // This is 2^64, one more than the largest value allowed. An oversized integer is harmless
    // under `items` but breaks the type rule in a header field.
    EXPECT_EQ(checked(R"({"schemaVersion":"1.0.0","id":"b","title":"T","createdAt":1,"updatedAt":)"
                      R"(18446744073709551616})"),
              invalid("invalid type for `updatedAt`: expected an unsigned 64-bit integer, found an integer beyond "
                      "64 bits"));
}

TEST(HeaderCheck, SyntaxErrorsNameTheirPosition) {
    const std::string good = R"({"schemaVersion":"1.0.0","id":"b","title":"T","createdAt":1,"updatedAt":2})";
    // In order: a text cut in half, trailing text, an empty text, a trailing comma, single quotes,
    // a comment, and a byte that is never valid UTF-8. That byte stands in an ordinary literal
    // between two raw ones, because raw literals do not process escapes.
    const std::vector<std::string> texts{good.substr(0, good.size() / 2), good + " x", "",
                                         R"({"schemaVersion":"1.0.0",})", "{'schemaVersion':'1.0.0'}",
                                         "// note\n" + good, R"({"schemaVersion":"1.0.0","title":")" "\xff" R"("})"};
    for (const std::string& text : texts) {
        std::string result = checked(text);
        // Only the prefix is compared, as line, column and reason differ from text to text.
        EXPECT_TRUE(result.starts_with(invalid("parse error at line "))) << text << " -> " << result;
    }
}

TEST(HeaderCheck, RefusesBytesTheEditorCannotRead) {
    const std::string good = R"({"schemaVersion":"1.0.0","id":"b","title":"T","createdAt":1,"updatedAt":2})";
    EXPECT_EQ(checked("\xEF\xBB\xBF" + good),
              invalid("parse error at line 1, column 1: byte order mark before the JSON value"));
    // The NUL is built by count, since appending the literal "\0" would add nothing. The next
    // check puts more text after it and expects the same message, so the NUL is reported rather
    // than what follows.
    EXPECT_EQ(checked(good + std::string(1, '\0')), invalid("syntax error: NUL byte after the JSON value"));
    EXPECT_EQ(checked(good + std::string(1, '\0') + "garbage"), invalid("syntax error: NUL byte after the JSON value"));
    // Inside a string value a raw NUL is an ordinary parse error with a position, not the separate
    // message for a NUL after the value.
    std::string inner_nul = R"({"schemaVersion":"1.0.0","id":"b)" + std::string(1, '\0') +
                            R"(","title":"T","createdAt":1,"updatedAt":2})";
    EXPECT_TRUE(checked(inner_nul).starts_with(invalid("parse error at line 1"))) << checked(inner_nul);
}

}  // namespace
}  // namespace korvo::storage
