#pragma once

#include <filesystem>
#include <string>

#include "commands/command.hpp"
#include "common/app_error.hpp"

namespace korvo::commands {

inline constexpr const char* kCompanionEndpoint = "http://127.0.0.1:48123";

// <home>/.local/bin/korvo, with "." for a HOME that is unset, empty or not UTF-8.
std::filesystem::path launcher_path();

// The two-line sh launcher that runs the script with node; single quotes in the path become '\''.
std::string launcher_script(const std::filesystem::path& script_path);

// Writes the launcher at `launcher` (creating its folder), mode 0755, replacing whatever is there.
// The file is written beside it and renamed into place, so a link at that path is replaced rather than
// written through. Failures are Io.
Result<void> install_launcher(const std::filesystem::path& launcher, const std::filesystem::path& script_path);

// Sets mode 0755 on an existing file; failures (a missing file included) are ignored.
void try_make_executable(const std::filesystem::path& file);

// CliBridgeInfo: endpoint, scriptPath, installedBinPath, isInstalled, platform (keys in that order).
Json cli_bridge_info(const std::filesystem::path& script_path);

}  // namespace korvo::commands
