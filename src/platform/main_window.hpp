#pragma once

#include <filesystem>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "platform/window_state.hpp"

namespace korvo::platform {

struct WindowGeometry {
    int initial_width;
    int initial_height;
    int minimum_width;
    int minimum_height;
};

// The one window: restores its saved state, keeps it current while it changes, and writes it
// when the window goes away.
class MainWindow {
public:
    MainWindow(const char* title, WindowGeometry geometry, std::filesystem::path state_file);
    GtkWindow* window() const { return window_; }

    // Closing asks the page to write its pending save first; a page that does not answer within
    // the bound does not keep the window open.
    void attach_view(WebKitWebView* view);
    void show();

private:
    static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self);
    static gboolean on_configure(GtkWidget*, GdkEventConfigure*, gpointer self);
    static gboolean on_window_state(GtkWidget*, GdkEventWindowState*, gpointer self);
    static void on_destroy(GtkWidget*, gpointer self);
    void finish_close();

    GtkWindow* window_;
    WebKitWebView* view_ = nullptr;
    std::filesystem::path state_file_;
    WindowState state_;
    bool closing_ = false;
};

}  // namespace korvo::platform
