#include "analysis/band_pipeline.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {
struct alignas(64) Flag {
    std::atomic<bool> set{false};
};

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

class Pipeline {
public:
    Pipeline(BandSystem& s, int workers)
        : s_(s), neq_(s.Neq()), bw_(s.Bw()), blocks_((neq_ - 2) / PipelineBlock + 1),
          workers_(std::min(workers, (neq_ - 1) / PipelineBlock + 1)), reduced_(size_t(blocks_)),
          coef_(size_t(workers_) * PipelineBlock * size_t(bw_)) {}
    // False when the threads could not be started; the band is then untouched.
    bool Run(const RowHook& afterRow, SolveResult& result);

private:
    BandSystem& s_;
    const int neq_, bw_;
    const int blocks_;   // blocks of pivot rows 1 .. neq - 1
    const int workers_;  // at most one per block of rows 1 .. neq
    std::vector<Flag> reduced_;  // per block of pivots: its pivot rows are final
    std::vector<double> coef_;   // per worker: the multipliers inside its block
    alignas(64) std::atomic<int> rowsDone_{0};  // pivot rows final, all before them too
    alignas(64) std::atomic<bool> stop_{false};
    std::atomic<bool> go_{false};
    std::atomic<int> unstable_{0};
    std::atomic<int> running_{0};
    std::mutex m_;
    std::condition_variable allDone_;

    int First(int k) const { return 1 + k * PipelineBlock; }
    int LastPivot(int k) const { return std::min(First(k) + PipelineBlock - 1, neq_ - 1); }
    // Waits until the pivot rows of the block are final; false when the run stops.
    bool WaitFor(int block) {
        const std::atomic<bool>& a = reduced_[size_t(block)].set;
        for (int spin = 0; !a.load(std::memory_order_acquire); ++spin) {
            if (stop_.load(std::memory_order_relaxed)) return false;
            // Spinning only pays while every worker has a core of its own.
            if (spin < 4000) Pause();
            else std::this_thread::yield();
        }
        return true;
    }
    bool ReducePivots(int block, double* coef);
    void ReduceRows(int worker);
    void Work(int worker);
};

bool Pipeline::ReducePivots(int k, double* coef) {
    SolveResult r = ReducePanel(s_, coef, First(k), LastPivot(k));
    if (r.status != SolveResult::Solved) {
        rowsDone_.store(r.row - 1, std::memory_order_release);
        unstable_.store(r.row, std::memory_order_release);
        stop_.store(true);
        return false;
    }
    // The last block of rows may hold the last row beside its pivots: its update is the owner's.
    if (LastPivot(k) == neq_ - 1 && neq_ < First(k) + PipelineBlock) UpdateRowsBelowPanel(s_, First(k), neq_ - 1, neq_, neq_);
    reduced_[size_t(k)].set.store(true, std::memory_order_release);
    rowsDone_.store(LastPivot(k), std::memory_order_release);
    return true;
}

void Pipeline::ReduceRows(int w) {
    double* coef = coef_.data() + size_t(w) * PipelineBlock * size_t(bw_);
    // Per block of rows: the last pivot whose update it has received. Rows that are not
    // needed soon take the updates of up to PivotBlock pivots at once: each row then
    // travels through the cache once for several blocks.
    std::vector<int> applied(size_t(neq_ / PipelineBlock + 1), 0);
    if (w == 0 && !ReducePivots(0, coef)) return;
    for (int b = 0; b < blocks_; ++b) {
        const int p1 = LastPivot(b), jhi = std::min(p1 + bw_ - 1, neq_);
        // This worker's first block of rows below block b.
        int k = b + 1 + ((w - (b + 1)) % workers_ + workers_) % workers_;
        if (First(k) > jhi) continue;  // none of its rows is reached
        if (!WaitFor(b)) return;
        for (; First(k) <= jhi; k += workers_) {
            int& a = applied[size_t(k)];
            a = std::max(a, First(k) - bw_);  // earlier pivots do not reach these rows
            const bool next = k == b + 1;
            // Deferred only while the next block still fits beside what is pending.
            if (!next && p1 - a + PipelineBlock <= BandSystem::PivotBlock) continue;
            UpdateRowsBelowPanel(s_, a + 1, p1, First(k), std::min(First(k) + PipelineBlock - 1, jhi));
            a = p1;
            // Its rows have all updates of the blocks before: their own reduction is next.
            if (next && k < blocks_ && !ReducePivots(k, coef)) return;
            if (stop_.load(std::memory_order_relaxed)) return;
        }
    }
}

void Pipeline::Work(int w) {
    // Nothing is touched before every worker exists: a refused thread leaves the band as it was.
    while (!go_.load(std::memory_order_acquire) && !stop_.load(std::memory_order_acquire))
        std::this_thread::yield();
    if (!stop_.load(std::memory_order_acquire)) ReduceRows(w);
    if (running_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        std::lock_guard<std::mutex> lock(m_);
        allDone_.notify_all();
    }
}

bool Pipeline::Run(const RowHook& afterRow, SolveResult& result) {
    std::vector<std::thread> pool;
    running_.store(workers_);
    try {
        pool.reserve(size_t(workers_));
        for (int w = 0; w < workers_; ++w) pool.emplace_back(&Pipeline::Work, this, w);
    } catch (...) {
        stop_.store(true);
        for (std::thread& t : pool) t.join();
        return false;
    }
    go_.store(true, std::memory_order_release);
    // The progress line and the Esc poll stay on this thread, once per pivot row in order.
    int reported = 0;
    bool abandoned = false;
    for (;;) {
        const bool finished = running_.load(std::memory_order_acquire) == 0;
        const int upto = rowsDone_.load(std::memory_order_acquire);
        while (reported < upto && !abandoned) {
            ++reported;
            abandoned = afterRow && !afterRow();
        }
        if (abandoned) {
            stop_.store(true);
            break;
        }
        if (finished) break;
        std::unique_lock<std::mutex> lock(m_);
        allDone_.wait_for(lock, std::chrono::milliseconds(1),
                          [this] { return running_.load(std::memory_order_acquire) == 0; });
    }
    for (std::thread& t : pool) t.join();
    if (abandoned) result = {SolveResult::Abandoned, reported};
    else if (int bad = unstable_.load()) result = {SolveResult::Unstable, bad};
    else result = {};
    return true;
}
}  // namespace

SolveResult ReducePipelined(BandSystem& s, const RowHook& afterRow, int threads) {
    if (s.Neq() < 2) return {};
    // Without memory or threads for the workers the one-thread reduction does the work.
    std::unique_ptr<Pipeline> p;
    try {
        p = std::make_unique<Pipeline>(s, threads);
    } catch (...) {
        return ForwardReduce(s, afterRow, 1);
    }
    SolveResult r;
    if (p->Run(afterRow, r)) return r;
    return ForwardReduce(s, afterRow, 1);
}
