#include "platform/ipc_scheme.hpp"

#include <libsoup/soup.h>

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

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

// What the query names: "arg" the key of a raw string argument; "upload", "piece" and "pieces" a
// piece of one, or the commit of one when "piece" is absent; "area" the save area that holds it,
// "call" the call writing it, "ready" how far it is written, and "length" its length at the commit.
struct WireQuery {
    std::optional<std::string> arg;
    std::optional<std::string> upload;
    std::optional<std::string> piece;
    std::optional<std::string> pieces;
    std::optional<std::string> area;
    std::optional<std::string> call;
    std::optional<std::string> ready;
    std::optional<std::string> length;
};

WireQuery read_query(WebKitURISchemeRequest* request) {
    WireQuery query;
    GUri* uri = g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_ENCODED_QUERY, nullptr);
    if (uri == nullptr) return query;
    if (const char* text = g_uri_get_query(uri)) {
        GHashTable* params = g_uri_parse_params(text, -1, "&", G_URI_PARAMS_NONE, nullptr);
        if (params != nullptr) {
            const auto lookup = [params](const char* name) -> std::optional<std::string> {
                if (auto* value = static_cast<const char*>(g_hash_table_lookup(params, name))) return value;
                return std::nullopt;
            };
            query = {lookup("arg"),  lookup("upload"), lookup("piece"), lookup("pieces"),
                     lookup("area"), lookup("call"),   lookup("ready"), lookup("length")};
            g_hash_table_unref(params);
        }
    }
    g_uri_unref(uri);
    return query;
}

// A piece number, area id or length: decimal digits only, and few enough to fit.
std::optional<std::size_t> decimal_number(const std::optional<std::string>& text) {
    if (!text || text->empty() || text->size() > 15) return std::nullopt;
    std::size_t number = 0;
    for (char digit : *text) {
        if (digit < '0' || digit > '9') return std::nullopt;
        number = number * 10 + static_cast<std::size_t>(digit - '0');
    }
    return number;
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

void refuse(WebKitURISchemeRequest* request, const IpcChannel& channel, const std::string& message) {
    answer(request, channel, {commands::WireReply::Status::Error, nlohmann::json(message).dump()});
}

// The page's answer to `request`, whenever it comes (on the main thread).
commands::ReplySink reply_to(WebKitURISchemeRequest* request, IpcChannel* channel) {
    g_object_ref(request);
    return [request, channel](commands::WireReply wire) {
        answer(request, *channel, wire);
        g_object_unref(request);
    };
}

void run_command(WebKitURISchemeRequest* request, IpcChannel* channel, const std::string& name,
                 commands::WireArguments arguments) {
    commands::dispatch(*channel->commands, *channel->app, *channel->pool, name, std::move(arguments),
                       reply_to(request, channel));
}

// Keeps a timer running while uploads are pending, so that one the page abandoned is freed even
// when no other request comes.
void watch_pending_uploads(IpcChannel* channel) {
    if (channel->pieces.empty() || channel->idle_sweep != 0) return;
    channel->idle_sweep = g_timeout_add_seconds(
        5,
        [](gpointer data) -> gboolean {
            auto* watched = static_cast<IpcChannel*>(data);
            watched->pieces.drop_idle();
            if (!watched->pieces.empty()) return G_SOURCE_CONTINUE;
            watched->idle_sweep = 0;
            return G_SOURCE_REMOVE;
        },
        channel);
}

// A piece of a string argument, or the commit that runs the command on the assembled text.
void handle_upload(WebKitURISchemeRequest* request, IpcChannel* channel, const std::string& name,
                   const WireQuery& query) {
    const auto count = decimal_number(query.pieces);
    if (!query.arg || !count) return refuse(request, *channel, "Upload request is malformed");
    const commands::PieceAssembly::Key key{*query.upload, name, *query.arg};
    if (!query.piece) {
        auto text = channel->pieces.take(key, *count);
        if (!text) return refuse(request, *channel, text.error());
        return run_command(request, channel, name, {std::move(*text), *query.arg});
    }
    const auto index = decimal_number(query.piece);
    if (!index) return refuse(request, *channel, "Upload request is malformed");
    if (auto added = channel->pieces.add(key, *index, *count, read_body(request)); !added) {
        return refuse(request, *channel, added.error());
    }
    watch_pending_uploads(channel);
    finish_request(request, 204, "", "text/plain", cors_headers(*channel));
}

// A report of how far the page has written a string argument into the save area, or the commit
// with its length, which the call's answer answers.
void handle_area(WebKitURISchemeRequest* request, IpcChannel* channel, const std::string& name,
                 const WireQuery& query) {
    const auto area = decimal_number(query.area);
    const bool one_count = query.ready.has_value() != query.length.has_value();
    const auto bytes = decimal_number(query.ready ? query.ready : query.length);
    if (!query.arg || !area || !query.call || query.call->empty() || query.call->size() > 64 || !one_count || !bytes) {
        return refuse(request, *channel, "Save area request is malformed");
    }
    const commands::StagedCallKey key{*query.call, name, *query.arg, *area};
    if (query.length) return channel->staged.commit(key, *bytes, reply_to(request, channel));
    if (auto reported = channel->staged.report(key, *bytes); !reported) {
        return refuse(request, *channel, reported.error());
    }
    finish_request(request, 204, "", "text/plain", cors_headers(*channel));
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
    const WireQuery query = read_query(request);
    if (query.upload) return handle_upload(request, channel, name, query);
    if (query.area) return handle_area(request, channel, name, query);
    run_command(request, channel, name, {read_body(request), query.arg});
}

}  // namespace

void register_ipc_scheme(WebKitWebContext* context, IpcChannel* channel) {
    webkit_web_context_register_uri_scheme(context, "ipc", handle, channel, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    webkit_security_manager_register_uri_scheme_as_secure(security, "ipc");
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, "ipc");
}

}  // namespace korvo::platform
