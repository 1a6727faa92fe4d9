/*
 * Stands in for the real application so command tests can run without a desktop. A test sets the
 * folder and failure fields first, runs a command against the handle, then reads back the recorded
 * icons, revealed paths and queued tasks.
 */
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "commands/app_handle.hpp"

namespace korvo::commands::testing {

// An application over temporary folders that records what commands ask of the desktop.
class FakeAppHandle : public AppHandle {
public:
    // Holds an empty path, not an error, until a test assigns one.
    std::expected<std::filesystem::path, std::string> data_dir;
    std::optional<std::filesystem::path> bundle_dir;
    std::vector<std::function<void()>> queued_tasks;
    std::vector<std::vector<unsigned char>> icons_set;
    std::vector<std::filesystem::path> revealed;
    std::optional<std::string> reveal_failure;

    std::expected<std::filesystem::path, std::string> app_data_dir() const override { return data_dir; }
    std::expected<std::filesystem::path, std::string> app_cache_dir() const override {
        return std::unexpected("no cache folder in these tests");
    }
    std::vector<std::filesystem::path> standard_user_folders() const override { return {}; }
    std::optional<std::filesystem::path> resource_dir() const override { return bundle_dir; }
    bool run_on_main(std::function<void()> task) override {
        // The task is only stored; a test that needs its effect has to run it from the queue, even
        // though on_main_thread answers true.
        queued_tasks.push_back(std::move(task));
        return true;
    }
    bool on_main_thread() const override { return true; }
    void emit(std::string_view, const nlohmann::json&) override {}
    bool set_window_icon(std::span<const unsigned char> png) override {
        icons_set.emplace_back(png.begin(), png.end());
        return true;
    }
    std::expected<void, std::string> reveal_in_file_manager(const std::filesystem::path& path) override {
        // A simulated failure returns before the path is recorded.
        if (reveal_failure) return std::unexpected(*reveal_failure);
        revealed.push_back(path);
        return {};
    }
};

}  // namespace korvo::commands::testing
