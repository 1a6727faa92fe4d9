#pragma once

#include <string_view>

namespace korvo::platform {

// The platform this backend serves, as the editor is told it (it names the file manager after it).
inline constexpr std::string_view kPlatformName = "linux";

}  // namespace korvo::platform
