/*
 * Runs jobs from two queues, one drained by a set of threads and the other by a single thread,
 * which is what keeps its jobs in order. Each queue has its own mutex and condition variable, so a
 * long job in one does not hold up the other.
 */
#include "commands/worker_pool.hpp"

namespace korvo::commands {

WorkerPool::WorkerPool(std::size_t threads) {
    threads_.reserve(threads + 1);
    for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { work(shared_); });
    threads_.emplace_back([this] { work(in_order_); });
}

WorkerPool::~WorkerPool() {
    for (Queue* queue : {&shared_, &in_order_}) {
        {
            std::lock_guard lock(queue->mutex);
            queue->stopping = true;
        }
        queue->wake.notify_all();
    }
    for (auto& thread : threads_) thread.join();
}

void WorkerPool::submit(std::function<void()> job) { push(shared_, std::move(job)); }

void WorkerPool::submit_in_order(std::function<void()> job) { push(in_order_, std::move(job)); }

void WorkerPool::push(Queue& queue, std::function<void()> job) {
    {
        std::lock_guard lock(queue.mutex);
        queue.jobs.push_back(std::move(job));
    }
    queue.wake.notify_one();
}

void WorkerPool::work(Queue& queue) {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(queue.mutex);
            queue.wake.wait(lock, [&queue] { return queue.stopping || !queue.jobs.empty(); });
            // Stopping alone does not end a thread; the queue must be empty too. Jobs queued
            // before destruction therefore still run, and the joins wait for them.
            if (queue.jobs.empty()) return;
            job = std::move(queue.jobs.front());
            queue.jobs.pop_front();
        }
        job();
    }
}

}  // namespace korvo::commands
