/*
 * Packs a status, a body and headers into one WebKit response and finishes the request with it.
 * The body is kept on the heap because WebKit may still read the stream after finish_request has
 * returned.
 */
#include "platform/scheme_response.hpp"

#include <libsoup/soup.h>

namespace korvo::platform {

void finish_request(WebKitURISchemeRequest* request, int status, std::string body, std::string_view content_type,
                    const HeaderList& extra_headers) {
    // The bytes point into this string instead of copying it, and the free function deletes it
    // once the last reference to them is gone.
    auto* heap_body = new std::string(std::move(body));
    GBytes* bytes = g_bytes_new_with_free_func(heap_body->data(), heap_body->size(),
                                               [](gpointer data) { delete static_cast<std::string*>(data); },
                                               heap_body);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
    webkit_uri_scheme_response_set_status(response, static_cast<guint>(status), nullptr);
    const std::string type(content_type);
    webkit_uri_scheme_response_set_content_type(response, type.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_replace(headers, "Content-Type", type.c_str());
    soup_message_headers_replace(headers, "X-Content-Type-Options", "nosniff");
    // Applied last and by replacement, so a caller's header wins over the two set above.
    for (const auto& [name, value] : extra_headers) soup_message_headers_replace(headers, name.c_str(), value.c_str());
    webkit_uri_scheme_response_set_http_headers(response, headers);  // takes ownership of headers
    webkit_uri_scheme_request_finish_with_response(request, response);
    // Drops only this function's own references; WebKit holds its own for as long as it reads.
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

}  // namespace korvo::platform
