/*
 * Window side of the save area exchange: it tells the web context where the extension lives and
 * answers the extension's requests for shared memory. A request carries a byte count, and the
 * answer is either a refusal with its reason or an id, a size and one file descriptor. The folder
 * and origin must be set before a web process starts, because the extension reads them as it
 * loads. The channel is passed as a plain pointer and must outlive the view's signals.
 */
#include "platform/page_extension_host.hpp"

#include <gio/gunixfdlist.h>

#include <filesystem>

#include "common/page_origin.hpp"
#include "platform/folders.hpp"
#include "platform/logging.hpp"
#include "platform/save_area_messages.hpp"

namespace korvo::platform {
namespace {

// Installed: <prefix>/lib/korvo/web-extensions beside <prefix>/bin. Build tree: web-extensions
// beside the executable.
std::optional<std::filesystem::path> page_extension_folder() {
    auto folder = executable_folder();
    if (!folder) return std::nullopt;
    std::error_code error;
    // The installed layout is tried first: an executable in /usr/bin looks in
    // /usr/lib/korvo/web-extensions. Passing an error code makes an unreadable candidate count as
    // absent instead of throwing.
    for (const auto& candidate :
         {folder->parent_path() / "lib" / "korvo" / "web-extensions", *folder / "web-extensions"}) {
        if (std::filesystem::is_directory(candidate, error)) return candidate;
    }
    return std::nullopt;
}

WebKitUserMessage* refusal(const std::string& reason) {
    log_record("WARN", "bridge", "Save area refused: " + reason);
    return webkit_user_message_new(kSaveAreaRefused, g_variant_new_string(reason.c_str()));
}

WebKitUserMessage* answer(WebKitWebView* view, WebKitUserMessage* request, IpcChannel& channel) {
    // The extension checks the origin too, but the view can have navigated since, so its current
    // address is compared again.
    const char* page = webkit_web_view_get_uri(view);
    if (page == nullptr || !is_in_origin(page, channel.page_origin)) {
        return refusal("Save area is only for Korvo's own page");
    }
    GVariant* wanted = webkit_user_message_get_parameters(request);
    if (wanted == nullptr || !g_variant_is_of_type(wanted, G_VARIANT_TYPE_UINT64)) {
        return refusal("Save area request is malformed");
    }
    auto offer = channel.save_area.provide(g_variant_get_uint64(wanted));
    if (!offer) return refusal(offer.error());
    GUnixFDList* descriptors = g_unix_fd_list_new();
    GError* error = nullptr;
    // The list stores a duplicate of the descriptor, so releasing the list leaves offer->fd open.
    if (g_unix_fd_list_append(descriptors, offer->fd, &error) < 0) {
        const std::string reason = std::string("Save area could not be shared: ") + error->message;
        g_error_free(error);
        g_object_unref(descriptors);
        return refusal(reason);
    }
    // The extension accepts exactly this "(tt)" pair with one descriptor. The casts matter because
    // variadic arguments are not converted to 64 bits.
    WebKitUserMessage* reply = webkit_user_message_new_with_fd_list(
        kSaveAreaRequest, g_variant_new("(tt)", static_cast<guint64>(offer->id), static_cast<guint64>(offer->size)),
        descriptors);
    g_object_unref(descriptors);
    return reply;
}

gboolean on_user_message(WebKitWebView* view, WebKitUserMessage* message, gpointer data) {
    if (std::string_view(webkit_user_message_get_name(message)) != kSaveAreaRequest) return FALSE;
    // Every path through answer returns a message, so the page's waiting callback is not left
    // without a reply.
    webkit_user_message_send_reply(message, answer(view, message, *static_cast<IpcChannel*>(data)));
    return TRUE;
}

}  // namespace

void load_page_extension(WebKitWebContext* context, const std::string& page_origin) {
    auto folder = page_extension_folder();
    if (!folder) {
        log_record("WARN", "bridge", "The page extension was not found; large texts travel in pieces");
        return;
    }
    webkit_web_context_set_web_extensions_directory(context, folder->c_str());
    webkit_web_context_set_web_extensions_initialization_user_data(context, g_variant_new_string(page_origin.c_str()));
}

void answer_save_area_requests(WebKitWebView* view, IpcChannel* channel) {
    g_signal_connect(view, "user-message-received", G_CALLBACK(on_user_message), channel);
}

}  // namespace korvo::platform
