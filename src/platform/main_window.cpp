/*
 * Creates the top-level window from saved or initial geometry, follows its changes through GTK
 * signals and stores the result when the window is destroyed. Closing has two stages: the first
 * delete event is held back while the page runs the flush script, then finish_close destroys the
 * window. Destruction clears the pointers and ends the GTK main loop. Signal handlers, the script
 * callback and the timer all carry a plain pointer to this object, so it must stay at its address
 * while they can run.
 */
#include "platform/main_window.hpp"

namespace korvo::platform {
namespace {

constexpr guint flush_bound_ms = 3000;
constexpr const char* flush_script =
    "if (typeof window.__korvoFlushPendingSave === 'function') { await window.__korvoFlushPendingSave(); }"
    " return true;";

}  // namespace

MainWindow::MainWindow(const char* title, WindowGeometry geometry, std::filesystem::path state_file)
    : window_(GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL))), state_file_(std::move(state_file)) {
    gtk_window_set_title(window_, title);
    GdkGeometry hints{};
    hints.min_width = geometry.minimum_width;
    hints.min_height = geometry.minimum_height;
    gtk_window_set_geometry_hints(window_, nullptr, &hints, GDK_HINT_MIN_SIZE);
    state_.width = geometry.initial_width;
    state_.height = geometry.initial_height;
    // A loaded state replaces the whole default state, including the flags applied below, not just
    // the size.
    if (auto saved = load_window_state(state_file_)) state_ = *saved;
    // A saved width of 300 with a minimum of 400 opens at 400.
    gtk_window_set_default_size(window_, std::max(state_.width, geometry.minimum_width),
                                std::max(state_.height, geometry.minimum_height));
    if (state_.x && state_.y) gtk_window_move(window_, *state_.x, *state_.y);
    gtk_window_set_decorated(window_, state_.decorated);
    if (state_.maximized) gtk_window_maximize(window_);
    if (state_.fullscreen) gtk_window_fullscreen(window_);

    g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
    g_signal_connect(window_, "configure-event", G_CALLBACK(on_configure), this);
    g_signal_connect(window_, "window-state-event", G_CALLBACK(on_window_state), this);
    g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
}

void MainWindow::attach_view(WebKitWebView* view) {
    view_ = view;
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view));
    // A page or an automation session closing the view closes the window the same way the user
    // does, so a pending save is written first.
    g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_window_close), window_);
}

void MainWindow::show() {
    gtk_widget_show_all(GTK_WIDGET(window_));
    // gtk_widget_show_all also shows the window itself, so a saved hidden state has to be applied
    // after it.
    if (!state_.visible) gtk_widget_hide(GTK_WIDGET(window_));
}

gboolean MainWindow::on_delete(GtkWidget*, GdkEvent*, gpointer data) {
    auto* self = static_cast<MainWindow*>(data);
    // A second close request during the flush, or one without a view, returns FALSE, and GTK's
    // default handling destroys the window at once.
    if (self->closing_ || self->view_ == nullptr) return FALSE;
    self->closing_ = true;
    // The callback ignores the script's result, so a script that throws closes the window just as
    // a successful one does.
    webkit_web_view_call_async_javascript_function(
        self->view_, flush_script, -1, nullptr, nullptr, nullptr, nullptr,
        [](GObject*, GAsyncResult*, gpointer window_data) { static_cast<MainWindow*>(window_data)->finish_close(); },
        self);
    // Runs alongside the script. Whichever finishes first destroys the window; the other finds
    // window_ null in finish_close and does nothing.
    g_timeout_add(flush_bound_ms, [](gpointer window_data) -> gboolean {
        static_cast<MainWindow*>(window_data)->finish_close();
        return G_SOURCE_REMOVE;
    }, self);
    return TRUE;
}

void MainWindow::finish_close() {
    if (window_ == nullptr) return;
    GtkWindow* window = window_;
    gtk_widget_destroy(GTK_WIDGET(window));
}

gboolean MainWindow::on_configure(GtkWidget*, GdkEventConfigure*, gpointer data) {
    auto* self = static_cast<MainWindow*>(data);
    // Keeps the size to return to: once the maximized flag is set, a 1920x1080 event leaves a
    // stored 1200x800 unchanged.
    if (!self->state_.maximized && !self->state_.fullscreen) {
        int width = 0, height = 0, x = 0, y = 0;
        gtk_window_get_size(self->window_, &width, &height);
        gtk_window_get_position(self->window_, &x, &y);
        self->state_.width = width;
        self->state_.height = height;
        self->state_.x = x;
        self->state_.y = y;
    }
    return FALSE;
}

gboolean MainWindow::on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer data) {
    auto* self = static_cast<MainWindow*>(data);
    self->state_.maximized = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    self->state_.fullscreen = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
    return FALSE;
}

void MainWindow::on_destroy(GtkWidget*, gpointer data) {
    auto* self = static_cast<MainWindow*>(data);
    // No handler tracks decoration, so it is read here, while window_ is still set.
    self->state_.decorated = gtk_window_get_decorated(self->window_);
    save_window_state(self->state_file_, self->state_);
    self->window_ = nullptr;
    self->view_ = nullptr;
    gtk_main_quit();
}

}  // namespace korvo::platform
