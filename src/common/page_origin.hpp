#pragma once

#include <string_view>

namespace korvo {

// Whether `address` is a page of `origin` ("scheme://host[:port]"): the origin itself, or followed
// by a path, query or fragment. "korvo://localhost.example/" is not in "korvo://localhost".
bool is_in_origin(std::string_view address, std::string_view origin);

}  // namespace korvo
