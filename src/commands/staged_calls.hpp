#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <expected>
#include <memory>
#include <string>
#include <vector>

#include "commands/dispatch.hpp"
#include "commands/save_area.hpp"

namespace korvo::commands {

// Which call a staged text belongs to: the page's id for the call (fresh for each), the command,
// the key of its string argument and the save area it is written into.
struct StagedCallKey {
    std::string call;
    std::string command;
    std::string argument;
    std::uint64_t area = 0;
    bool operator==(const StagedCallKey&) const = default;
};

// The calls whose one string argument the page writes into the save area while they run (see
// StagedText). A call opens with its first report (or its commit, when the text needed no
// report) and gathers its text on the pool's ordered thread, so that it keeps its place among
// the board's saves and loads. A command with stages works on the text as it arrives and answers
// from that thread; any other runs as an ordinary call once the whole text is there.
//
// One call at a time uses the area: a new call abandons the open one. Reports that arrive after
// their call ended are ignored.
//
// Used from the thread that answers the page's requests (the main thread).
class StagedCalls {
public:
    StagedCalls(const std::vector<Command>& table, AppHandle& app, WorkerPool& pool, const SaveArea& area,
                std::chrono::milliseconds idle = std::chrono::seconds(10));
    ~StagedCalls();
    StagedCalls(const StagedCalls&) = delete;
    StagedCalls& operator=(const StagedCalls&) = delete;

    // The page has written the first `bytes` bytes of the call's text. The error is the page's answer.
    std::expected<void, std::string> report(const StagedCallKey& key, std::size_t bytes);
    // The call's text is the first `length` bytes; `reply` gets the call's answer, on the main thread.
    void commit(const StagedCallKey& key, std::size_t length, ReplySink reply);

private:
    struct Call;
    // The open call `key` names, opening it if it is new; null (with `refusal`) when it cannot be.
    std::shared_ptr<Call> find_or_open(const StagedCallKey& key, std::string& refusal);
    void start(const std::shared_ptr<Call>& call, const Command& command);
    void settle(const std::shared_ptr<Call>& call);
    // By value: the caller's pointer may be the open call itself, which this resets.
    void close(std::shared_ptr<Call> call);
    bool has_ended(const std::string& call) const;

    const std::vector<Command>& table_;
    AppHandle& app_;
    WorkerPool& pool_;
    const SaveArea& area_;
    std::chrono::milliseconds idle_;
    std::shared_ptr<Call> open_;
    std::deque<std::string> ended_calls_;  // ids of the last calls that ended
    // Shared with the work in flight, which must not touch this object once it is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace korvo::commands
