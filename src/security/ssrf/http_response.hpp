#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/app_error.hpp"

namespace korvo::ssrf {

struct HttpResponse {
    std::uint16_t status = 0;
    // In arrival order; names ASCII-lower-cased, names and values trimmed.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // Value of the first header with this lower-case name.
    std::optional<std::string_view> header(std::string_view lower_name) const;
};

// Splits a raw HTTP/1.x response (header block, blank line, body) as the transfer wrote it.
// Interim 100 Continue blocks are skipped; header lines may end in "\r\n" or a bare "\n".
// The body is kept byte for byte: transfer codings are already undone by the transfer.
Result<HttpResponse> parse_http_response(std::string_view raw);

}  // namespace korvo::ssrf
