/*
 * Turns an HttpAnswer into a Beast response. The shared headers go in first, the content type is
 * replaced where the answer names another one, and the body is moved in before the length is
 * computed from it.
 */
#include "companion/http_response.hpp"

namespace korvo::companion {

namespace http = boost::beast::http;

const std::array<std::pair<std::string_view, std::string_view>, 4>& json_headers() {
    // The views point at string literals, so the returned reference and its text stay valid until
    // the program exits.
    static const std::array<std::pair<std::string_view, std::string_view>, 4> headers{{
        {"Access-Control-Allow-Origin", "*"},
        {"Access-Control-Allow-Methods", "GET, POST, OPTIONS"},
        {"Access-Control-Allow-Headers", "Content-Type, Authorization, *"},
        {"Content-Type", "application/json"},
    }};
    return headers;
}

Response respond_json(HttpAnswer answer, unsigned http_version, bool keep_alive) {
    Response response{static_cast<http::status>(answer.status), http_version};
    for (const auto& [name, value] : json_headers()) {
        response.insert(boost::beast::string_view(name.data(), name.size()),
                        boost::beast::string_view(value.data(), value.size()));
    }
    if (answer.content_type != "application/json") {
        // set() replaces the JSON type that the loop inserted; another insert() would leave two
        // Content-Type fields.
        response.set(http::field::content_type,
                     boost::beast::string_view(answer.content_type.data(), answer.content_type.size()));
    }
    response.body() = std::move(answer.body);
    response.keep_alive(keep_alive);
    // A 204 carries no body and, by HTTP's rules, no Content-Length either.
    if (answer.status != 204) response.prepare_payload();
    return response;
}

}  // namespace korvo::companion
