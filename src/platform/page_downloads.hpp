#pragma once

#include <string_view>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace korvo::platform {

// Files the page offers as downloads (a link with a file name, the fallback when the native
// writer cannot take a file) are saved where the user chooses in the system save dialog, never
// silently into a folder of the webview's choosing. A cancelled dialog cancels the download.
void ask_where_to_save_downloads(WebKitWebContext* context, GtkWindow* parent);

// True for a navigation to a blob address the page itself made: such a navigation is a file the
// page hands over, and becomes a download instead of replacing the page.
bool is_page_blob(std::string_view address, std::string_view page_origin);

}  // namespace korvo::platform
