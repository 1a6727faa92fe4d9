#pragma once

#include "commands/app_handle.hpp"

namespace korvo {

// Runs once on the main thread before the event loop: starts the companion server and queues the
// default window icon.
void run_startup_hook(commands::AppHandle& app);

}  // namespace korvo
