/*
 * Runs SVG texts through validate_svg and compares the outcome with the refusal written beside
 * them, or with a pass when that is empty. One parameterised body serves two tables. The first
 * holds texts whose own characters decide the outcome, such as a script tag or a handler; the
 * second holds content that shows up only after entities, prefixes and doctype defaults are
 * resolved. A closing test calls contains_external_href directly on fragments, to fix where an
 * href counts as an attribute.
 */
#include <gtest/gtest.h>

#include "app_error_printer.hpp"
#include "assets/image_format.hpp"
#include "image_fixtures.hpp"

namespace korvo::assets {
namespace {

// A row of either table. The name becomes the last part of the gtest name, so it must consist of
// letters, digits and underscores and be unique within its table.
struct SvgCase {
    const char* name;
    std::string text;
    std::string refusal;  // empty: the SVG passes
};

// Adds nothing to the gtest base but a suite name, which lets both tables share the one test body.
class ValidateSvg : public testing::TestWithParam<SvgCase> {};

TEST_P(ValidateSvg, ScreensActiveContent) {
    const auto screened = validate_svg(test::bytes_of(GetParam().text));
    if (GetParam().refusal.empty()) {
        // The error is evaluated only when the expectation fails, so error() is not read from a
        // passing result.
        EXPECT_TRUE(screened) << screened.error().display();
    } else {
        // Must stop the test here rather than carry on: a result that passed has no error to read
        // on the next line.
        ASSERT_FALSE(screened);
        // Compares whole errors, so the kind has to be asset validation and the text has to match
        // to the letter. The row holds the text without the prefix that display() would add.
        EXPECT_EQ(screened.error(), AppError::asset_validation(GetParam().refusal));
    }
}

// Both tables expect these same wordings, so a refusal reads alike whether the raw text or the
// parsed document gave it away.
const std::string kScript = "SVG contains forbidden '<script' element";
const std::string kHandler = "SVG contains forbidden inline event handler (on*)";
const std::string kExternal = "SVG contains forbidden external http(s) href reference";

// The passing rows mark how far the rules reach. In "data-onload" the handler name is glued to
// another word, a bare "on" has no event name after it, and xmlns:xlink holds an http URL without
// being an href. Relative, protocol-relative and data links pass because the external rule is
// about http and https. In not_utf8 the byte C3 announces a two-byte character, but 28 is an
// ordinary "(" and cannot continue it.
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

// The first table spells this wording out in its own row, so a change to the message has to be
// made in both places.
const std::string kForeignObject = "SVG contains forbidden '<foreignObject' element";
// Expected once references are resolved: &#x09; is a tab, &#106; is "j" and &#115; is "s". The tab
// row becomes "java", a tab, then "script:", and must still count as the scheme although the tab
// splits the word.
const std::string kJavascript = "SVG contains forbidden 'javascript:' URI";
// A plain pointer, which is why the rows that use it wrap their first literal in std::string: two
// character pointers cannot be joined with +.
constexpr const char* kSvgNs = "http://www.w3.org/2000/svg";

// Active content that only the parsed document shows: the text rules pass every one of these.
INSTANTIATE_TEST_SUITE_P(
    ParsedDocument, ValidateSvg,
    testing::Values(
        SvgCase{"prefixed_script", std::string("<svg><x:script xmlns:x=\"") + kSvgNs + "\">alert(1)</x:script></svg>",
                kScript},
        SvgCase{"prefixed_foreign_object",
                std::string("<svg><f:foreignObject xmlns:f=\"") + kSvgNs + "\"><p/></f:foreignObject></svg>",
                kForeignObject},
        SvgCase{"tab_reference_inside_scheme", "<svg><a href=\"java&#x09;script:alert(1)\">x</a></svg>", kJavascript},
        SvgCase{"decimal_reference_for_first_letter", "<svg><a xlink:href=\"&#106;avascript:go()\">x</a></svg>",
                kJavascript},
        SvgCase{"entity_spelling_a_link",
                "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY s \"java&#115;cript:\">]>"
                "<svg><a href=\"&s;go()\">x</a></svg>",
                kJavascript},
        SvgCase{"entity_expanding_to_a_script_element",
                "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY s \"&#60;script>go()&#60;/script>\">]>"
                "<svg><g>&s;</g></svg>",
                kScript},
        SvgCase{"external_link_behind_a_reference", "<svg><image href=\"&#104;ttps://evil.example/x.png\"/></svg>",
                kExternal},
        SvgCase{"xml_events_handler",
                "<svg xmlns:ev=\"http://www.w3.org/2001/xml-events\"><handler ev:event=\"click\">go()</handler></svg>",
                kScript},
        SvgCase{"xml_events_listener", "<svg><listener event=\"click\" handler=\"#h\"/></svg>", kHandler},
        SvgCase{"xml_events_attribute_alone",
                "<svg xmlns:ev=\"http://www.w3.org/2001/xml-events\"><rect ev:event=\"click\"/></svg>", kHandler},
        SvgCase{"set_adds_a_handler", "<svg><set attributeName=\"onmouseover\" to=\"go()\"/></svg>", kHandler},
        SvgCase{"animate_sets_an_external_link",
                "<svg><a><animate attributeName=\"xlink:href\" values=\"#a; &#104;ttp://evil.example/\"/></a></svg>",
                kExternal},
        SvgCase{"default_handler_declared_in_the_doctype",
                "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ATTLIST svg onload CDATA \"go()\">]><svg></svg>", kHandler},
        SvgCase{"nesting_beyond_what_the_parser_reads",
                "<svg>" + [] {
                    // Builds 300 nested groups and leaves them open. The missing end tags are not
                    // what gets this refused, since the unclosed_elements row passes; the depth
                    // is. A document the parser gives up on is refused rather than let through
                    // unscreened.
                    std::string deep;
                    for (int i = 0; i < 300; ++i) deep += "<g>";
                    return deep;
                }() + "</svg>",
                "SVG could not be parsed for screening: the document nests or expands too far"},
        // Harmless documents still pass, broken ones included (a browser shows what it can).
        SvgCase{"animation_of_a_colour", "<svg><rect><animate attributeName=\"fill\" to=\"red\"/></rect></svg>", ""},
        SvgCase{"references_in_harmless_values", "<svg><text x=\"&#49;0\">&amp;&#60;b&#62;</text></svg>", ""},
        SvgCase{"unclosed_elements", "<svg><g><rect width=\"5\">", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Takes fragments instead of whole documents, because the function searches text and needs no SVG
// around the attribute.
TEST(ContainsExternalHref, JudgesOnlyAttributesThatStandAlone) {
    // Nothing precedes the name here: the start of the text counts as a boundary, just as white
    // space does.
    EXPECT_TRUE(contains_external_href("href=\"http://a.example\""));
    // A tab separates the attribute as well as a space would, and a mixed run of quotes between
    // the equals sign and the URL is skipped.
    EXPECT_TRUE(contains_external_href("<a\txlink:href=\"\"'https://a.example'"));
    // Glued to another word, "href" is not the attribute.
    EXPECT_FALSE(contains_external_href("<a data-href=\"http://a.example\">"));
    // Without an equals sign the URL is not the value of href, so the two words side by side do
    // not count.
    EXPECT_FALSE(contains_external_href("<a href http://a.example>"));
    // The first pass leaves the "href" of "xlink:href" alone; the second judges it.
    EXPECT_FALSE(contains_external_href("<a xlink:href=\"#frag\" href=\"#top\">"));
}

}  // namespace
}  // namespace korvo::assets
