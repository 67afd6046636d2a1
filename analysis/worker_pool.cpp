#include "analysis/worker_pool.h"

#include <signal.h>

#include <chrono>

namespace {
// How long an idle worker spins before it sleeps: long enough for a job that follows
// at once, short enough not to take cores from the rest of the run (the assembly runs
// between making the workspace present and the reduction).
constexpr auto SpinTime = std::chrono::microseconds(200);
}  // namespace

WorkerPool::WorkerPool(int workers) {
    // Signals from outside must reach the main thread only: it holds them off while
    // a family of files is renamed, and a worker taking one would cut that short.
    // The workers inherit the mask they are started with; faults stay deliverable.
    sigset_t outside, old;
    sigfillset(&outside);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGABRT}) sigdelset(&outside, sig);
    pthread_sigmask(SIG_BLOCK, &outside, &old);
    try {
        threads_.reserve(size_t(workers));
        for (int w = 0; w < workers; ++w) threads_.emplace_back(&WorkerPool::Loop, this, w);
    } catch (...) {
        // Fewer workers than asked: the caller sees it in Size().
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

WorkerPool::~WorkerPool() {
    Wait();
    {
        std::lock_guard<std::mutex> lock(m_);
        quit_ = true;
        generation_.fetch_add(1, std::memory_order_release);
    }
    wake_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void WorkerPool::Start(std::function<void(int)> job) {
    Wait();
    {
        std::lock_guard<std::mutex> lock(m_);
        job_ = std::move(job);
        pending_ = Size();
        generation_.fetch_add(1, std::memory_order_release);
    }
    wake_.notify_all();
}

void WorkerPool::Wait() {
    std::unique_lock<std::mutex> lock(m_);
    done_.wait(lock, [this] { return pending_ == 0; });
}

void WorkerPool::Loop(int w) {
    unsigned seen = 0;
    for (;;) {
        const auto idleSince = std::chrono::steady_clock::now();
        for (int s = 1; generation_.load(std::memory_order_acquire) == seen; ++s) {
            Pause();
            if (s % 1024 == 0 && std::chrono::steady_clock::now() - idleSince > SpinTime) break;
        }
        std::function<void(int)> job;
        {
            std::unique_lock<std::mutex> lock(m_);
            wake_.wait(lock, [this, seen] { return generation_.load(std::memory_order_relaxed) != seen; });
            seen = generation_.load(std::memory_order_relaxed);
            if (quit_) return;
            job = job_;
        }
        job(w);
        std::lock_guard<std::mutex> lock(m_);
        if (--pending_ == 0) done_.notify_all();
    }
}
