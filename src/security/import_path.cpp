/*
 * Decides whether a file path may be used and hands back its resolved form. The import check trims
 * and resolves the caller's text, returns it at once if it is an approved path, and otherwise
 * offers the canonical path to the root check for one permitted folder after another. The root
 * check refuses forbidden forms first, then resolves root and target, and compares them last,
 * because a comparison made before resolving would miss a link that leads outside.
 */
#include "security/import_path.hpp"

#include <string>
#include <system_error>

#include "security/approved_paths.hpp"
#include "security/path_rules.hpp"
#include "security/unicode_text.hpp"

namespace fs = std::filesystem;

namespace korvo::security {
namespace {

// Path components that name something: "." and the empty name after a trailing slash say nothing.
bool is_meaningful(const fs::path& part) { return !part.empty() && part != "."; }

// Works on whole components, so "/data/app2" is not under "/data/app" although its text begins
// that way. A path equal to the prefix counts as inside.
bool starts_with_components(const fs::path& path, const fs::path& prefix) {
    auto it = path.begin();
    for (const fs::path& wanted : prefix) {
        if (!is_meaningful(wanted)) continue;
        while (it != path.end() && !is_meaningful(*it)) ++it;
        if (it == path.end() || *it != wanted) return false;
        ++it;
    }
    return true;
}

// With the error_code overload a failed lookup, such as a denied folder, answers false instead of
// throwing, so callers treat it as absent.
bool exists_following_links(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

Result<fs::path> resolve_candidate(const fs::path& candidate) {
    std::error_code ec;
    if (exists_following_links(candidate)) {
        fs::path resolved = fs::canonical(candidate, ec);
        if (ec) return std::unexpected(io_error(ec));
        return resolved;
    }
    // fs::canonical fails on a missing file, so for a new file the links are resolved in its
    // parent and the last name is put back.
    if (candidate.has_parent_path() && exists_following_links(candidate.parent_path())) {
        fs::path parent = fs::canonical(candidate.parent_path(), ec);
        if (ec) return std::unexpected(io_error(ec));
        return parent / candidate.filename();
    }
    return candidate;
}

}  // namespace

Result<fs::path> validate_path_under_root(const fs::path& root, const fs::path& target) {
    if (auto clean = refuse_nul_byte(target.native()); !clean) return std::unexpected(clean.error());
    if (is_network_or_device_path(target.native()))
        return std::unexpected(AppError::security("UNC network and device namespace paths are prohibited"));
    // This must come before any resolving, which would fold ".." away and leave nothing to detect.
    if (has_parent_component(target))
        return std::unexpected(AppError::security("Path traversal sequences ('..') are strictly prohibited"));

    const fs::path candidate = target.is_absolute() ? target : root / target;

    std::error_code ec;
    // The root needs the same treatment as the target: if it were reached through a link, its
    // unresolved spelling would never match a resolved target.
    const fs::path canonical_root = fs::canonical(root, ec);
    if (ec) return std::unexpected(AppError::security("Failed to canonicalize base root: " + os_error_text(ec)));

    auto resolved = resolve_candidate(candidate);
    if (!resolved) return resolved;
    if (starts_with_components(*resolved, canonical_root)) return resolved;
    return std::unexpected(AppError::security("Target path escapes the allowed application root directory"));
}

Result<fs::path> validate_import_path(std::span<const fs::path> permitted_folders, std::string_view source_path) {
    if (auto clean = refuse_nul_byte(source_path); !clean) return std::unexpected(clean.error());
    const std::string_view trimmed = trim_unicode_whitespace(source_path);
    if (trimmed.empty()) return std::unexpected(AppError::security("Source path cannot be empty"));
    const fs::path source{std::string(trimmed)};

    if (!exists_following_links(source))
        return std::unexpected(AppError::asset_validation("Source file does not exist"));

    std::error_code ec;
    const fs::path canonical = fs::canonical(source, ec);
    if (ec)
        return std::unexpected(
            AppError::asset_validation("Failed to canonicalize source path: " + os_error_text(ec)));

    // An approved path skips the folder check. The caller's own spelling is looked up only when
    // the canonical one is not approved, and the canonical path is returned either way.
    if (consume_approved_path(canonical) || consume_approved_path(source)) return canonical;

    for (const fs::path& folder : permitted_folders) {
        // A folder that rejects the path is no verdict; the next one may still admit it.
        if (auto admitted = validate_path_under_root(folder, canonical)) return admitted;
    }
    return std::unexpected(
        AppError::security("Imported file must be located within Pictures, Downloads, Desktop, or Documents"));
}

}  // namespace korvo::security
