#pragma once

#include <cstdint>
#include <string_view>

namespace korvo::companion {

// True when a Host header names this server by a loopback name and its port, e.g. "127.0.0.1:48123" or
// "localhost:48123". Anything else may be a foreign name rebound to 127.0.0.1 by a web page.
bool is_loopback_host(std::string_view host, std::uint16_t port);

// True when an Origin header belongs to a web page: an http or https origin, or the opaque "null"
// origin that sandboxed frames of web pages send. Extension origins are not web pages.
bool is_web_page_origin(std::string_view origin);

}  // namespace korvo::companion
