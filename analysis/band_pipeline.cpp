#include "analysis/band_pipeline.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "analysis/worker_pool.h"

namespace {
// Per block of rows: the last pivot whose update its rows have received, and whether a
// worker holds it. The holder alone touches the rows; the release of the flag hands
// them on.
struct alignas(64) RowBlock {
    std::atomic<int> applied{0};
    std::atomic<bool> busy{false};
};

class Pipeline {
public:
    Pipeline(BandSystem& s, int workers)
        : s_(s), neq_(s.Neq()), bw_(s.Bw()), block_(workers <= FewThreads ? FewThreadsBlock : PipelineBlock),
          blocks_((neq_ - 2) / block_ + 1), rowBlocks_((neq_ - 1) / block_ + 1),
          workers_(std::min(workers, rowBlocks_)), rows_(size_t(rowBlocks_)),
          coef_(size_t(workers_) * block_ * size_t(bw_)) {
        for (int k = 0; k < rowBlocks_; ++k) rows_[size_t(k)].applied.store(std::max(0, First(k) - bw_));
    }
    // False when the pool has too few workers; the band is then untouched.
    bool Run(WorkerPool& pool, const RowHook& afterRow, SolveResult& result);

private:
    BandSystem& s_;
    const int neq_, bw_;
    const int block_;      // rows of a block
    const int blocks_;     // blocks of pivot rows 1 .. neq - 1
    const int rowBlocks_;  // blocks of rows 1 .. neq: one more when row neq starts a block
    const int workers_;
    std::vector<RowBlock> rows_;
    std::vector<double> coef_;  // per worker: the multipliers inside its block
    alignas(64) std::atomic<int> reduced_{0};   // blocks of pivots whose rows are final, in order
    alignas(64) std::atomic<int> rowsDone_{0};  // pivot rows final, all before them too
    alignas(64) std::atomic<bool> stop_{false};
    std::atomic<int> unstable_{0};
    std::atomic<int> running_{0};
    std::mutex m_;
    std::condition_variable allDone_;

