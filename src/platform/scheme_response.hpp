#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <webkit2/webkit2.h>

namespace korvo::platform {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Answers a custom-scheme request. The content type goes into the header map: with custom headers
// WebKit ignores the separate content type, and `nosniff` would then refuse scripts.
void finish_request(WebKitURISchemeRequest* request, int status, std::string body, std::string_view content_type,
                    const HeaderList& extra_headers = {});

}  // namespace korvo::platform
