#include "platform/ipc_scheme.hpp"

#include <libsoup/soup.h>

#include <algorithm>
#include <optional>

#include "commands/dispatch.hpp"
#include "platform/scheme_response.hpp"

namespace korvo::platform {
namespace {

// At least what the board header check needs after a text to read it in place.
constexpr std::size_t kBodySpareBytes = 64;

// The request body, read straight into the string's own storage. Room to spare stays after the
// text: a board text is checked in place only when the parser can read a little past its end.
std::string read_body(WebKitURISchemeRequest* request) {
    std::string body;
    GInputStream* stream = webkit_uri_scheme_request_get_http_body(request);
    if (stream == nullptr) return body;
    constexpr std::size_t chunk = 1 << 20;
    for (;;) {
        const std::size_t filled = body.size();
        if (body.capacity() < filled + chunk + kBodySpareBytes) {
            body.reserve(std::max(2 * body.capacity(), filled + chunk + kBodySpareBytes));
        }
        gssize read = 0;
        body.resize_and_overwrite(filled + chunk, [&](char* data, std::size_t) {
            read = g_input_stream_read(stream, data + filled, chunk, nullptr, nullptr);
            return filled + static_cast<std::size_t>(std::max<gssize>(read, 0));
        });
        if (read <= 0) break;
    }
    g_object_unref(stream);
    return body;
}

// The key named by "?arg=<key>": the body is then that one string argument, not a JSON object.
std::optional<std::string> raw_argument_key(WebKitURISchemeRequest* request) {
    GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_ENCODED_QUERY, nullptr);
    if (uri == nullptr) return std::nullopt;
    std::optional<std::string> key;
    if (const char* query = g_uri_get_query(uri)) {
        GHashTable* params = g_uri_parse_params(query, -1, "&", G_URI_PARAMS_NONE, nullptr);
        if (params != nullptr) {
            if (auto* value = static_cast<const char*>(g_hash_table_lookup(params, "arg"))) key = value;
            g_hash_table_unref(params);
        }
    }
    g_uri_unref(uri);
    return key;
}

HeaderList cors_headers(const IpcChannel& channel) {
    return {{"Access-Control-Allow-Origin", channel.page_origin},
            {"Access-Control-Allow-Methods", "POST, OPTIONS"},
            {"Access-Control-Allow-Headers", "Content-Type"},
            {"Vary", "Origin"}};
}

void answer(WebKitURISchemeRequest* request, const IpcChannel& channel, const commands::WireReply& reply) {
    const int status = reply.status == commands::WireReply::Status::Ok      ? 200
                       : reply.status == commands::WireReply::Status::Error ? 400
                                                                            : 404;
    finish_request(request, status, reply.body, "application/json", cors_headers(channel));
}

void handle(WebKitURISchemeRequest* request, gpointer data) {
    auto* channel = static_cast<IpcChannel*>(data);
    const char* method = webkit_uri_scheme_request_get_http_method(request);
    if (method != nullptr && std::string_view(method) == "OPTIONS") {
        finish_request(request, 204, "", "text/plain", cors_headers(*channel));
        return;
    }
    gchar* unescaped = g_uri_unescape_string(webkit_uri_scheme_request_get_path(request), nullptr);
    std::string name = unescaped != nullptr ? unescaped : "";
    g_free(unescaped);
    if (name.starts_with('/')) name.erase(0, 1);
    commands::WireArguments arguments{read_body(request), raw_argument_key(request)};

    g_object_ref(request);
    auto reply = [request, channel](commands::WireReply wire) {
        answer(request, *channel, wire);
        g_object_unref(request);
    };
    commands::dispatch(*channel->commands, *channel->app, *channel->pool, name, std::move(arguments), std::move(reply));
}

}  // namespace

void register_ipc_scheme(WebKitWebContext* context, IpcChannel* channel) {
    webkit_web_context_register_uri_scheme(context, "ipc", handle, channel, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, "ipc");
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "ipc");
}

}  // namespace korvo::platform
