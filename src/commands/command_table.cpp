#include "commands/command_table.hpp"

#include <algorithm>

#include "commands/asset_commands.hpp"
#include "commands/board_commands.hpp"
#include "commands/export_commands.hpp"
#include "commands/fetch_commands.hpp"

namespace korvo::commands {

const std::vector<Command>& command_table() {
    static const std::vector<Command> table = [] {
        std::vector<Command> commands;
        commands.push_back(load_board_state_command());
        commands.push_back(save_board_state_command());
        commands.push_back(store_asset_bytes_command());
        commands.push_back(import_asset_from_path_command());
        commands.push_back(export_start_session_command());
        commands.push_back(export_append_tile_command());
        commands.push_back(export_finalize_session_command());
        commands.push_back(export_cancel_session_command());
        commands.push_back(export_single_shot_command());
        commands.push_back(write_export_file_command());
        commands.push_back(fetch_remote_image_command());
        return commands;
    }();
    return table;
}

const Command* find_command(std::string_view name) {
    const auto& table = command_table();
    auto found = std::ranges::find(table, name, &Command::name);
    return found == table.end() ? nullptr : &*found;
}

}  // namespace korvo::commands
