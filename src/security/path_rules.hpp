#pragma once

#include <filesystem>
#include <string_view>

#include "common/app_error.hpp"

namespace korvo::security {

// Rules shared by the import and export validators.

// A path that reaches another machine or a device namespace: "//host", "\\host" or "\??\".
bool is_network_or_device_path(std::string_view path_text);

bool has_parent_component(const std::filesystem::path& path);

// The operating system reads a path only up to its first NUL byte, so a path text holding one would
// be judged as one path and opened as another; such a text is refused whole.
Result<void> refuse_nul_byte(std::string_view path_text);

// The operating system's text for a failure, e.g. "No such file or directory (os error 2)".
std::string os_error_text(const std::error_code& error);

// The error as a filesystem I/O error, worded by the operating system.
AppError io_error(const std::error_code& error);

}  // namespace korvo::security
