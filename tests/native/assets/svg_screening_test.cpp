#include <gtest/gtest.h>

#include "assets/image_format.hpp"
#include "image_fixtures.hpp"

namespace korvo::assets {
namespace {

struct SvgCase {
    const char* name;
    std::string text;
    std::string refusal;  // empty: the SVG passes
};

class ValidateSvg : public testing::TestWithParam<SvgCase> {};

TEST_P(ValidateSvg, ScreensActiveContent) {
    const auto screened = validate_svg(test::bytes_of(GetParam().text));
    if (GetParam().refusal.empty()) {
        EXPECT_TRUE(screened) << screened.error().display();
    } else {
        ASSERT_FALSE(screened);
        EXPECT_EQ(screened.error(), AppError::asset_validation(GetParam().refusal));
    }
}

const std::string kScript = "SVG contains forbidden '<script' element";
const std::string kHandler = "SVG contains forbidden inline event handler (on*)";
const std::string kExternal = "SVG contains forbidden external http(s) href reference";

INSTANTIATE_TEST_SUITE_P(
    Rules, ValidateSvg,
    testing::Values(
        SvgCase{"plain", "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"5\"/></svg>", ""},
        SvgCase{"bom_and_blank_lines", "\xEF\xBB\xBF\n\n  \r\n<svg></svg>", ""},
        SvgCase{"several_boms_and_unicode_space", "\xEF\xBB\xBF\xEF\xBB\xBF\xE3\x80\x80<svg></svg>", ""},
        // The screening ignores case even where detection does not.
        SvgCase{"upper_case_opening", "<SVG></SVG>", ""},
        SvgCase{"xml_declaration", "<?XML version=\"1.0\"?>\n<svg></svg>", ""},
        SvgCase{"data_attribute_ending_in_a_handler_name", "<svg><g data-onload=\"x\"/></svg>", ""},
        SvgCase{"on_inside_words_and_bare_on", "<svg><text class=\"button\" on=\"1\">button onto</text></svg>", ""},
        SvgCase{"fragment_href", "<svg><use href=\"#shape\"/></svg>", ""},
        SvgCase{"relative_href", "<svg><image href=\"images/cat.png\"/></svg>", ""},
        SvgCase{"protocol_relative_href", "<svg><image href=\"//cdn.example/cat.png\"/></svg>", ""},
        SvgCase{"data_href", "<svg><image href=\"data:image/png;base64,AAAA\"/></svg>", ""},
        SvgCase{"namespace_url_is_no_href", "<svg xmlns:xlink=\"http://www.w3.org/1999/xlink\"></svg>", ""},
        SvgCase{"not_utf8", "<svg>\xC3\x28</svg>", "SVG payload must be valid UTF-8 text"},
        SvgCase{"text_before_opening", "hello <svg></svg>", "SVG must begin with '<svg' or '<?xml'"},
        SvgCase{"xml_without_svg_root", "<?xml version=\"1.0\"?><html></html>", "SVG must contain an '<svg' root element"},
        SvgCase{"capitalised_script", "<svg><SCRIPT>alert(1)</SCRIPT></svg>", kScript},
        SvgCase{"foreign_object", "<svg><foreignObject><div/></foreignObject></svg>",
                "SVG contains forbidden '<foreignObject' element"},
        SvgCase{"javascript_uri", "<svg><a href=\"JavaScript:alert(1)\">x</a></svg>",
                "SVG contains forbidden 'javascript:' URI"},
        SvgCase{"onload", "<svg onload=\"go()\"></svg>", kHandler},
        SvgCase{"handler_with_spaces_before_equals", "<svg><rect onmouseover   =\"go()\"/></svg>", kHandler},
        SvgCase{"capitalised_handler", "<svg><rect onClick =\"go()\"/></svg>", kHandler},
        SvgCase{"handler_after_slash", "<svg/onload=go()></svg>", kHandler},
        SvgCase{"handler_on_new_line", "<svg\nonload\t=\"go()\"></svg>", kHandler},
        SvgCase{"https_href", "<svg><image href=\"https://evil.example/x.png\"/></svg>", kExternal},
        SvgCase{"href_with_spaces_and_single_quotes", "<svg><image href = 'http://evil.example/x.png'/></svg>",
                kExternal},
        SvgCase{"capitalised_scheme", "<svg><image HREF=\"HTTPS://evil.example/x.png\"/></svg>", kExternal},
        SvgCase{"xlink_href", "<svg><image xlink:href=\"http://evil.example/x.png\"/></svg>", kExternal}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ContainsExternalHref, JudgesOnlyAttributesThatStandAlone) {
    EXPECT_TRUE(contains_external_href("href=\"http://a.example\""));
    EXPECT_TRUE(contains_external_href("<a\txlink:href=\"\"'https://a.example'"));
    // Glued to another word, "href" is not the attribute.
    EXPECT_FALSE(contains_external_href("<a data-href=\"http://a.example\">"));
    EXPECT_FALSE(contains_external_href("<a href http://a.example>"));
    // The first pass leaves the "href" of "xlink:href" alone; the second judges it.
    EXPECT_FALSE(contains_external_href("<a xlink:href=\"#frag\" href=\"#top\">"));
}

}  // namespace
}  // namespace korvo::assets
