#pragma once
// A fixed set of threads that run one job at a time, each worker with its number.
// The workers spin for a short while after a job before they sleep.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class WorkerPool {
public:
    // Starts up to `workers` threads; Size() tells how many the system gave.
    explicit WorkerPool(int workers);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int Size() const { return int(threads_.size()); }
    // Runs job(w) on every worker w = 0 .. Size() - 1 after the job before has ended;
    // returns at once.
    void Start(std::function<void(int)> job);
    // Waits until the current job has ended on every worker.
    void Wait();
    // One beat of a spin wait: yields the core's pipeline to its other thread.
    static void Pause() {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }

private:
    std::vector<std::thread> threads_;
    std::function<void(int)> job_;
    std::atomic<unsigned> generation_{0};
    int pending_ = 0;
    bool quit_ = false;
    std::mutex m_;
    std::condition_variable wake_, done_;

    void Loop(int worker);
};
