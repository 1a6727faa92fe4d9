#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include <nlohmann/json.hpp>

#include "commands/app_handle.hpp"
#include "commands/argument_decoding.hpp"
#include "common/app_error.hpp"

namespace korvo::commands {

// Results keep the key order their records define.
using Json = nlohmann::ordered_json;
using Reply = Result<Json>;

// Sync commands run on the main thread and answer at once; Async ones run on the worker pool;
// Ordered ones on the pool's ordered thread, one call after another in the order they came (a
// later save of the board never lands before an earlier one); Deferred ones start on the main
// thread and answer later, there (a dialog waits for the user).
enum class Mode { Sync, Async, Ordered, Deferred };

// How a worker job that ends abnormally (an exception escaping the body) is reported.
struct AbnormalEnd {
    AppError::Kind kind;
    std::string message_prefix;  // e.g. "Async save task failed: "
};

// A command whose arguments are already decoded, ready to run on the main thread or the pool.
using BoundCommand = std::function<Reply(AppHandle&)>;
// Takes a deferred command's outcome; called once, on the main thread.
using Answer = std::function<void(Reply)>;

// What a command does with its one string argument while the page is still writing it: the
// parts come in order, each ending on a whole UTF-8 character, then the whole text they make up.
// Runs on the ordered thread. Dropped unfinished when the call is abandoned.
class TextStages {
public:
    virtual ~TextStages() = default;
    virtual Result<void> append(std::string_view part) = 0;
    virtual Reply finish(std::string text) = 0;
};
using BeginStages = std::function<Result<std::unique_ptr<TextStages>>(AppHandle&)>;

struct Command {
    std::string name;
    Mode mode;
    AbnormalEnd abnormal_end;
    // Decodes the argument object, taking its strings over rather than copying them; the error is
    // the bridge's argument message.
    std::function<std::expected<BoundCommand, std::string>(nlohmann::json args)> bind;
    // Deferred: starts the work with the argument object; the work answers through `Answer`.
    std::function<void(AppHandle&, const nlohmann::json& args, Answer)> start;
    // Set on commands that can start on their string argument before all of it has arrived.
    BeginStages stages;
};

// Builds a command whose body takes the application handle followed by the decoded arguments,
// read by `keys` in order. Every argument is decoded before the body can run.
template <typename... Args, typename Body>
Command make_command(std::string name, Mode mode, std::array<std::string_view, sizeof...(Args)> keys,
                     AbnormalEnd abnormal_end, Body body) {
    auto bind = [name, keys, body](nlohmann::json args) -> std::expected<BoundCommand, std::string> {
        if (!args.is_object()) return std::unexpected(arguments_not_object_message(name));
        std::tuple<std::optional<Args>...> decoded;
        std::optional<std::string> failure;
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (([&] {
                 if (failure) return;
                 auto value = decode_argument<Args>(args, name, keys[I]);
                 if (value) std::get<I>(decoded).emplace(std::move(*value));
                 else failure = std::move(value.error());
             }()),
             ...);
        }(std::index_sequence_for<Args...>{});
        if (failure) return std::unexpected(std::move(*failure));
        return BoundCommand([body, decoded = std::move(decoded)](AppHandle& app) -> Reply {
            return std::apply([&](const auto&... values) { return body(app, *values...); }, decoded);
        });
    };
    return Command{std::move(name), mode, std::move(abnormal_end), std::move(bind), {}, {}};
}

inline Command make_deferred_command(std::string name, AbnormalEnd abnormal_end,
                                     std::function<void(AppHandle&, const nlohmann::json& args, Answer)> start) {
    return Command{std::move(name), Mode::Deferred, std::move(abnormal_end), {}, std::move(start), {}};
}

}  // namespace korvo::commands
