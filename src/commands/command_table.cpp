/*
 * Assembles the list of commands the editor can call by asking each command module for its
 * ready-made Command values. A command's factory alone does not expose it: it becomes part of the
 * table only through a line here.
 */
#include "commands/command_table.hpp"

#include "commands/asset_commands.hpp"
#include "commands/board_commands.hpp"
#include "commands/desktop_commands.hpp"
#include "commands/dialog_commands.hpp"
#include "commands/export_commands.hpp"
#include "commands/fetch_commands.hpp"
#include "commands/screenshot_commands.hpp"

namespace korvo::commands {

// Builds a new table on each call; the commands are moved into it, and the vector's order is the
// order of the calls below.
std::vector<Command> make_command_table(const DockIcons& icons) {
    std::vector<Command> commands;
    commands.push_back(load_board_state_command());
    commands.push_back(save_board_state_command());
    commands.push_back(store_asset_bytes_command());
    commands.push_back(import_asset_from_path_command());
    commands.push_back(list_system_fonts_command());
    commands.push_back(export_start_session_command());
    commands.push_back(export_append_tile_command());
    commands.push_back(export_finalize_session_command());
    commands.push_back(export_cancel_session_command());
    commands.push_back(export_single_shot_command());
    commands.push_back(write_export_file_command());
    commands.push_back(fetch_remote_image_command());
    // Only this command needs data from outside. It keeps the spans, not copies of the bytes, so
    // the icon data must outlive the table and any icon change still queued.
    commands.push_back(set_dock_icon_command(icons.default_png, icons.light_png));
    commands.push_back(get_extension_folder_path_command());
    commands.push_back(open_extension_folder_command());
    commands.push_back(get_cli_info_command());
    commands.push_back(install_cli_wrapper_command());
    commands.push_back(open_cli_folder_command());
    commands.push_back(answer_screenshot_command());
    commands.push_back(save_dialog_command());
    return commands;
}

}  // namespace korvo::commands
