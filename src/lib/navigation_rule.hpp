#pragma once

#include <string_view>

namespace korvo {

enum class BuildKind;

// Decides whether the webview may navigate to `address`. Only the shell's own schemes are allowed,
// plus http(s) to the local host name the editor is served under; development builds also reach
// the dev server.
bool navigation_allowed(std::string_view address, BuildKind kind);

}  // namespace korvo
