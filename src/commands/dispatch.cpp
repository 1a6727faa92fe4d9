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

// Runs the bound body, turning an escaping exception into the command's abnormal-end error.
Reply run_guarded(const BoundCommand& body, AppHandle& app, const AbnormalEnd& abnormal_end) {
    try {
        return body(app);
    } catch (...) {
        return std::unexpected(AppError(abnormal_end.kind, abnormal_end.message_prefix + describe_current_exception()));
    }
}

}  // namespace

WireReply to_wire(const Reply& outcome) {
    if (!outcome) return error_reply(outcome.error().display());
    return {WireReply::Status::Ok, outcome->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)};
}

void dispatch(const std::vector<Command>& table, AppHandle& app, WorkerPool& pool, std::string_view name,
              std::string_view arguments_json, ReplySink reply) {
    auto command = std::ranges::find(table, name, &Command::name);
    if (command == table.end()) {
        reply({WireReply::Status::NotFound, nlohmann::json("Unknown command: " + std::string(name)).dump()});
        return;
    }
    auto arguments = nlohmann::json::parse(arguments_json.empty() ? std::string_view("{}") : arguments_json, nullptr,
                                           false);
    if (arguments.is_discarded()) {
        reply(error_reply("Command " + command->name + " received arguments that are not valid JSON"));
        return;
    }
    auto bound = command->bind(arguments);
    if (!bound) {
        reply(error_reply(bound.error()));
        return;
    }
    if (command->mode == Mode::Sync) {
        reply(to_wire(run_guarded(*bound, app, command->abnormal_end)));
        return;
    }
    auto shared_reply = std::make_shared<ReplySink>(std::move(reply));
    pool.submit([&app, body = std::move(*bound), abnormal_end = command->abnormal_end, shared_reply] {
        auto wire = std::make_shared<WireReply>(to_wire(run_guarded(body, app, abnormal_end)));
        app.run_on_main([shared_reply, wire] { (*shared_reply)(std::move(*wire)); });
    });
}

}  // namespace korvo::commands
