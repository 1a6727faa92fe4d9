/*
 * Looks up a command by name, decodes its arguments, runs it in the way its mode asks for and
 * turns the outcome or an exception into JSON text. Deferred commands branch off early and answer
 * through a callback; the others are bound first, then run at once or as a pool job whose reply
 * goes back through the main thread. The reply sink is shared, because a job and the error path
 * both need it.
 */
#include "commands/dispatch.hpp"

#include <algorithm>
#include <exception>
#include <memory>

namespace korvo::commands {
namespace {

// Rethrows the exception being handled to read its text, so it must be called from inside a
// `catch`; with no active exception, `throw;` ends the program.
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
        // Serialising happens inside the `try` too, so an exception from it also becomes an error
        // reply.
        return to_wire(body(app));
    } catch (...) {
        return abnormal_end_reply(abnormal_end);
    }
}

// The argument object of a call; discarded when its text is not JSON. Parsed without exceptions:
// text that is not JSON, or numbers beyond a double, are a refusal.
nlohmann::json decode_arguments(WireArguments&& wire) {
    if (wire.raw_key) {
        nlohmann::json arguments = nlohmann::json::object();
        arguments[*wire.raw_key] = std::move(wire.text);
        return arguments;
    }
    // Empty text counts as an empty object, so a call without arguments is not refused as bad
    // JSON.
    return nlohmann::json::parse(wire.text.empty() ? std::string_view("{}") : std::string_view(wire.text), nullptr,
                                 false);
}

void start_deferred(const Command& command, AppHandle& app, WireArguments&& wire_arguments,
                    std::shared_ptr<ReplySink> reply) {
    auto arguments = decode_arguments(std::move(wire_arguments));
    if (arguments.is_discarded()) {
        return (*reply)(error_reply("Command " + command.name + " received arguments that are not valid JSON"));
    }
    try {
        // `arguments` dies when this function returns, so a command that answers later must have
        // taken what it needs by then. The reply runs on whatever thread calls the callback;
        // nothing here moves it to the main thread.
        command.start(app, arguments, [reply](Reply outcome) { (*reply)(to_wire(outcome)); });
    } catch (...) {
        (*reply)(abnormal_end_reply(command.abnormal_end));
    }
}

}  // namespace

WireReply to_wire(const Reply& outcome) {
    if (!outcome) return error_reply(outcome.error().display());
    // Strings that are not valid UTF-8 would make `dump` throw by default; `replace` puts U+FFFD
    // in place of the bad bytes.
    return {WireReply::Status::Ok, outcome->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)};
}

WireReply error_reply(const std::string& message) {
    return {WireReply::Status::Error, nlohmann::json(message).dump()};
}

WireReply abnormal_end_reply(const AbnormalEnd& abnormal_end) {
    return error_reply(
        AppError(abnormal_end.kind, abnormal_end.message_prefix + describe_current_exception()).display());
}

std::expected<BoundCommand, std::string> bind_call(const Command& command, WireArguments wire_arguments) {
    // Deferred commands read their arguments themselves when they start.
    if (command.mode == Mode::Deferred) {
        return std::unexpected("Command " + command.name + " reads its arguments when it starts");
    }
    auto arguments = decode_arguments(std::move(wire_arguments));
    if (arguments.is_discarded()) {
        return std::unexpected("Command " + command.name + " received arguments that are not valid JSON");
    }
    return command.bind(std::move(arguments));
}

void dispatch(const std::vector<Command>& table, AppHandle& app, WorkerPool& pool, std::string_view name,
              WireArguments wire_arguments, ReplySink reply) {
    auto command = std::ranges::find(table, name, &Command::name);
    if (command == table.end()) {
        reply({WireReply::Status::NotFound, nlohmann::json("Unknown command: " + std::string(name)).dump()});
        return;
    }
    auto shared_reply = std::make_shared<ReplySink>(std::move(reply));
    if (command->mode == Mode::Deferred) return start_deferred(*command, app, std::move(wire_arguments), shared_reply);
    // Whatever fails while the call is decoded or handed to the pool, the page still gets its answer.
    try {
        auto bound = bind_call(*command, std::move(wire_arguments));
        if (!bound) return (*shared_reply)(error_reply(bound.error()));
        if (command->mode == Mode::Sync) return (*shared_reply)(run_guarded(*bound, app, command->abnormal_end));
        // `app` is held by reference and must outlive queued jobs; the body and the abnormal-end
        // text are the job's own.
        auto job = [&app, body = std::move(*bound), abnormal_end = command->abnormal_end, shared_reply] {
            // Held by pointer because a lambda's captures are const by default: this way the
            // reply, perhaps a long text, can be moved out rather than copied.
            auto wire = std::make_shared<WireReply>(run_guarded(body, app, abnormal_end));
            app.run_on_main([shared_reply, wire] { (*shared_reply)(std::move(*wire)); });
        };
        if (command->mode == Mode::Ordered) pool.submit_in_order(std::move(job));
        else pool.submit(std::move(job));
    } catch (...) {
        (*shared_reply)(error_reply("Command " + command->name + " failed: " + describe_current_exception()));
    }
}

}  // namespace korvo::commands
