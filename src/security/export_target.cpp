#include "security/export_target.hpp"

#include <algorithm>
#include <string>
#include <system_error>

#include "security/path_rules.hpp"
#include "security/unicode_text.hpp"

namespace fs = std::filesystem;

namespace korvo::security {
namespace {

// The path without "." components and without a trailing separator.
fs::path without_empty_components(const fs::path& path) {
    fs::path cleaned;
    for (const fs::path& part : path)
        if (!part.empty() && part != ".") cleaned /= part;
    return cleaned;
}

// The lower-cased text after the last dot of the final name; empty when there is none, when the
// name only begins with a dot, or when the extension is not UTF-8.
std::string lowered_extension(const fs::path& path) {
    std::string extension = path.extension().native();
    if (extension.starts_with('.')) extension.erase(0, 1);
    if (!is_valid_utf8(extension)) return {};
    std::ranges::transform(extension, extension.begin(), [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return extension;
}

bool listed(std::span<const std::string_view> list, std::string_view extension) {
    return std::ranges::find(list, extension) != list.end();
}

}  // namespace

Result<fs::path> validate_export_target(std::string_view target_path,
                                        std::span<const std::string_view> allowed_extensions) {
    if (auto clean = refuse_nul_byte(target_path); !clean) return std::unexpected(clean.error());
    if (is_network_or_device_path(target_path))
        return std::unexpected(AppError::security("UNC network and device namespace paths are prohibited"));

    const fs::path raw{std::string(target_path)};
    if (!raw.is_absolute() || has_parent_component(raw))
        return std::unexpected(AppError::security("Absolute path without '..' required"));
    const fs::path target = without_empty_components(raw);

    const std::string extension = lowered_extension(target);
    if (listed(kDangerousExtensions, extension))
        return std::unexpected(AppError::security("Extension '." + extension + "' is dangerous and strictly prohibited"));
    if (!listed(allowed_extensions, extension))
        return std::unexpected(AppError::security("Extension '." + extension + "' is not allowed"));

    if (!target.has_parent_path() || target.parent_path() == target)
        return std::unexpected(AppError::security("No parent dir"));
    std::error_code ec;
    const fs::path parent = fs::canonical(target.parent_path(), ec);
    if (ec) return std::unexpected(AppError::security("Parent dir must exist"));

    if (!target.has_filename()) return std::unexpected(AppError::security("No file name"));
    // "out.png/" or "out.png/." names a folder, whatever the extension says.
    if (!raw.has_filename() || raw.filename() == ".")
        return std::unexpected(AppError::security("Target must be a regular file path"));
    const fs::path joined = parent / target.filename();

    // Judge the entry itself, not what a link there points to: writing through a link could land anywhere.
    const fs::file_status status = fs::symlink_status(joined, ec);
    if (ec || status.type() == fs::file_type::not_found) return joined;
    if (status.type() == fs::file_type::symlink || status.type() == fs::file_type::directory)
        return std::unexpected(AppError::security("Target must be a regular file path"));
    return joined;
}

}  // namespace korvo::security