    int First(int k) const { return 1 + k * block_; }
    int LastPivot(int k) const { return std::min(First(k) + block_ - 1, neq_ - 1); }
    int LastRow(int k) const { return std::min(First(k) + block_ - 1, neq_); }
    // The pivots up to `last` that block k still waits for, within one group of
    // PivotBlock: pivots are applied in the same groups to every row, so that one
    // group's rows serve many rows while they are in the cache.
    int Upto(int k, int last) const {
        const int a = rows_[size_t(k)].applied.load(std::memory_order_relaxed);
        return std::min(last, a / BandSystem::PivotBlock * BandSystem::PivotBlock + BandSystem::PivotBlock);
    }
    // Looks before it writes: a held block is not hammered by the others.
    bool Claim(int k) {
        std::atomic<bool>& b = rows_[size_t(k)].busy;
        return !b.load(std::memory_order_relaxed) && !b.exchange(true, std::memory_order_acquire);
    }
    void Free(int k) { rows_[size_t(k)].busy.store(false, std::memory_order_release); }
    // Applies what block k waits for, up to `last`, group by group (`once`: one group).
    void BringUp(int k, int last, bool once) {
        std::atomic<int>& a = rows_[size_t(k)].applied;
        for (int upto; (upto = Upto(k, last)) > a.load(std::memory_order_relaxed);) {
            UpdateRowsBelowPanel(s_, a.load(std::memory_order_relaxed) + 1, upto, First(k), LastRow(k));
            a.store(upto, std::memory_order_relaxed);
            if (once) break;
        }
    }
    bool ReducePivots(int block, double* coef);
    bool Step(int worker, double* coef, bool& finished);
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
    // The last block of rows may hold the last row beside its pivots: it takes their update here.
    if (LastPivot(k) == neq_ - 1 && neq_ < First(k) + block_) UpdateRowsBelowPanel(s_, First(k), neq_ - 1, neq_, neq_);
    rowsDone_.store(LastPivot(k), std::memory_order_release);
    reduced_.store(k + 1, std::memory_order_release);
    return true;
}

// One piece of work, the most urgent first: the next pivot rows (brought up to date
// and reduced), the blocks of rows just below them, then whole groups for the worker's
// own blocks (k = w mod n, whose rows stay in its cache), for any block, and, rather
// than idle, part of a group. Any worker takes any block it finds free, so a worker
// the system holds up delays no one for long. False when there was nothing to do.
bool Pipeline::Step(int w, double* coef, bool& finished) {
    const int ready = reduced_.load(std::memory_order_acquire);
    const int last = ready ? LastPivot(ready - 1) : 0;
    if (ready == rowBlocks_) {
        finished = true;
        return false;
    }
    if (Claim(ready)) {
        // Only one block is ever next, so only its holder may reduce it.
        bool ok = true;
        if (reduced_.load(std::memory_order_acquire) == ready) {
            BringUp(ready, last, false);
            if (ready < blocks_) ok = ReducePivots(ready, coef);
            else reduced_.store(rowBlocks_, std::memory_order_release);  // the last row alone: done
        }
        Free(ready);
        return ok;
    }
    const int reach = std::min(last + bw_ - 1, neq_);
    const int soon = std::min(ready + 3, rowBlocks_ - 1);
    auto tryBlock = [&](int k, bool wholeGroup) {
        const int a = rows_[size_t(k)].applied.load(std::memory_order_relaxed);
        const int upto = Upto(k, last);
        if (upto <= a || (wholeGroup && upto % BandSystem::PivotBlock != 0)) return false;
        if (!Claim(k)) return false;
        BringUp(k, last, true);
        Free(k);
        return true;
    };
    for (int k = ready + 1; k <= soon; ++k)
        if (tryBlock(k, false)) return true;
    const int home = soon + 1 + ((w - (soon + 1)) % workers_ + workers_) % workers_;
    for (int k = home; k < rowBlocks_ && First(k) <= reach; k += workers_)
        if (tryBlock(k, true)) return true;
    for (int k = soon + 1; k < rowBlocks_ && First(k) <= reach; ++k)
        if (tryBlock(k, true)) return true;
    for (int k = soon + 1; k < rowBlocks_ && First(k) <= reach; ++k)
        if (tryBlock(k, false)) return true;
    return false;
}

void Pipeline::Work(int w) {
    double* coef = coef_.data() + size_t(w) * block_ * size_t(bw_);
    bool finished = false;
    for (int spin = 0; !stop_.load(std::memory_order_relaxed);) {
        const int ready = reduced_.load(std::memory_order_acquire);
        if (Step(w, coef, finished)) {
            spin = 0;
            continue;
        }
        if (finished) break;
        // Nothing to do until the next block of pivots is final.
        while (reduced_.load(std::memory_order_acquire) == ready && !stop_.load(std::memory_order_relaxed)) {
            // Spinning only pays while every worker has a core of its own.
            if (++spin < 4000) WorkerPool::Pause();
            else std::this_thread::yield();
        }
    }
    if (running_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        std::lock_guard<std::mutex> lock(m_);
        allDone_.notify_all();
    }
}

bool Pipeline::Run(WorkerPool& pool, const RowHook& afterRow, SolveResult& result) {
    if (pool.Size() < workers_) return false;
    running_.store(workers_);
    pool.Start([this](int w) {
        if (w < workers_) Work(w);
    });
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
    pool.Wait();
    if (abandoned) result = {SolveResult::Abandoned, reported};
    else if (int bad = unstable_.load()) result = {SolveResult::Unstable, bad};
    else result = {};
    return true;
}
}  // namespace

SolveResult ReducePipelined(BandSystem& s, const RowHook& afterRow, int threads) {
    if (s.Neq() < 2) return {};
    // The system's own workers when they are as many; without memory or threads for
    // the workers the one-thread reduction does the work.
    try {
        Pipeline p(s, threads);
        std::unique_ptr<WorkerPool> own;
        WorkerPool* pool = s.Workers();
        if (!pool || pool->Size() != threads) pool = (own = std::make_unique<WorkerPool>(threads)).get();
        SolveResult r;
        if (p.Run(*pool, afterRow, r)) return r;
    } catch (const std::bad_alloc&) {
    }
    return ForwardReduce(s, afterRow, 1);
}
