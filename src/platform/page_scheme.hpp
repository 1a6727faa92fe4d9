#pragma once

#include <webkit2/webkit2.h>

#include "platform/shell.hpp"

namespace korvo::platform {

// Serves the embedded editor under the page scheme, each answer with its security policy.
void register_page_scheme(WebKitWebContext* context, const ShellConfig& config);

}  // namespace korvo::platform
