// Runs inside the webview's web process. It gives Korvo's own page, and no other, the save area:
// window.__korvoSaveArea.request(bytes, done) asks the window for an area of at least `bytes`
// bytes and calls done({ id, bytes }) with a Uint8Array over the shared memory, or
// done(null, reason). The page writes a text's UTF-8 bytes into it and sends the bridge only
// their length (editor/src/bridge.ts).
#include <gio/gunixfdlist.h>
#include <webkit2/webkit-web-extension.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "common/page_origin.hpp"
#include "common/shared_area.hpp"
#include "platform/save_area_messages.hpp"

namespace {

struct ExtensionState {
    WebKitWebExtension* extension;
    std::string page_origin;
};
ExtensionState* state = nullptr;

// A request waiting for the window's answer; holds the page's callback until then.
struct PendingRequest {
    PendingRequest(JSCContext* context_, JSCValue* done_)
        : context(JSC_CONTEXT(g_object_ref(context_))), done(JSC_VALUE(g_object_ref(done_))) {}
    PendingRequest(const PendingRequest&) = delete;
    PendingRequest& operator=(const PendingRequest&) = delete;
    ~PendingRequest() {
        g_object_unref(done);
        g_object_unref(context);
    }

    JSCContext* context;
    JSCValue* done;
};

void call_done(const PendingRequest& pending, JSCValue* area, const char* reason) {
    JSCValue* reason_value =
        reason != nullptr ? jsc_value_new_string(pending.context, reason) : jsc_value_new_undefined(pending.context);
    JSCValue* result =
        jsc_value_function_call(pending.done, JSC_TYPE_VALUE, area, JSC_TYPE_VALUE, reason_value, G_TYPE_NONE);
    if (result != nullptr) g_object_unref(result);
    g_object_unref(reason_value);
    jsc_context_clear_exception(pending.context);
}

void refuse(const PendingRequest& pending, const char* reason) {
    JSCValue* none = jsc_value_new_null(pending.context);
    call_done(pending, none, reason);
    g_object_unref(none);
}

// The area as the page sees it: the memory of an ArrayBuffer from the page's own heap, with the
// shared area mapped over its pages (a web process refuses an ArrayBuffer over memory from outside
// that heap). The buffer is kept alive while the area lies over it, and gets private memory back
// before it is let go, so the heap never reuses memory that the window still shares.
struct MappedArea {
    JSCValue* buffer;
    std::span<char> place;
};
MappedArea* mapped_area = nullptr;

void release_mapped_area() {
    if (mapped_area == nullptr) return;
    korvo::SharedArea::restore_private(mapped_area->place);
    g_object_unref(mapped_area->buffer);
    delete std::exchange(mapped_area, nullptr);
}

// An ArrayBuffer with `size` bytes that start on a page boundary, and where those bytes start.
JSCValue* page_aligned_buffer(JSCContext* context, std::size_t size, std::size_t& offset) {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::string script = "new ArrayBuffer(" + std::to_string(size + page) + ")";
    JSCValue* buffer = jsc_context_evaluate(context, script.c_str(), -1);
    if (buffer == nullptr || !jsc_value_is_array_buffer(buffer)) {
        if (buffer != nullptr) g_object_unref(buffer);
        jsc_context_clear_exception(context);
        return nullptr;
    }
    const auto start = reinterpret_cast<std::uintptr_t>(jsc_value_array_buffer_get_data(buffer, nullptr));
    offset = (page - start % page) % page;
    return buffer;
}

void deliver_area(const PendingRequest& pending, WebKitUserMessage* reply) {
    GVariant* parameters = webkit_user_message_get_parameters(reply);
    GUnixFDList* descriptors = webkit_user_message_get_fd_list(reply);
    if (parameters == nullptr || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(tt)")) || descriptors == nullptr ||
        g_unix_fd_list_get_length(descriptors) != 1) {
        return refuse(pending, "Save area answer is malformed");
    }
    guint64 id = 0;
    guint64 size = 0;
    g_variant_get(parameters, "(tt)", &id, &size);
    const korvo::UniqueFd descriptor(g_unix_fd_list_get(descriptors, 0, nullptr));
    std::size_t offset = 0;
    JSCValue* buffer = page_aligned_buffer(pending.context, size, offset);
    if (buffer == nullptr) return refuse(pending, "Save area could not be given to the page");
    auto* start = static_cast<char*>(jsc_value_array_buffer_get_data(buffer, nullptr)) + offset;
    const std::span<char> place(start, size);
    release_mapped_area();
    if (auto mapped = korvo::SharedArea::map_over(descriptor, place); !mapped) {
        g_object_unref(buffer);
        return refuse(pending, mapped.error().c_str());
    }
    mapped_area = new MappedArea{buffer, place};
    JSCValue* bytes = jsc_value_new_typed_array_with_buffer(buffer, JSC_TYPED_ARRAY_UINT8, offset, size);
    JSCValue* result = jsc_value_new_object(pending.context, nullptr, nullptr);
    JSCValue* id_value = jsc_value_new_number(pending.context, static_cast<double>(id));
    jsc_value_object_set_property(result, "id", id_value);
    jsc_value_object_set_property(result, "bytes", bytes);
    call_done(pending, result, nullptr);
    g_object_unref(id_value);
    g_object_unref(result);
    g_object_unref(bytes);
}

void on_reply(GObject* source, GAsyncResult* outcome, gpointer data) {
    std::unique_ptr<PendingRequest> pending(static_cast<PendingRequest*>(data));
    GError* error = nullptr;
    WebKitUserMessage* reply = webkit_web_page_send_message_to_view_finish(WEBKIT_WEB_PAGE(source), outcome, &error);
    if (reply == nullptr) {
        refuse(*pending, error != nullptr ? error->message : "Save area request failed");
        if (error != nullptr) g_error_free(error);
        return;
    }
    if (std::string_view(webkit_user_message_get_name(reply)) == korvo::platform::kSaveAreaRefused) {
        GVariant* reason = webkit_user_message_get_parameters(reply);
        const bool readable = reason != nullptr && g_variant_is_of_type(reason, G_VARIANT_TYPE_STRING);
        refuse(*pending, readable ? g_variant_get_string(reason, nullptr) : "Save area was refused");
    } else {
        deliver_area(*pending, reply);
    }
    g_object_unref(reply);
}

bool is_own_page(WebKitWebPage* page) {
    const char* uri = page != nullptr ? webkit_web_page_get_uri(page) : nullptr;
    return uri != nullptr && korvo::is_in_origin(uri, state->page_origin);
}

// window.__korvoSaveArea.request(bytes, done)
void request_area(double bytes, JSCValue* done, gpointer data) {
    auto pending = std::make_unique<PendingRequest>(jsc_context_get_current(), done);
    if (!jsc_value_is_function(done)) return;
    if (!std::isfinite(bytes) || bytes < 0 || bytes > 9007199254740991.0) {
        return refuse(*pending, "Save area size must be a whole number of bytes");
    }
    WebKitWebPage* page = webkit_web_extension_get_page(state->extension, *static_cast<guint64*>(data));
    if (!is_own_page(page)) return refuse(*pending, "Save area is only for Korvo's own page");
    WebKitUserMessage* message = webkit_user_message_new(korvo::platform::kSaveAreaRequest,
                                                         g_variant_new_uint64(static_cast<guint64>(std::ceil(bytes))));
    webkit_web_page_send_message_to_view(page, message, nullptr, on_reply, pending.release());
}

// Each new document of the page's main frame gets the area's entry point; other frames and pages
// of any other origin never see it.
void on_window_object_cleared(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame, gpointer) {
    if (!webkit_frame_is_main_frame(frame)) return;
    const char* uri = webkit_frame_get_uri(frame);
    if (uri == nullptr || !korvo::is_in_origin(uri, state->page_origin)) return;
    JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, world);
    JSCValue* host = jsc_value_new_object(context, nullptr, nullptr);
    JSCValue* request = jsc_value_new_function(
        context, "request", G_CALLBACK(request_area), new guint64(webkit_web_page_get_id(page)),
        [](gpointer id) { delete static_cast<guint64*>(id); }, G_TYPE_NONE, 2, G_TYPE_DOUBLE, JSC_TYPE_VALUE);
    jsc_value_object_set_property(host, "request", request);
    jsc_context_set_value(context, "__korvoSaveArea", host);
    g_object_unref(request);
    g_object_unref(host);
    g_object_unref(context);
}

}  // namespace

// The window passes the page origin as the initialisation data (a string).
extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(WebKitWebExtension* extension,
                                                                               const GVariant* user_data) {
    auto* data = const_cast<GVariant*>(user_data);
    if (data == nullptr || !g_variant_is_of_type(data, G_VARIANT_TYPE_STRING)) return;
    state = new ExtensionState{extension, g_variant_get_string(data, nullptr)};
    g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(on_window_object_cleared),
                     nullptr);
}
