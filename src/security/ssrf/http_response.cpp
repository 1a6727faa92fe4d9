/*
 * Parses the raw text of an HTTP response into status, headers and body. Each pass of the main
 * loop cuts off one header block and reads its status; a 100 block is dropped and the loop goes on
 * with what follows, while another status ends it with a filled response. The splitting works on
 * views into the caller's text, and strings are copied out when the response is built.
 */
#include "security/ssrf/http_response.hpp"

#include <algorithm>
#include <charconv>

#include "security/ssrf/text_scan.hpp"

namespace korvo::ssrf {
namespace {

constexpr std::uint16_t kContinueStatus = 100;

// Both parts are views into the raw text, without the blank line between them, and are valid as
// long as that text is.
struct HeaderSplit {
    std::string_view block;
    std::string_view rest;
};

// The header block ends at the first blank line, whichever line-end style it uses. Taking a
// later "\r\n\r\n" over an earlier "\n\n" would cut into a body that happens to hold those bytes.
std::optional<HeaderSplit> split_header_block(std::string_view raw) {
    const std::size_t crlf = raw.find("\r\n\r\n");
    const std::size_t lf = raw.find("\n\n");
    if (crlf == std::string_view::npos && lf == std::string_view::npos) return std::nullopt;
    // npos is the largest value, so a style that is absent loses this comparison by itself. In
    // "A\n\nB\r\n\r\n" lf is 1 and crlf is 4, and the block is "A".
    if (lf < crlf) return HeaderSplit{raw.substr(0, lf), raw.substr(lf + 2)};
    return HeaderSplit{raw.substr(0, crlf), raw.substr(crlf + 4)};
}

std::string_view without_carriage_return(std::string_view line) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    return line;
}

// The status is the second white-space separated word of the status line.
std::optional<std::uint16_t> parse_status(std::string_view status_line) {
    constexpr std::string_view kWhitespace = " \t\n\v\f\r";
    // A blank or one-word line needs no branch here: npos as start position makes the next search
    // return npos too, and the test below catches it.
    const std::size_t first_end = status_line.find_first_of(kWhitespace, status_line.find_first_not_of(kWhitespace));
    const std::size_t second_begin = status_line.find_first_not_of(kWhitespace, first_end);
    if (first_end == std::string_view::npos || second_begin == std::string_view::npos) return std::nullopt;
    std::string_view word = status_line.substr(second_begin);
    word = word.substr(0, word.find_first_of(kWhitespace));
    // std::from_chars accepts no plus sign, so one is removed; the digit test then refuses a
    // second sign, as in "++200".
    if (word.starts_with('+')) word.remove_prefix(1);
    if (word.empty() || word.front() < '0' || word.front() > '9') return std::nullopt;
    std::uint16_t status = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), status);
    // "20x" stops before the end of the word and "70000" does not fit 16 bits; both are refused.
    // "HTTP/1.1 200 OK" gives 200.
    if (error != std::errc{} || end != word.data() + word.size()) return std::nullopt;
    return status;
}

AppError response_error(std::string message) { return AppError::asset_validation(std::move(message)); }

}  // namespace

// Searches from the front, so the first of several equal names wins. Stored names are lower case,
// so a query with capitals finds nothing. The view points into this response and must not outlive
// it.
std::optional<std::string_view> HttpResponse::header(std::string_view lower_name) const {
    const auto found = std::ranges::find(headers, lower_name, [](const auto& entry) { return std::string_view(entry.first); });
    if (found == headers.end()) return std::nullopt;
    return found->second;
}

Result<HttpResponse> parse_http_response(std::string_view raw) {
    if (raw.empty()) return std::unexpected(response_error("Empty response from image fetcher"));
    std::string_view remaining = raw;
    while (true) {
        const auto split = split_header_block(remaining);
        if (!split) return std::unexpected(response_error("Malformed HTTP response: missing header delimiter"));
        // Applies to the header block alone; image bytes in the body need not be UTF-8.
        if (!is_valid_utf8(split->block)) return std::unexpected(response_error("Invalid HTTP headers (non-UTF8)"));
        if (split->block.empty()) return std::unexpected(response_error("Empty HTTP status line"));

        const std::size_t status_end = split->block.find('\n');
        const std::string_view status_line = without_carriage_return(split->block.substr(0, status_end));
        const auto status = parse_status(status_line);
        if (!status) {
            return std::unexpected(response_error("Invalid HTTP status line: " + std::string(status_line)));
        }
        // What follows the block is a complete response again. Each pass removes at least the
        // blank line, so the loop ends.
        if (*status == kContinueStatus) {
            remaining = split->rest;
            continue;
        }

        HttpResponse response;
        response.status = *status;
        std::string_view lines = status_end == std::string_view::npos ? std::string_view{} : split->block.substr(status_end + 1);
        while (!lines.empty()) {
            const std::size_t line_end = lines.find('\n');
            const std::string_view line = lines.substr(0, line_end);
            lines = line_end == std::string_view::npos ? std::string_view{} : lines.substr(line_end + 1);
            const std::size_t colon = line.find(':');
            // A line without a colon is skipped and does not fail the response.
            if (colon == std::string_view::npos) continue;
            // The first colon separates name and value, so a later one, as in a URL with a port,
            // stays in the value.
            response.headers.emplace_back(ascii_lower(trim_unicode_whitespace(line.substr(0, colon))),
                                          std::string(trim_unicode_whitespace(line.substr(colon + 1))));
        }
        response.body = std::string(split->rest);
        return response;
    }
}

}  // namespace korvo::ssrf
