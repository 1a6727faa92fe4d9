// A bare WebKitGTK window that loads an empty page served from memory under a custom scheme, and
// prints "First paint" once the page has drawn its first frame: the floor the app's start-up is
// measured against.
#include <cstdio>
#include <cstring>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace {

const char empty_page[] = "<!doctype html><html><head><title>bare</title></head><body></body></html>";

void serve(WebKitURISchemeRequest* request, gpointer) {
    // The stream reads the array in place. It has static lifetime, so no destroy function is
    // needed.
    GInputStream* stream = g_memory_input_stream_new_from_data(empty_page, std::strlen(empty_page), nullptr);
    webkit_uri_scheme_request_finish(request, stream, static_cast<gint64>(std::strlen(empty_page)), "text/html");
    // The request holds its own reference to the stream, so this drops only the local one.
    g_object_unref(stream);
}

void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
    if (event != WEBKIT_LOAD_FINISHED) return;
    // The first animation callback runs before a frame is painted; the second, requested inside
    // it, runs only for the following frame. The promise therefore resolves after one frame has
    // gone through.
    webkit_web_view_call_async_javascript_function(
        view, "await new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))); return true;", -1,
        nullptr, nullptr, nullptr, nullptr,
        [](GObject*, GAsyncResult*, gpointer) {
            std::puts("First paint");
            // Stdout is fully buffered when piped, and the process stays in the main loop, so
            // without the flush a reader would not see the line yet.
            std::fflush(stdout);
        },
        nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    if (!gtk_init_check(&argc, &argv)) {
        std::fputs("bare_webview: cannot open a display\n", stderr);
        return 1;
    }
    WebKitWebContext* context = webkit_web_context_get_default();
    // Registered on the context the view is created with, and before the load that needs the
    // scheme.
    webkit_web_context_register_uri_scheme(context, "bare", serve, nullptr, nullptr);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1440, 900);
    GtkWidget* view = webkit_web_view_new_with_context(context);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
    // Closing the window is what ends gtk_main; printing the line does not.
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_container_add(GTK_CONTAINER(window), view);
    gtk_widget_show_all(window);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), "bare://localhost/index.html");
    gtk_main();
    return 0;
}
