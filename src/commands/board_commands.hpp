#pragma once

#include "commands/command.hpp"

namespace korvo::commands {

// load_board_state: the stored board file as a LoadResult, or null when there is none.
Command load_board_state_command();
// save_board_state {jsonContent}: checks, backs up and atomically replaces the board file; it
// writes a text that arrives in stages as it comes.
// Both run one call at a time, in the order the calls came.
Command save_board_state_command();

}  // namespace korvo::commands
