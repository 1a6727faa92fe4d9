#pragma once

#include <string_view>

#include "common/app_error.hpp"

namespace korvo::assets {

// Screens the SVG as an XML parser builds it, which the text rules cannot see: elements under any
// namespace prefix, markup and links spelled with character or entity references, XML Events
// elements and attributes, and animations that set an event attribute or a link. Refusals carry the
// text rules' messages. `utf8_text` must be valid UTF-8.
Result<void> screen_parsed_svg(std::string_view utf8_text);

}  // namespace korvo::assets
