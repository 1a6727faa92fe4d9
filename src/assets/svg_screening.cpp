#include <algorithm>
#include <string>

#include "assets/image_format.hpp"
#include "assets/svg_document_screening.hpp"
#include "assets/svg_refusals.hpp"
#include "security/unicode_text.hpp"

// SVG is text that a browser may run: scripts, foreign HTML, javascript: links, event-handler
// attributes and external references are refused before an SVG becomes an asset.

namespace korvo::assets {
namespace {

using security::skip_unicode_whitespace;

AppError refused(std::string message) { return AppError::asset_validation(std::move(message)); }

bool is_ascii_whitespace(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }
bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string ascii_lowercase(std::string_view text) {
    std::string lowered(text);
    std::ranges::transform(lowered, lowered.begin(), ascii_lower);
    return lowered;
}

bool starts_with_ignoring_ascii_case(std::string_view text, std::string_view lowered_prefix) {
    return text.size() >= lowered_prefix.size() &&
           std::ranges::equal(text.substr(0, lowered_prefix.size()), lowered_prefix,
                              [](char a, char b) { return ascii_lower(a) == b; });
}

// "on" + letters + optional white space + "=", where "on" starts the text or follows white space,
// "/" or "<". So data-onload and button are not handlers, while <svg/onload= is.
bool contains_event_handler(std::string_view lowered) {
    for (std::size_t at = lowered.find("on"); at != std::string_view::npos; at = lowered.find("on", at + 1)) {
        if (at > 0) {
            const char before = lowered[at - 1];
            if (!is_ascii_whitespace(before) && before != '/' && before != '<') continue;
        }
        std::size_t pos = at + 2;
        const std::size_t name_start = pos;
        while (pos < lowered.size() && is_ascii_letter(lowered[pos])) ++pos;
        if (pos == name_start) continue;
        while (pos < lowered.size() && is_ascii_whitespace(lowered[pos])) ++pos;
        if (pos < lowered.size() && lowered[pos] == '=') return true;
    }
    return false;
}

// True when an attribute `name` (standing at the start or after white space) has a value that
// begins with an http:// or https:// address, quotes and white space around "=" aside.
bool has_external_value(std::string_view lowered, std::string_view name) {
    for (std::size_t at = lowered.find(name); at != std::string_view::npos; at = lowered.find(name, at + 1)) {
        if (at > 0 && !is_ascii_whitespace(lowered[at - 1])) continue;
        std::size_t pos = skip_unicode_whitespace(lowered, at + name.size());
        if (pos >= lowered.size() || lowered[pos] != '=') continue;
        pos = skip_unicode_whitespace(lowered, pos + 1);
        while (pos < lowered.size() && (lowered[pos] == '"' || lowered[pos] == '\'')) ++pos;
        pos = skip_unicode_whitespace(lowered, pos);
        const std::string_view value = lowered.substr(pos);
        if (value.starts_with("http://") || value.starts_with("https://")) return true;
    }
    return false;
}

}  // namespace

bool contains_external_href(std::string_view lowered_svg) {
    // "href" inside "xlink:href" follows a colon, so the first pass leaves it to the second.
    return has_external_value(lowered_svg, "href") || has_external_value(lowered_svg, "xlink:href");
}

Result<void> validate_svg(std::span<const std::uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!security::is_valid_utf8(text)) return std::unexpected(refused("SVG payload must be valid UTF-8 text"));

    std::size_t start = 0;
    while (text.substr(start).starts_with("\xEF\xBB\xBF")) start += 3;  // U+FEFF byte-order marks
    const std::string_view opening = text.substr(skip_unicode_whitespace(text, start));
    if (!starts_with_ignoring_ascii_case(opening, "<svg") && !starts_with_ignoring_ascii_case(opening, "<?xml"))
        return std::unexpected(refused("SVG must begin with '<svg' or '<?xml'"));

    const std::string lowered = ascii_lowercase(text);
    if (lowered.find("<svg") == std::string::npos)
        return std::unexpected(refused("SVG must contain an '<svg' root element"));
    if (lowered.find("<script") != std::string::npos) return std::unexpected(svg_refused(SvgRefusal::Script));
    if (lowered.find("<foreignobject") != std::string::npos)
        return std::unexpected(svg_refused(SvgRefusal::ForeignObject));
    if (lowered.find("javascript:") != std::string::npos)
        return std::unexpected(svg_refused(SvgRefusal::JavascriptUri));
    if (contains_event_handler(lowered)) return std::unexpected(svg_refused(SvgRefusal::EventHandler));
    if (contains_external_href(lowered)) return std::unexpected(svg_refused(SvgRefusal::ExternalHref));
    // The text rules read the characters as written; the parsed document shows what they mean.
    return screen_parsed_svg(text);
}

}  // namespace korvo::assets
