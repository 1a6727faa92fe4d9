/*
 * Holds the small path checks and error conversions that the validators share, each of them
 * stateless.
 */
#include "security/path_rules.hpp"

#include <algorithm>

namespace korvo::security {

bool is_network_or_device_path(std::string_view text) {
    return text.starts_with("//") || text.starts_with("\\\\") || text.starts_with("\\??\\");
}

// Compares whole components, so "a/../b" is caught while a name such as "a..b" passes.
bool has_parent_component(const std::filesystem::path& path) {
    return std::ranges::any_of(path, [](const std::filesystem::path& part) { return part == ".."; });
}

Result<void> refuse_nul_byte(std::string_view path_text) {
    if (path_text.find('\0') == std::string_view::npos) return {};
    return std::unexpected(AppError::security("Paths containing NUL bytes are prohibited"));
}

std::string os_error_text(const std::error_code& error) { return io_error(error).message(); }

// The category is dropped and the bare number is read as an errno value.
AppError io_error(const std::error_code& error) { return AppError::from_errno(error.value()); }

}  // namespace korvo::security
