#pragma once

#include <span>
#include <vector>

#include "commands/command.hpp"

namespace korvo::commands {

// The two window icons the dock-icon command switches between.
struct DockIcons {
    std::span<const unsigned char> default_png;
    std::span<const unsigned char> light_png;
};

// Every command the editor may call, in registration order.
std::vector<Command> make_command_table(const DockIcons& icons);

}  // namespace korvo::commands
