#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace korvo::commands {

// Fixed set of threads for blocking command work (file, image and network I/O), and one more
// thread for work that must keep its order.
class WorkerPool {
public:
    explicit WorkerPool(std::size_t threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Runs on any free thread of the set.
    void submit(std::function<void()> job);
    // Runs once every job submitted here before it has ended, on the thread of its own.
    void submit_in_order(std::function<void()> job);

private:
    struct Queue {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<std::function<void()>> jobs;
        bool stopping = false;
    };
    static void push(Queue& queue, std::function<void()> job);
    static void work(Queue& queue);

    Queue shared_;
    Queue in_order_;
    std::vector<std::thread> threads_;
};

}  // namespace korvo::commands
