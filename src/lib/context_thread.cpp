/*
 * Runs a callback on a temporary thread with a fixed stack size while the caller blocks, then ends
 * the process if the callback threw.
 */
#include "lib/context_thread.hpp"

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

namespace korvo {
namespace {

constexpr std::size_t context_stack_bytes = 8 * 1024 * 1024;

struct BuildJob {
    const std::function<void()>* build;
    bool failed = false;
};

void* run_build(void* data) {
    auto* job = static_cast<BuildJob*>(data);
    try {
        (*job->build)();
    } catch (...) {
        // An exception leaving the thread's start function would terminate the process, so it
        // becomes a flag for the caller.
        job->failed = true;
    }
    return nullptr;
}

}  // namespace

void build_on_large_stack(const std::function<void()>& build) {
    BuildJob job{&build};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, context_stack_bytes);
    pthread_t thread;
    const int created = pthread_create(&thread, &attributes, run_build, &job);
    pthread_attr_destroy(&attributes);
    if (created != 0) {
        std::fputs("unable to create thread with 8MiB stack\n", stderr);
        std::abort();
    }
    // Joining keeps job and build alive while the thread uses them, and makes its write to the
    // plain bool visible here.
    pthread_join(thread, nullptr);
    if (job.failed) {
        std::fputs("the generated application context failed during creation\n", stderr);
        std::exit(101);
    }
}

}  // namespace korvo
