/*
 * Copies a folder shipped with the program into the app's data folder and returns where the copy
 * lies. `sync_resource` finds the source, then resolves the data folder, then copies, so a missing
 * source fails before anything is written. Filesystem calls use their `std::error_code` forms, and
 * failures come back as results instead of exceptions.
 */
#include "commands/resource_sync.hpp"

#include <system_error>

namespace korvo::commands {

namespace {

// A missing path or a failed query counts as no folder, so the search goes on to the next place.
bool is_folder(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

AppError io_error(const std::error_code& ec) { return AppError::from_errno(ec.value()); }

}  // namespace

std::filesystem::path development_resources_dir() { return KORVO_SOURCE_RESOURCES; }

Result<std::filesystem::path> find_resource_folder(const AppHandle& app, std::string_view name,
                                                   const std::filesystem::path& development_resources) {
    if (auto bundle = app.resource_dir()) {
        for (const auto& candidate : {*bundle / "resources" / name, *bundle / name}) {
            if (is_folder(candidate)) return candidate;
        }
    }
    if (auto candidate = development_resources / name; is_folder(candidate)) return candidate;
    return std::unexpected(AppError::storage("Bundled resource '" + std::string(name) + "' was not found"));
}

Result<void> copy_folder(const std::filesystem::path& source, const std::filesystem::path& destination) {
    std::error_code ec;
    // An existing folder is no error here, which lets a repeated sync write into the earlier copy.
    std::filesystem::create_directories(destination, ec);
    if (ec) return std::unexpected(io_error(ec));
    std::filesystem::directory_iterator entries(source, ec);
    if (ec) return std::unexpected(io_error(ec));
    // `increment(ec)` is used because `++` reports errors by throwing.
    for (auto it = entries; it != std::filesystem::directory_iterator(); it.increment(ec)) {
        // The entry's own type: a link to a folder is not descended into, so a link loop cannot recurse.
        auto type = it->symlink_status(ec);
        if (ec) return std::unexpected(io_error(ec));
        auto target = destination / it->path().filename();
        if (std::filesystem::is_directory(type)) {
            if (auto copied = copy_folder(it->path(), target); !copied) return copied;
            continue;
        }
        // `copy_file` follows links: a link to a file arrives as a plain file with the same
        // content, while a link to a folder is not a regular file and ends the copy with an error.
        std::filesystem::copy_file(it->path(), target, std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) return std::unexpected(io_error(ec));
    }
    // A failed step to the next entry ends the loop with the error set.
    if (ec) return std::unexpected(io_error(ec));
    return {};
}

Result<std::filesystem::path> sync_resource(const AppHandle& app, std::string_view name, std::string_view target,
                                            const std::filesystem::path& development_resources) {
    auto source = find_resource_folder(app, name, development_resources);
    if (!source) return std::unexpected(source.error());
    auto data_dir = app.app_data_dir();
    if (!data_dir) return std::unexpected(AppError::storage("Failed to resolve app data dir: " + data_dir.error()));
    // `target` has to be relative: joining an absolute path with `/` would discard the data
    // folder.
    auto synced = *data_dir / target;
    if (auto copied = copy_folder(*source, synced); !copied) return std::unexpected(copied.error());
    return synced;
}

}  // namespace korvo::commands
