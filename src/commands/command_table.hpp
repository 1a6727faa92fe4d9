#pragma once

#include <string_view>
#include <vector>

#include "commands/command.hpp"

namespace korvo::commands {

// Every command the editor may call, in registration order.
const std::vector<Command>& command_table();

// The command registered under exactly this name, or nullptr.
const Command* find_command(std::string_view name);

}  // namespace korvo::commands
