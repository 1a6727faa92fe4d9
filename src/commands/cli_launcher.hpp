#pragma once

#include <filesystem>
#include <string>

#include "commands/command.hpp"
#include "common/app_error.hpp"

namespace korvo::commands {

inline constexpr const char* kCompanionEndpoint = "http://127.0.0.1:48123";

inline constexpr const char* kCliLauncherName = "korvo";
// Starts the script's MCP server, for agents that are configured with one command and no arguments.
inline constexpr const char* kMcpLauncherName = "korvo-mcp";

// <name> in the user's own folder of commands.
std::filesystem::path launcher_path(const AppHandle& app, const char* name = kCliLauncherName);

// The two-line sh launcher that runs the script with node, after `subcommand` when one is given;
// single quotes in the path become '\''.
std::string launcher_script(const std::filesystem::path& script_path, std::string_view subcommand = {});

// Writes the launcher at `launcher` (creating its folder), mode 0755, replacing whatever is there.
// The file is written beside it and renamed into place, so a link at that path is replaced rather than
// written through. Failures are Io.
Result<void> install_launcher(const std::filesystem::path& launcher, const std::filesystem::path& script_path,
                              std::string_view subcommand = {});

// Sets mode 0755 on an existing file; failures (a missing file included) are ignored.
void try_make_executable(const std::filesystem::path& file);

// CliBridgeInfo: endpoint, scriptPath, installedBinPath, isInstalled, platform (keys in that order).
Json cli_bridge_info(const AppHandle& app, const std::filesystem::path& script_path);

}  // namespace korvo::commands
