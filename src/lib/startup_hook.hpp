#pragma once

#include "commands/app_handle.hpp"

namespace korvo {

// Runs once on the main thread before the event loop: removes temporary files that killed saves
// left beside the board file, starts the companion server on its own thread and queues the
// default window icon.
void run_startup_hook(commands::AppHandle& app);

// Stops the companion server; called when the event loop has ended.
void stop_companion_server();

}  // namespace korvo
