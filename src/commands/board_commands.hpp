#pragma once

#include "commands/command.hpp"

namespace korvo::commands {

// load_board_state: the stored board file as a LoadResult, or null when there is none.
Command load_board_state_command();
// save_board_state {jsonContent}: checks, backs up and atomically replaces the board file.
Command save_board_state_command();

}  // namespace korvo::commands
