#pragma once

#include <array>
#include <string_view>
#include <utility>

#include <boost/beast/http.hpp>

#include "companion/routes.hpp"

namespace korvo::companion {

using Response = boost::beast::http::response<boost::beast::http::string_body>;

// The four headers of every answer, in the order they are sent.
const std::array<std::pair<std::string_view, std::string_view>, 4>& json_headers();

// Builds the answer with the status, the JSON body and the four headers; the library adds the framing.
Response respond_json(HttpAnswer answer, unsigned http_version, bool keep_alive);

}  // namespace korvo::companion
