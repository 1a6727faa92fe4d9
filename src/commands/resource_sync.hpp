#pragma once

#include <filesystem>
#include <string_view>

#include "commands/app_handle.hpp"
#include "common/app_error.hpp"

namespace korvo::commands {

// The development tree's resources folder, the last place a bundled resource is looked for.
std::filesystem::path development_resources_dir();

// The bundled folder `name`: <resource dir>/resources/<name>, else <resource dir>/<name>, else
// <development resources>/<name>. Storage "Bundled resource '<name>' was not found" when none exists.
Result<std::filesystem::path> find_resource_folder(const AppHandle& app, std::string_view name,
                                                   const std::filesystem::path& development_resources);

// Copies `source` onto `destination` recursively, replacing files of the same name and leaving files
// that exist only in `destination`. The first failure stops the copy as Io; what was copied stays.
Result<void> copy_folder(const std::filesystem::path& source, const std::filesystem::path& destination);

// Copies the bundled folder `name` onto <app data dir>/<target> and returns that folder. Runs in full on
// every call, so a newer bundle refreshes the copy.
Result<std::filesystem::path> sync_resource(const AppHandle& app, std::string_view name, std::string_view target,
                                            const std::filesystem::path& development_resources);

}  // namespace korvo::commands
