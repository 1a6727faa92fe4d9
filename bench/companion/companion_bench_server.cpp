// Runs the companion server with a no-op event sink until SIGINT or SIGTERM, so HTTP load tools can
// measure it. Usage: companion_bench_server <port> [board file]
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

#include "companion/companion_server.hpp"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: companion_bench_server <port> [board file]\n";
        return 2;
    }
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    // Blocked before the server thread starts, so only sigwait below receives them.
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);

    korvo::companion::CompanionConfig config;
    config.port = static_cast<std::uint16_t>(std::stoi(argv[1]));
    config.emit = [](std::string_view, const nlohmann::json&) {};
    std::string board = argc > 2 ? argv[2] : "";
    config.board_file_path = [board]() -> std::expected<std::filesystem::path, std::string> {
        if (board.empty()) return std::unexpected("no board file given");
        return board;
    };
    auto server = korvo::companion::start_companion_server(std::move(config));
    if (!server->wait_until_bound()) return 1;

    int received = 0;
    sigwait(&stop_signals, &received);
    return 0;
}
