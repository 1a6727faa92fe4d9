/*
 * Follows a call from command name and argument text to the wire reply: lookup in the table,
 * binding of arguments, running at once or on the pool, and turning the result or error into JSON.
 * A small table of commands records which handlers ran, so a test can tell a refusal before the
 * handler from a failure inside it. The fixture's call() collects the reply, pumping one main-loop
 * task if it has not arrived when dispatch returns. The deferred test at the end brings its own
 * table.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>

#include "commands/dispatch.hpp"
#include "fake_app_handle.hpp"

namespace korvo::commands {
namespace {

// Filled from two sides: the handlers note their names in calls, and the fixture's callback stores
// the reply.
struct Recorded {
    std::vector<std::string> calls;
    std::optional<WireReply> reply;
};

// The handlers keep a reference to recorded, so it must outlive the table that is returned.
std::vector<Command> test_table(Recorded& recorded) {
    std::vector<Command> table;
    // The template arguments are the handler's parameter types, matched by position with the key
    // names. The pair after the keys gives the error kind and opening words used when the handler
    // ends by throwing.
    table.push_back(make_command<std::string>(
        "echo_text", Mode::Sync, {"text"}, {AppError::Kind::Generic, ""},
        [&recorded](AppHandle&, const std::string& text) -> Reply {
            // Reached only once the arguments have been bound, so an empty list proves that a call
            // was refused beforehand.
            recorded.calls.push_back("echo_text");
            return Json{{"text", text}};
        }));
    // The types set the accepted ranges: width up to 4294967295, quality up to 255. The two
    // optional ones may be missing.
    table.push_back(make_command<std::uint32_t, std::optional<std::uint8_t>, std::optional<std::string>>(
        "measure", Mode::Async, {"width", "quality", "background"}, {AppError::Kind::Export, "Task spawn error: "},
        [&recorded](AppHandle&, std::uint32_t width, std::optional<std::uint8_t> quality,
                    const std::optional<std::string>& background) -> Reply {
            recorded.calls.push_back("measure");
            // The expected bodies list width, quality and background in this order and are
            // compared as text, so the order of these assignments matters.
            Json result;
            result["width"] = width;
            result["quality"] = quality ? Json(*quality) : Json(nullptr);
            result["background"] = background ? Json(*background) : Json(nullptr);
            return result;
        }));
    // Throws instead of returning an error, to take the path for handlers that end abnormally.
    table.push_back(make_command<>("explode", Mode::Async, {}, {AppError::Kind::Storage, "Async save task failed: "},
                                   [](AppHandle&) -> Reply { throw std::runtime_error("disk vanished"); }));
    // Returns its own error, which travels without any words from the command's failure pair.
    table.push_back(make_command<>("refuse", Mode::Sync, {}, {AppError::Kind::Generic, ""},
                                   [](AppHandle&) -> Reply { return std::unexpected(AppError::security("No")); }));
    return table;
}

class Dispatch : public ::testing::Test {
protected:
    WireReply call(std::string_view name, std::string_view arguments) {
        return call(name, WireArguments{std::string(arguments)});
    }

    WireReply call(std::string_view name, WireArguments arguments) {
        // Drops the reply of an earlier call, which would otherwise pass for this one's.
        recorded_.reply.reset();
        dispatch(table_, app_, pool_, name, std::move(arguments),
                 [this](WireReply reply) { recorded_.reply = std::move(reply); });
        // A synchronous command has answered by now. An asynchronous one hands its reply to the
        // main loop, and that task has to be run here.
        if (!recorded_.reply) app_.run_next_main_task();
        EXPECT_TRUE(recorded_.reply.has_value());
        return recorded_.reply.value_or(WireReply{WireReply::Status::NotFound, ""});
    }

    // Declared before the table, which is built with a reference to it.
    Recorded recorded_;
    std::vector<Command> table_ = test_table(recorded_);
    // Stands in for the main loop: tasks queued from the pool run when the test pumps them.
    test::FakeAppHandle app_{test::MainTasks::Queue};
    // Declared last and therefore destroyed first, while the app, the table and the record that
    // its jobs use still exist.
    WorkerPool pool_{2};
};

TEST_F(Dispatch, RefusesBadArgumentsNamingCommandAndKeyBeforeRunning) {
    struct Case {
        const char* name;
        const char* arguments;
        const char* key;
    };
    // The numbers sit just outside the types: 256 is one more than a std::uint8_t holds, and
    // 4294967296 one more than a std::uint32_t. A fraction, a negative number and the string "7"
    // are refused rather than converted, and null does not stand in for a required argument.
    const Case cases[] = {
        {"echo_text", "{}", "text"},
        {"echo_text", R"({"text": 5})", "text"},
        {"echo_text", R"({"text": null})", "text"},
        {"measure", R"({"width": 256, "quality": 256})", "quality"},
        {"measure", R"({"width": -1})", "width"},
        {"measure", R"({"width": 1.5})", "width"},
        {"measure", R"({"width": 4294967296})", "width"},
        {"measure", R"({"width": "7"})", "width"},
        {"measure", R"({"width": 7, "background": 3})", "background"},
    };
    for (const auto& row : cases) {
        const auto reply = call(row.name, row.arguments);
        EXPECT_EQ(reply.status, WireReply::Status::Error) << row.arguments;
        // The error travels as a JSON string, so it is decoded before its words are searched.
        const auto text = nlohmann::json::parse(reply.body).get<std::string>();
        EXPECT_NE(text.find(row.name), std::string::npos) << text;
        // The backticks matter: a bare "text" could also be found inside the command name
        // "echo_text".
        EXPECT_NE(text.find(std::string("`") + row.key + "`"), std::string::npos) << text;
    }
    EXPECT_TRUE(recorded_.calls.empty());
}

TEST_F(Dispatch, OptionalArgumentsMayBeAbsentOrNull) {
    // Takes the largest width that fits, and shows that a null quality and an absent background
    // come out the same.
    auto reply = call("measure", R"({"width": 4294967295, "quality": null})");
    ASSERT_EQ(reply.status, WireReply::Status::Ok);
    EXPECT_EQ(reply.body, R"({"width":4294967295,"quality":null,"background":null})");
    reply = call("measure", R"({"width": 1, "quality": 255, "background": "#fff"})");
    EXPECT_EQ(reply.body, R"({"width":1,"quality":255,"background":"#fff"})");
}

TEST_F(Dispatch, UnknownCommandsAreDeclinedWithoutRunningAnything) {
    const auto reply = call("save_everything", "{}");
    EXPECT_EQ(reply.status, WireReply::Status::NotFound);
    EXPECT_TRUE(recorded_.calls.empty());
}

TEST_F(Dispatch, SyncCommandsReplyBeforeDispatchReturns) {
    std::optional<WireReply> reply;
    // Calls dispatch directly, because call() would pump the main loop and so hide a reply that
    // came late.
    dispatch(table_, app_, pool_, "echo_text", {R"({"text":"hé"})"}, [&](WireReply r) { reply = std::move(r); });
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->body, R"({"text":"hé"})");
}

TEST_F(Dispatch, ErrorsTravelAsTheirDisplayTextInAJsonString) {
    const auto refused = call("refuse", "{}");
    EXPECT_EQ(refused.status, WireReply::Status::Error);
    EXPECT_EQ(refused.body, R"("Security violation: No")");
}

// The body is built from three parts: the prefix of the Storage kind, the command's own words, and
// the text of the exception.
TEST_F(Dispatch, AnAbnormalJobEndIsReportedWithTheCommandsMessage) {
    const auto reply = call("explode", "{}");
    EXPECT_EQ(reply.status, WireReply::Status::Error);
    EXPECT_EQ(reply.body, R"("Storage error: Async save task failed: disk vanished")");
}

TEST_F(Dispatch, ArgumentsThatAreNotAnObjectAreRefused) {
    // Two values that are valid JSON but no objects, and one text that does not parse.
    for (const char* arguments : {"[1]", "42", "{not json"}) {
        const auto reply = call("echo_text", arguments);
        EXPECT_EQ(reply.status, WireReply::Status::Error) << arguments;
    }
    EXPECT_TRUE(recorded_.calls.empty());
}

TEST_F(Dispatch, HostileButValidJsonIsAnsweredAndTheBridgeGoesOn) {
    // Nested 100,000 levels deep, enough to exhaust the stack of a parser or destructor that
    // recurses once per level.
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    struct Case {
        std::string arguments;
        WireReply::Status status;
    };
    // Both 1e400 and a number of 400 nines exceed the largest double, about 1.8e308, and are
    // refused even though no parameter reads "n". The deep value is just as unused but
    // representable, so that call succeeds.
    const Case cases[] = {
        {R"({"text":"a","n":1e400})", WireReply::Status::Error},
        {R"({"text":"a","n":)" + std::string(400, '9') + "}", WireReply::Status::Error},
        {R"({"text":"a","deep":)" + deep + "}", WireReply::Status::Ok},
    };
    for (const auto& row : cases) {
        // Cut to 40 characters, or a failure in the deep row would print 200,000 brackets.
        SCOPED_TRACE(row.arguments.substr(0, 40));
        EXPECT_EQ(call("echo_text", row.arguments).status, row.status);
    }
    EXPECT_EQ(call("echo_text", R"({"text":"still here"})").body, R"({"text":"still here"})");
}

// A raw argument is the string itself, whatever it holds: it is never parsed as JSON.
TEST_F(Dispatch, ARawArgumentIsTheStringItselfUnderItsKey) {
    // The text opens like a JSON object but goes on with a backslash and quotes, so parsing it
    // would fail or change it.
    const auto echoed = call("echo_text", WireArguments{R"({"not": "parsed"} \ "q")", "text"});
    ASSERT_EQ(echoed.status, WireReply::Status::Ok);
    EXPECT_EQ(nlohmann::json::parse(echoed.body)["text"], R"({"not": "parsed"} \ "q")");

    // Under another key, or for a parameter that is not a string, it is the usual argument error.
    for (const auto& [name, key] : {std::pair{"echo_text", "content"}, std::pair{"measure", "width"}}) {
        // With "content" the required "text" is missing. With "width" the key is right, but a raw
        // 7 is a string and not a number.
        const auto reply = call(name, WireArguments{"7", key});
        EXPECT_EQ(reply.status, WireReply::Status::Error) << name;
    }
    EXPECT_EQ(recorded_.calls, std::vector<std::string>{"echo_text"});
}

TEST(DeferredDispatch, AFailureWhileStartingIsAnsweredWithTheCommandsMessage) {
    // A deferred handler receives an Answer to call later. This one throws without having called
    // it, so the reply has to come from dispatch itself.
    const std::vector<Command> table{make_deferred_command(
        "ask_user", {AppError::Kind::Generic, "Dialog failed: "},
        [](AppHandle&, const nlohmann::json&, Answer) { throw std::runtime_error("no display"); })};
    test::FakeAppHandle app;
    WorkerPool pool{1};
    std::optional<WireReply> reply;
    dispatch(table, app, pool, "ask_user", WireArguments{"{}"}, [&](WireReply r) { reply = std::move(r); });
    // Nothing was pumped, so the failure was answered before dispatch returned.
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->status, WireReply::Status::Error);
    EXPECT_EQ(reply->body, R"("Generic error: Dialog failed: no display")");
}

}  // namespace
}  // namespace korvo::commands
