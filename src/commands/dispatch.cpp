#include "commands/dispatch.hpp"

#include <algorithm>
#include <exception>
#include <memory>

namespace korvo::commands {
namespace {

WireReply error_reply(const std::string& text) {
    return {WireReply::Status::Error, nlohmann::json(text).dump()};
}

std::string describe_current_exception() {
    try {
        throw;
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
        return "the job ended abnormally";
    }
}

// Runs the bound body and writes its answer, turning an escaping exception into the command's
// abnormal-end error.
WireReply run_guarded(const BoundCommand& body, AppHandle& app, const AbnormalEnd& abnormal_end) {
    try {
        return to_wire(body(app));
    } catch (...) {
        return error_reply(
            AppError(abnormal_end.kind, abnormal_end.message_prefix + describe_current_exception()).display());
    }
}

}  // namespace

WireReply to_wire(const Reply& outcome) {
    if (!outcome) return error_reply(outcome.error().display());
    return {WireReply::Status::Ok, outcome->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)};
}

std::expected<BoundCommand, std::string> bind_call(const Command& command, std::string_view arguments_json) {
    // Parsed without exceptions: text that is not JSON, or numbers beyond a double, are a refusal.
    auto arguments = nlohmann::json::parse(arguments_json.empty() ? std::string_view("{}") : arguments_json, nullptr,
                                           false);
    if (arguments.is_discarded()) {
        return std::unexpected("Command " + command.name + " received arguments that are not valid JSON");
    }
    return command.bind(arguments);
}

void dispatch(const std::vector<Command>& table, AppHandle& app, WorkerPool& pool, std::string_view name,
              std::string_view arguments_json, ReplySink reply) {
    auto command = std::ranges::find(table, name, &Command::name);
    if (command == table.end()) {
        reply({WireReply::Status::NotFound, nlohmann::json("Unknown command: " + std::string(name)).dump()});
        return;
    }
    auto shared_reply = std::make_shared<ReplySink>(std::move(reply));
    // Whatever fails while the call is decoded or handed to the pool, the page still gets its answer.
    try {
        auto bound = bind_call(*command, arguments_json);
        if (!bound) return (*shared_reply)(error_reply(bound.error()));
        if (command->mode == Mode::Sync) return (*shared_reply)(run_guarded(*bound, app, command->abnormal_end));
        pool.submit([&app, body = std::move(*bound), abnormal_end = command->abnormal_end, shared_reply] {
            auto wire = std::make_shared<WireReply>(run_guarded(body, app, abnormal_end));
            app.run_on_main([shared_reply, wire] { (*shared_reply)(std::move(*wire)); });
        });
    } catch (...) {
        (*shared_reply)(error_reply("Command " + command->name + " failed: " + describe_current_exception()));
    }
}

}  // namespace korvo::commands
