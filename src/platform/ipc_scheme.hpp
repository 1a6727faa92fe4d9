#pragma once

#include <string>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "commands/command.hpp"
#include "commands/worker_pool.hpp"

namespace korvo::platform {

struct IpcChannel {
    const std::vector<commands::Command>* commands;
    commands::AppHandle* app;
    commands::WorkerPool* pool;
    std::string page_origin;   // the only origin the bridge answers to
};

// The command bridge: POST ipc://localhost/<command> with the JSON arguments.
void register_ipc_scheme(WebKitWebContext* context, IpcChannel* channel);

}  // namespace korvo::platform
