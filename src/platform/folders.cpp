/*
 * Works out the per-user and program folders from GLib, the home folder and /proc. It only
 * computes paths and creates no folder. The strings GLib returns here stay its property and are
 * copied into paths, so nothing is freed.
 */
#include "platform/folders.hpp"

#include <glib.h>

#include "security/unicode_text.hpp"

namespace korvo::platform {

// Returns either the full set or an error naming the first base folder that is missing. With a
// data home of /home/u/.local/share and the id "x", logs become /home/u/.local/share/x/logs.
std::expected<AppFolders, std::string> resolve_app_folders(std::string_view bundle_identifier) {
    const char* data_home = g_get_user_data_dir();
    const char* cache_home = g_get_user_cache_dir();
    const char* config_home = g_get_user_config_dir();
    if (data_home == nullptr || *data_home == '\0') return std::unexpected("no per-user data folder is known");
    if (cache_home == nullptr || *cache_home == '\0') return std::unexpected("no per-user cache folder is known");
    if (config_home == nullptr || *config_home == '\0') return std::unexpected("no per-user config folder is known");
    const std::string id(bundle_identifier);
    AppFolders folders;
    folders.data = std::filesystem::path(data_home) / id;
    folders.cache = std::filesystem::path(cache_home) / id;
    folders.config = std::filesystem::path(config_home) / id;
    folders.logs = folders.data / "logs";
    return folders;
}

std::vector<std::filesystem::path> standard_user_folders() {
    std::vector<std::filesystem::path> folders;
    for (auto kind : {G_USER_DIRECTORY_PICTURES, G_USER_DIRECTORY_DOWNLOAD, G_USER_DIRECTORY_DESKTOP,
                      G_USER_DIRECTORY_DOCUMENTS}) {
        const char* folder = g_get_user_special_dir(kind);
        // GLib returns null for a folder that is not configured, so the result may hold fewer than
        // four entries, in the order listed above.
        if (folder != nullptr && *folder != '\0') folders.emplace_back(folder);
    }
    return folders;
}

std::filesystem::path user_bin_folder(const char* home) {
    const std::filesystem::path base = home && *home && security::is_valid_utf8(home) ? home : ".";
    return base / ".local" / "bin";
}

std::optional<std::filesystem::path> executable_folder() {
    std::error_code error;
    // The link gives the real location of the binary, whatever name or working folder it was
    // started with.
    auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::nullopt;
    return executable.parent_path();
}

}  // namespace korvo::platform
