#pragma once

#include <string>

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "commands/command.hpp"
#include "commands/piece_assembly.hpp"
#include "commands/save_area.hpp"
#include "commands/staged_calls.hpp"
#include "commands/worker_pool.hpp"

namespace korvo::platform {

struct IpcChannel {
    const std::vector<commands::Command>* commands;
    commands::AppHandle* app;
    commands::WorkerPool* pool;
    std::string page_origin;   // the only origin the bridge answers to
    commands::PieceAssembly pieces{commands::default_piece_limits()};
    commands::SaveArea save_area{commands::default_save_area_limits()};
    commands::StagedCalls staged{*commands, *app, *pool, save_area};
    guint idle_sweep = 0;      // timer that frees abandoned uploads while any is pending
};

// The command bridge: POST ipc://localhost/<command> with the JSON arguments, or one string
// argument as the raw body (?arg=<key>), or that string in pieces (?arg=<key>&upload=<id>&piece=<i>
// &pieces=<n>, each answered 204) followed by a commit without body (?arg=<key>&upload=<id>
// &pieces=<n>) that runs the command on the assembled text, or that string written into the save
// area while the call runs: reports of how far the page has written (?arg=<key>&area=<id>
// &call=<id>&ready=<bytes>, no body, answered 204) and the commit with the text's length
// (?arg=<key>&area=<id>&call=<id>&length=<bytes>, no body), answered like any call.
void register_ipc_scheme(WebKitWebContext* context, IpcChannel* channel);

}  // namespace korvo::platform
