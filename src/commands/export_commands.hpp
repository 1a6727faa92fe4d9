/*
 * Declares the builders for exporting images in tiles, in one call, or from a data URL.
 */
#pragma once

#include "commands/command.hpp"

namespace korvo::commands {

Command export_start_session_command();
Command export_append_tile_command();
Command export_finalize_session_command();
Command export_cancel_session_command();
Command export_single_shot_command();
Command write_export_file_command();

}  // namespace korvo::commands
