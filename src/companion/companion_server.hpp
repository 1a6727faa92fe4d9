#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "companion/screenshot_requests.hpp"

namespace korvo::companion {

inline constexpr std::uint16_t kDefaultPort = 48123;

// Everything the loopback server needs from the application, so it depends on no other layer.
struct CompanionConfig {
    std::uint16_t port = kDefaultPort;
    // Hands an event to the editor; called on the server thread. Failures are ignored.
    std::function<void(std::string_view event, const nlohmann::json& payload)> emit;
    // Where the saved board file lives; an error yields the empty-board answer.
    std::function<std::expected<std::filesystem::path, std::string>()> board_file_path;
    // A connection that has not delivered a whole request (or taken a whole answer) within this time is dropped.
    std::chrono::milliseconds read_timeout{10'000};
    // Where screenshot requests wait for the editor's answer, and for how long at most.
    ScreenshotRequests* screenshots = &screenshot_requests();
    std::chrono::milliseconds screenshot_timeout{10'000};
    // Diagnostic lines without their line feed; standard output and standard error when left empty.
    std::function<void(std::string_view line)> print_line;
    std::function<void(std::string_view line)> print_error_line;
};

// The server running on its own thread. Destroying it stops the server and joins the thread.
class CompanionServer {
public:
    explicit CompanionServer(CompanionConfig config);
    ~CompanionServer();
    CompanionServer(const CompanionServer&) = delete;
    CompanionServer& operator=(const CompanionServer&) = delete;

    // Blocks until the bind attempt is over; true when the server listens.
    bool wait_until_bound();
    // The port it listens on (the system's choice when the configuration asked for port 0). Read it
    // only after wait_until_bound() returned true.
    std::uint16_t port() const;
    // Closes the listening socket and every connection, then joins the thread. Safe to call twice.
    void stop();

private:
    struct Runtime;
    std::unique_ptr<Runtime> runtime_;
};

// Starts the server on a thread of its own and returns at once. A port that is already taken prints
// the bind-failure line on standard error and leaves the application running without the server.
std::unique_ptr<CompanionServer> start_companion_server(CompanionConfig config);

}  // namespace korvo::companion
