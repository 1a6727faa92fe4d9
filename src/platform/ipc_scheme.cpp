#include "platform/ipc_scheme.hpp"

#include <libsoup/soup.h>

#include "commands/dispatch.hpp"
#include "platform/save_dialog.hpp"
#include "platform/scheme_response.hpp"

namespace korvo::platform {
namespace {

constexpr std::string_view save_dialog_command = "plugin:dialog|save";

std::string read_body(WebKitURISchemeRequest* request) {
    std::string body;
    GInputStream* stream = webkit_uri_scheme_request_get_http_body(request);
    if (stream == nullptr) return body;
    char buffer[64 * 1024];
    for (;;) {
        gssize read = g_input_stream_read(stream, buffer, sizeof buffer, nullptr, nullptr);
        if (read <= 0) break;
        body.append(buffer, static_cast<std::size_t>(read));
    }
    g_object_unref(stream);
    return body;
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
    std::string body = read_body(request);

    g_object_ref(request);
    auto reply = [request, channel](commands::WireReply wire) {
        answer(request, *channel, wire);
        g_object_unref(request);
    };
    if (name == save_dialog_command) {
        show_save_dialog(channel->window, body, std::move(reply));
        return;
    }
    commands::dispatch(*channel->commands, *channel->app, *channel->pool, name, body, std::move(reply));
}

}  // namespace

void register_ipc_scheme(WebKitWebContext* context, IpcChannel* channel) {
    webkit_web_context_register_uri_scheme(context, "ipc", handle, channel, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, "ipc");
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "ipc");
}

}  // namespace korvo::platform
