#pragma once

#include <webkit2/webkit2.h>

#include "platform/ipc_scheme.hpp"

namespace korvo::platform {

// Has every web process of `context` load the page extension (page_extension/), which offers
// pages of `page_origin` the save area. Without the extension (not built, not installed, failed
// to load) the page finds no save area and sends large texts in pieces. Call before anything loads.
void load_page_extension(WebKitWebContext* context, const std::string& page_origin);

// Answers the extension's requests for the save area of `channel`, for Korvo's own page only.
void answer_save_area_requests(WebKitWebView* view, IpcChannel* channel);

}  // namespace korvo::platform
