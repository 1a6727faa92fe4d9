#pragma once

#include <functional>
#include <optional>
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

// One call's arguments as they came over the wire: the text of a JSON object, or, when `raw_key`
// is set, the value of that one string argument as it is. Large texts (a whole board) travel
// raw: they are neither escaped into an envelope nor parsed out of it again.
struct WireArguments {
    std::string text;
    std::optional<std::string> raw_key;
};

// Decodes the arguments of one call for `command`; the error is the bridge's argument message.
// Nothing runs: the bound command is only ready to.
std::expected<BoundCommand, std::string> bind_call(const Command& command, WireArguments arguments);

// Runs one call from the page. Sync commands run before this returns; async and ordered commands
// run on the pool and reply on the main thread. Unknown names are declined without running anything.
void dispatch(const std::vector<Command>& table, AppHandle& app, WorkerPool& pool, std::string_view name,
              WireArguments arguments, ReplySink reply);

// Turns a command's outcome into what the page receives.
WireReply to_wire(const Reply& outcome);

// The page's answer to a refused call.
WireReply error_reply(const std::string& message);
// The answer to a call whose command threw; call it where the exception was caught.
WireReply abnormal_end_reply(const AbnormalEnd& abnormal_end);

}  // namespace korvo::commands
