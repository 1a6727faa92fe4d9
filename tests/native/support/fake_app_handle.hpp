#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <expected>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "commands/app_handle.hpp"

namespace korvo::test {

// What run_on_main does with a task: run it at once, or keep it until the test runs it, which is
// how a test sees that work waits for a later turn of the main loop.
enum class MainTasks { RunNow, Queue };

// Creates Pictures, Downloads, Desktop and Documents under `home` and returns them in that order.
inline std::vector<std::filesystem::path> create_standard_user_folders(const std::filesystem::path& home) {
    std::vector<std::filesystem::path> folders;
    for (const char* name : {"Pictures", "Downloads", "Desktop", "Documents"}) {
        std::filesystem::create_directories(home / name);
        folders.push_back(home / name);
    }
    return folders;
}

// The application as commands see it, over folders the test chooses (usually inside a TempFolder).
// The folder fields are what the commands resolve, and tests change them between calls; the
// desktop requests (icon, reveal) are recorded. Tasks may be queued from worker threads.
class FakeAppHandle final : public commands::AppHandle {
public:
    std::expected<std::filesystem::path, std::string> data_dir = std::unexpected("no data folder in this test");
    std::expected<std::filesystem::path, std::string> cache_dir = std::unexpected("no cache folder in this test");
    std::vector<std::filesystem::path> user_folders;
    std::optional<std::filesystem::path> bundle_dir;
    // When set, revealing fails with this reason.
    std::optional<std::string> reveal_failure;
    std::string platform = "linux";
    std::filesystem::path bin_dir = "no-bin-folder-in-this-test";
    std::vector<std::string> fonts;

    // A save dialog the command code opened; the test answers it through `chosen`.
    struct SaveDialog {
        commands::SaveDialogOptions options;
        std::function<void(std::optional<std::filesystem::path>)> chosen;
    };
    std::vector<SaveDialog> save_dialogs;

    std::vector<std::vector<unsigned char>> icons_set;
    std::vector<std::filesystem::path> revealed;

    explicit FakeAppHandle(MainTasks main_tasks = MainTasks::RunNow) : main_tasks_(main_tasks) {}
    explicit FakeAppHandle(std::expected<std::filesystem::path, std::string> data_folder,
                           MainTasks main_tasks = MainTasks::RunNow)
        : data_dir(std::move(data_folder)), main_tasks_(main_tasks) {}
    FakeAppHandle(const FakeAppHandle&) = delete;
    FakeAppHandle& operator=(const FakeAppHandle&) = delete;

    std::expected<std::filesystem::path, std::string> app_data_dir() const override { return data_dir; }
    std::expected<std::filesystem::path, std::string> app_cache_dir() const override { return cache_dir; }
    std::vector<std::filesystem::path> standard_user_folders() const override { return user_folders; }
    std::optional<std::filesystem::path> resource_dir() const override { return bundle_dir; }
    std::string_view platform_name() const override { return platform; }
    std::filesystem::path user_bin_dir() const override { return bin_dir; }
    std::vector<std::string> font_families() const override { return fonts; }
    bool run_on_main(std::function<void()> task) override {
        if (main_tasks_ == MainTasks::RunNow) {
            task();
            return true;
        }
        {
            std::lock_guard lock(mutex_);
            tasks_.push_back(std::move(task));
        }
        queued_.notify_all();
        return true;
    }
    bool on_main_thread() const override { return true; }
    void emit(std::string_view, const nlohmann::json&) override {}
    bool set_window_icon(std::span<const unsigned char> png) override {
        icons_set.emplace_back(png.begin(), png.end());
        return true;
    }
    std::expected<void, std::string> reveal_in_file_manager(const std::filesystem::path& path) override {
        if (reveal_failure) return std::unexpected(*reveal_failure);
        revealed.push_back(path);
        return {};
    }
    void choose_save_path(const commands::SaveDialogOptions& options,
                          std::function<void(std::optional<std::filesystem::path>)> chosen) override {
        save_dialogs.push_back({options, std::move(chosen)});
    }

    std::size_t queued_task_count() {
        std::lock_guard lock(mutex_);
        return tasks_.size();
    }
    void drop_queued_tasks() {
        std::lock_guard lock(mutex_);
        tasks_.clear();
    }
    // Runs the oldest queued task, waiting for one to be queued (by a worker, say) for up to ten seconds.
    void run_next_main_task() {
        std::unique_lock lock(mutex_);
        ASSERT_TRUE(queued_.wait_for(lock, std::chrono::seconds(10), [this] { return !tasks_.empty(); }));
        auto task = std::move(tasks_.front());
        tasks_.pop_front();
        lock.unlock();
        task();
    }

private:
    MainTasks main_tasks_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<std::function<void()>> tasks_;
};

}  // namespace korvo::test
