#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "companion/companion_server.hpp"
#include "loopback_client.hpp"
#include "temp_folder.hpp"

namespace korvo::companion::testing {

struct EmittedEvent {
    std::string name;
    nlohmann::json payload;
};

// A real server on a port the system picks (so that test runs side by side never meet), with a
// temporary data folder, recorded events and recorded log lines.
class CompanionFixture : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = start_companion_server(config(0));
        ASSERT_TRUE(server_->wait_until_bound());
        port_ = server_->port();
    }

    void TearDown() override {
        server_.reset();
    }

    CompanionConfig config(std::uint16_t port) {
        CompanionConfig config;
        config.port = port;
        config.emit = [this](std::string_view name, const nlohmann::json& payload) {
            std::lock_guard lock(mutex_);
            events_.push_back({std::string(name), payload});
        };
        config.board_file_path = [this]() -> std::expected<std::filesystem::path, std::string> {
            if (callbacks_throw_) throw std::runtime_error("data folder lookup exploded");
            return data_dir_ / "korvo_board_v1.json";
        };
        // Long enough for a loaded machine to finish writing a 5 MiB body the server drains after refusing it.
        config.read_timeout = std::chrono::milliseconds(1500);
        config.print_line = [this](std::string_view line) {
            if (callbacks_throw_) throw std::runtime_error("standard output exploded");
            record(out_lines_, line);
        };
        config.print_error_line = [this](std::string_view line) { record(error_lines_, line); };
        adjust(config);
        return config;
    }

    std::uint16_t port_ = 0;

    // Lets a test's fixture change the configuration before the server starts.
    virtual void adjust(CompanionConfig&) {}

    void write_board(const std::string& bytes) {
        std::ofstream(data_dir_ / "korvo_board_v1.json", std::ios::binary) << bytes;
    }

    // From now on the board path lookup and the output line writer throw, as application code may.
    void make_callbacks_throw() { callbacks_throw_ = true; }

    std::vector<EmittedEvent> events() {
        std::lock_guard lock(mutex_);
        return events_;
    }
    std::vector<std::string> out_lines() {
        std::lock_guard lock(mutex_);
        return out_lines_;
    }
    std::vector<std::string> error_lines() {
        std::lock_guard lock(mutex_);
        return error_lines_;
    }

    HttpReply get(const std::string& target, const std::string& extra_headers = "") {
        return send_request(port_, request_text("GET", target, port_, "", extra_headers));
    }
    HttpReply post(const std::string& target, const std::string& body, const std::string& extra_headers = "") {
        return send_request(port_, request_text("POST", target, port_, body, extra_headers));
    }

private:
    void record(std::vector<std::string>& lines, std::string_view line) {
        std::lock_guard lock(mutex_);
        lines.emplace_back(line);
    }

    // Declared before the server, so the server is gone before its folder is removed.
    test::TempFolder data_folder_{"companion"};
    std::filesystem::path data_dir_ = data_folder_.path();
    std::atomic<bool> callbacks_throw_ = false;
    std::unique_ptr<CompanionServer> server_;
    std::mutex mutex_;
    std::vector<EmittedEvent> events_;
    std::vector<std::string> out_lines_;
    std::vector<std::string> error_lines_;
};

}  // namespace korvo::companion::testing
