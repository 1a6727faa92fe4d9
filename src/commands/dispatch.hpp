#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "commands/app_handle.hpp"
#include "commands/command.hpp"
#include "commands/worker_pool.hpp"

namespace korvo::commands {

// What travels back to the page: the serialised result, or the error as a JSON string.
struct WireReply {
    enum class Status { Ok, Error, NotFound };
    Status status;
    std::string body;  // JSON text
};

using ReplySink = std::function<void(WireReply)>;

// Decodes the argument text of one call for `command`; the error is the bridge's argument message.
// Nothing runs: the bound command is only ready to.
std::expected<BoundCommand, std::string> bind_call(const Command& command, std::string_view arguments_json);

// Runs one call from the page. Sync commands run before this returns; async commands run on the
// pool and reply on the main thread. Unknown names are declined without running anything.
void dispatch(const std::vector<Command>& table, AppHandle& app, WorkerPool& pool, std::string_view name,
              std::string_view arguments_json, ReplySink reply);

// Turns a command's outcome into what the page receives.
WireReply to_wire(const Reply& outcome);

}  // namespace korvo::commands
