#pragma once

#include <span>

#include "commands/command.hpp"

namespace korvo::commands {

// list_system_fonts: installed family names, sorted, without duplicates; never an error.
Command list_system_fonts_command();

// set_dock_icon { theme }: queues the window icon change onto the main thread, the light image for
// exactly "light" and the default image otherwise; replies null at once. The two PNGs must outlive
// the command table (compiled-in bytes).
Command set_dock_icon_command(std::span<const unsigned char> default_icon, std::span<const unsigned char> light_icon);

// get_extension_folder_path: syncs the bundled browser extension into the data folder; replies its path.
Command get_extension_folder_path_command();

// open_extension_folder: the same sync, then shows the folder in the file manager; replies its path.
Command open_extension_folder_command();

// get_cli_info: syncs the command-line client, makes its script executable; replies CliBridgeInfo.
Command get_cli_info_command();

// install_cli_wrapper: syncs the client and writes the `korvo` launcher into the user's folder of
// commands (~/.local/bin on Linux); replies CliBridgeInfo.
Command install_cli_wrapper_command();

// open_cli_folder: syncs the client and shows its script in the file manager; replies the script path.
Command open_cli_folder_command();

}  // namespace korvo::commands
