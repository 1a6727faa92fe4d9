/*
 * Runs calls whose text arrives in pieces, split over two threads: the main thread takes the
 * reports and the commit, while a job on the pool's ordered thread gathers the text and, for a
 * command with stages, works out the answer. The two halves meet in settle(), which acts once both
 * the reply sink and the outcome are there, whichever came first. The job shares ownership of its
 * Call, so the call outlives its place in open_ when a later one displaces it.
 */
#include "commands/staged_calls.hpp"

#include <algorithm>
#include <optional>
#include <variant>

#include "commands/staged_text.hpp"

namespace korvo::commands {
namespace {

// How many ended calls are remembered, so that their late reports open nothing.
constexpr std::size_t kEndedCallsKept = 16;

// What the ordered thread leaves for the main thread: the call's answer, or the whole text of a
// command that runs as an ordinary call.
using Outcome = std::variant<WireReply, std::string>;

// Runs on the ordered thread. A failure before the text is complete also ends the text, so that
// later reports are refused with a reason instead of feeding a call that nobody gathers.
Outcome gather_and_finish(StagedText& text, const Command& command, AppHandle& app) {
    try {
        std::unique_ptr<TextStages> stages;
        if (command.stages) {
            auto begun = command.stages(app);
            if (!begun) {
                text.abandon(begun.error().display());
                return error_reply(begun.error().display());
            }
            stages = std::move(*begun);
        }
        auto gathered = text.gather(stages.get());
        if (!gathered) return error_reply(gathered.error());
        // Without stages the plain text is the outcome, and settle() sends it through dispatch().
        if (!stages) return std::move(*gathered);
        return to_wire(stages->finish(std::move(*gathered)));
    } catch (...) {
        text.abandon("The call ended abnormally");
        return abnormal_end_reply(command.abnormal_end);
    }
}

}  // namespace

// Held by open_ and by the work in flight. `text` is the one member both threads use, and it does
// its own locking.
struct StagedCalls::Call {
    Call(StagedCallKey key_, std::shared_ptr<const SharedArea> area, std::chrono::milliseconds idle)
        : key(std::move(key_)), text(std::move(area), idle) {}

    StagedCallKey key;
    StagedText text;
    // Main thread only.
    std::optional<Outcome> outcome;
    ReplySink reply;
};

StagedCalls::StagedCalls(const std::vector<Command>& table, AppHandle& app, WorkerPool& pool, const SaveArea& area,
                         std::chrono::milliseconds idle)
    : table_(table), app_(app), pool_(pool), area_(area), idle_(idle) {}

StagedCalls::~StagedCalls() {
    // Wakes a gather() that is waiting for a report, so that the ordered thread need not sit out
    // the idle time.
    if (open_) open_->text.abandon("The window is closing");
}

std::expected<void, std::string> StagedCalls::report(const StagedCallKey& key, std::size_t bytes) {
    if (has_ended(key.call)) return {};
    std::string refusal;
    auto call = find_or_open(key, refusal);
    if (!call) return std::unexpected(refusal);
    return call->text.ready(bytes);
}

void StagedCalls::commit(const StagedCallKey& key, std::size_t length, ReplySink reply) {
    if (has_ended(key.call)) return reply(error_reply("Save area call has already ended"));
    std::string refusal;
    auto call = find_or_open(key, refusal);
    if (!call) return reply(error_reply(refusal));
    // Tested before the text is touched: StagedText::commit() ends the gathering on a second
    // commit, which would spoil the first one while it is still being worked on.
    if (call->reply) return reply(error_reply("Save area text was already committed"));
    // A refused length ends the gathering, whose answer then carries the refusal.
    (void)call->text.commit(length);
    call->reply = std::move(reply);
    settle(call);
}

std::shared_ptr<StagedCalls::Call> StagedCalls::find_or_open(const StagedCallKey& key, std::string& refusal) {
    if (open_ && open_->key.call == key.call) {
        if (open_->key == key) return open_;
        refusal = "Save area call does not match its first request";
        open_->text.abandon(refusal);
        return nullptr;
    }
    // Command and area are looked up before the open call is given up, so a request refused here
    // leaves that call running.
    auto command = std::ranges::find(table_, key.command, &Command::name);
    if (command == table_.end()) {
        refusal = "Unknown command: " + key.command;
        return nullptr;
    }
    auto area = area_.find(key.area);
    if (!area) {
        refusal = area.error();
        return nullptr;
    }
    if (open_) {
        // If the displaced call was already committed, its reply is still sent when its job
        // settles; if not, a later commit finds the id among the ended calls.
        open_->text.abandon("Save area was taken by a later call");
        close(open_);
    }
    open_ = std::make_shared<Call>(key, std::move(*area), idle_);
    start(open_, *command);
    return open_;
}

void StagedCalls::start(const std::shared_ptr<Call>& call, const Command& command) {
    // On the ordered thread only `app` and `command` are used, which outlive the pool's work;
    // this object is touched again on the main thread, and only while it is there.
    pool_.submit_in_order([this, &app = app_, call, &command, alive = std::weak_ptr<bool>(alive_)] {
        auto outcome = std::make_shared<Outcome>(gather_and_finish(call->text, command, app));
        app.run_on_main([this, call, alive, outcome] {
            // Tested on the main thread, where this object is used, so it cannot go away between
            // the test and the lines below.
            if (alive.expired()) return;
            call->outcome = std::move(*outcome);
            settle(call);
        });
    });
}

void StagedCalls::settle(const std::shared_ptr<Call>& call) {
    // Reached from commit() and from the job's callback. When gathering fails before the commit,
    // for example by idling too long, the outcome waits here until commit() brings the sink.
    if (!call->reply || !call->outcome) return;
    // Closed before the answer goes out, so the area is free and the id counts as ended if the
    // reply leads straight to another request.
    close(call);
    if (auto* answer = std::get_if<WireReply>(&*call->outcome)) return call->reply(std::move(*answer));
    dispatch(table_, app_, pool_, call->key.command,
             WireArguments{std::move(std::get<std::string>(*call->outcome)), call->key.argument},
             std::move(call->reply));
}

bool StagedCalls::has_ended(const std::string& call) const {
    return std::ranges::find(ended_calls_, call) != ended_calls_.end();
}

void StagedCalls::close(std::shared_ptr<Call> call) {
    if (open_ == call) open_.reset();
    ended_calls_.push_back(call->key.call);
    // The oldest id goes first: when a 17th is added, the first is forgotten.
    if (ended_calls_.size() > kEndedCallsKept) ended_calls_.pop_front();
}

}  // namespace korvo::commands
