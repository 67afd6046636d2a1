#include "analysis/band_solver.h"

#include <sched.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <thread>
#include <utility>
#include <vector>

#include "analysis/band_pipeline.h"
#include "analysis/worker_pool.h"

// The reduction of one block of pivot rows; in band_kernel.cpp (built per instruction set).
SolveResult ReduceBlock(BandSystem& s, int i0, int i1, const RowHook& afterRow);

WorkspacePlan PlanWorkspace(int nodeCount, int elementCount, int largestDifference) {
    WorkspacePlan p;
    p.neq = 6 * nodeCount;
    p.bw = 6 * (largestDifference + 1);
    // A band past the limit returns with total and required still zero, so those mean something
    // only once ExceedsLimits has returned false.
    if (p.bw > MaxHalfBand) return p;
    // Diagonal m holds neq - m + 1 entries. A stated node difference beyond the node
    // count asks for diagonals past the matrix: they hold nothing, never a negative size.
    for (int m = 1; m <= p.bw; ++m) p.bandEntries += std::max<int64_t>(0, int64_t(p.neq) - m + 1);
    p.total = p.bandEntries + 2 * int64_t(p.neq) + 3 * int64_t(nodeCount) + elementCount;
    // Rounds up: 2048 values take 1 block, 2049 take 2. A block of 2048 doubles is the 16384 bytes
    // of BlockBytes.
    p.blocks = (p.total + 2047) / 2048;
    p.required = CompanionBytes + BlockBytes * p.blocks;
    return p;
}

bool ExceedsLimits(const WorkspacePlan& p) { return p.bw > MaxHalfBand || p.total > MaxWorkspaceValues; }

namespace {
constexpr size_t PageBytes = 4096;

// Zeroed memory for the workspace; null when the system refuses.
void* MapZeroed(size_t bytes, size_t& length) {
    length = (bytes + PageBytes - 1) / PageBytes * PageBytes;
    void* mem = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return mem == MAP_FAILED ? nullptr : mem;
}

// Makes the pages of [from, to) present and writable, contents untouched. The
// assembly writes the band piece by
// piece, and each first read and then first write of an untouched page costs a fault
// of its own; one request maps them all at once. (Large pages would be fewer still,
// but on virtual machines a fresh large page costs far more than the small pages it
// replaces.)
void MakePresent(char* from, char* to) {
    if (to <= from) return;
#ifdef MADV_POPULATE_WRITE
    if (madvise(from, size_t(to - from), MADV_POPULATE_WRITE) == 0) return;
#endif
    // An older system: an add of nothing faults each page in for writing.
    for (char* p = from; p < to; p += PageBytes) __atomic_fetch_add(p, 0, __ATOMIC_RELAXED);
}

using PageRanges = std::vector<std::pair<size_t, size_t>>;  // byte offsets, whole pages

// The pages that the stored entries of the band, the coefficients, F and X lie on: a
// row near the end of the matrix stores fewer entries than the band is wide, and the
// pages of its unused tail are never touched.
PageRanges UsedPages(int neq, int bw, size_t stride, size_t bandBytes, size_t length) {
    PageRanges r;
    auto add = [&r](size_t from, size_t to) {
        from = from / PageBytes * PageBytes;
        to = (to + PageBytes - 1) / PageBytes * PageBytes;
        if (!r.empty() && from <= r.back().second) r.back().second = std::max(r.back().second, to);
        else r.push_back({from, to});
    };
    for (int row = 1; row <= neq; ++row) {
        const size_t start = size_t(row - 1) * stride * sizeof(double);
        add(start, start + size_t(std::min(bw, neq - row + 1)) * sizeof(double));
    }
    add(bandBytes, length);
    return r;
}

}  // namespace

BandSystem::BandSystem() = default;
BandSystem::~BandSystem() { Release(); }

Status BandSystem::Allocate(int neq, int bw) { return Allocate(neq, bw, false); }
Status BandSystem::AllocateAhead(int neq, int bw) { return Allocate(neq, bw, true); }

void BandSystem::AwaitPages() {
    if (workers_) workers_->Wait();
}

void BandSystem::DiscardBand() {
    if (!workers_ || !band_) return;  // without workers the release frees it as fast
    const size_t bytes = size_t(coef_ - band_) * sizeof(double) / PageBytes * PageBytes;
    try {
        workers_->Start([mem = mem_, bytes](int w) {
            if (w == 0) madvise(mem, bytes, MADV_DONTNEED);
        });
    } catch (const std::bad_alloc&) {
    }
}

Status BandSystem::Allocate(int neq, int bw, bool ahead) {
    Release();
    if (neq < 1 || bw < 1) return NoMemory();  // nothing to hold a system in
    size_t stride = (size_t(bw) + 7) / 8 * 8;  // whole cache lines per row
    size_t bandValues = size_t(neq) * stride;
    size_t coefValues = size_t(PivotBlock) * size_t(bw);
    // F and X after the band, each with F(1) or X(1) on a cache line boundary.
    size_t vectorValues = (size_t(neq) + 8) / 8 * 8 + 16;
    const size_t bytes = (bandValues + coefValues + 2 * vectorValues) * sizeof(double);
    size_t length = 0;
    void* mem = MapZeroed(bytes, length);
    if (!mem) return NoMemory();
    try {
        constrained_.assign(size_t(neq) + 1, 0);
        sprung_.assign(size_t(neq) + 1, 0);
    } catch (const std::bad_alloc&) {
        munmap(mem, length);
        return NoMemory();
    }
    mem_ = mem;
    mapped_ = length;
    const int threads = ReductionThreads(neq, bw);
    try {
        if (threads > 1) workers_ = std::make_unique<WorkerPool>(threads);
    } catch (...) {
        workers_.reset();
    }
    if (workers_ && workers_->Size() != threads) workers_.reset();
    try {
        // On one thread, before the assembly writes the band: the system's page
        // allocator goes no faster on several threads, and a write to a page that
        // another thread is making present meanwhile costs far more than it saves.
        PageRanges used = UsedPages(neq, bw, stride, bandValues * sizeof(double), length);
        auto present = [mem, used] {
            for (const auto& [from, to] : used)
                MakePresent(static_cast<char*>(mem) + from, static_cast<char*>(mem) + to);
        };
        if (ahead && workers_) workers_->Start([present](int w) {
            if (w == 0) present();
        });
        else present();
    } catch (const std::bad_alloc&) {
        // The pages then come when first touched.
    }
    band_ = static_cast<double*>(mem);  // page aligned
    coef_ = band_ + bandValues;
    f_ = coef_ + (coefValues + 7) / 8 * 8 + 7;
    x_ = f_ + vectorValues;
    neq_ = neq;
    bw_ = bw;
    stride_ = stride;
    return Status();
}

void BandSystem::Release() {
    workers_.reset();  // they may still be touching the pages
    if (mem_) munmap(mem_, mapped_);
    mem_ = nullptr;
    mapped_ = 0;
    band_ = coef_ = nullptr;
    neq_ = bw_ = 0;
    stride_ = 0;
    x_ = f_ = nullptr;
    constrained_ = {}, sprung_ = {};
}

int Equation(int node, int direction) { return 6 * (node - 1) + direction; }
int UnstableNode(int row) { return (row - 1) / 6 + 1; }

DofMap ElementDofs(int nodeI, int nodeJ) {
    DofMap m;
    for (int d = 1; d <= 6; ++d) {
        m[d - 1] = Equation(nodeI, d);
        m[d + 5] = Equation(nodeJ, d);
    }
    return m;
}

bool AddElement(BandSystem& s, Matrix12Ref ke, const std::array<double, 12>& load, const DofMap& map) {
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j)
            if (map[j] >= map[i] && !s.InBand(map[i], map[j])) return false;
    for (int i = 0; i < 12; ++i) {
        s.F(map[i]) += load[i];
        for (int j = 0; j < 12; ++j)
            if (map[j] >= map[i]) s.K(map[i], map[j]) += ke[i][j];
    }
    return true;
}

namespace {
bool ValidEquation(const BandSystem& s, int node, int direction) {
    return node >= 1 && direction >= 1 && direction <= 6 && Equation(node, direction) <= s.Neq();
}
}  // namespace

bool ApplyConstraint(BandSystem& s, int node, int direction) {
    if (!ValidEquation(s, node, direction)) return false;
    int e = Equation(node, direction);
    if (!s.MarkConstrained(e)) return false;
    // The penalty replaces the diagonal, including a spring added earlier. The solved value is
    // then about F(e) / 1E50, practically zero under ordinary loads.
    s.K(e, e) = ConstraintPenalty;
    return true;
}

bool ApplySpring(BandSystem& s, int node, double stiffness, int direction) {
    if (!ValidEquation(s, node, direction)) return false;
    int e = Equation(node, direction);
    if (!s.MarkSprung(e)) return false;
    s.K(e, e) += stiffness;
    return true;
}

bool ApplyLoad(BandSystem& s, int node, double value, int direction) {
    if (!ValidEquation(s, node, direction)) return false;
    s.F(Equation(node, direction)) += value;
    return true;
}

bool PrescribeDisplacement(BandSystem& s, int node, double v, int direction) {
    if (!ValidEquation(s, node, direction)) return false;
    int e = Equation(node, direction);
    int neq = s.Neq();
    // Clears row e and column e together while moving their known products with v to the
    // right-hand side. For m = 2, q = e + 1 lies in row e and r = e - 1 in column e.
    for (int m = 2; m <= s.Bw(); ++m) {
        int q = e + m - 1;
        if (q <= neq) {
            double t = s.K(e, q);
            s.K(e, q) = 0;
            s.F(q) -= t * v;
        }
        int r = e - (m - 1);
        if (r >= 1) {
            double t = s.K(r, e);
            s.K(r, e) = 0;
            s.F(r) -= t * v;
        }
    }
    // Row e now reads K(e, e) * X = v * K(e, e), which returns v. Changing the diagonal
    // afterwards, as ApplyConstraint does, would break that ratio.
    s.F(e) = v * s.K(e, e);
    return true;
}

SolveResult ForwardReduce(BandSystem& s, const RowHook& afterRow) {
    return ForwardReduce(s, afterRow, ReductionThreads(s.Neq(), s.Bw()));
}

SolveResult ForwardReduce(BandSystem& s, const RowHook& afterRow, int threads) {
    if (threads > 1) return ReducePipelined(s, afterRow, threads);
    for (int i0 = 1; i0 <= s.Neq() - 1; i0 += BandSystem::PivotBlock) {
        int i1 = std::min(i0 + BandSystem::PivotBlock - 1, s.Neq() - 1);
        SolveResult r = ReduceBlock(s, i0, i1, afterRow);
        if (r.status != SolveResult::Solved) return r;
    }
    return {};
}

SolveResult BackSubstitute(BandSystem& s, const RowHook& afterRow) {
    int neq = s.Neq(), bw = s.Bw();
    if (s.K(neq, neq) == 0) return {SolveResult::Unstable, neq};
    s.X(neq) = s.F(neq) / s.K(neq, neq);
    for (int r = neq - 1; r >= 1; --r) {
        int kmax = r + bw - 1 > neq ? neq - r + 1 : bw;
        const double* row = s.Row(r);
        double sum = 0;
        for (int k = 2; k <= kmax; ++k) sum += row[k - 1] * s.X(r + k - 1);
        if (row[0] == 0) return {SolveResult::Unstable, r};
        s.X(r) = (s.F(r) - sum) / row[0];
        // Row neq gets no call in either phase, so a completed Solve calls the hook 2 * (neq - 1)
        // times.
        if (afterRow && !afterRow()) return {SolveResult::Abandoned, r};
    }
    return {};
}

SolveResult Solve(BandSystem& s, const RowHook& afterRow) {
    SolveResult r = ForwardReduce(s, afterRow);
    if (r.status != SolveResult::Solved) return r;
    return BackSubstitute(s, afterRow);
}

int ParseThreadCount(const char* text) {
    if (!text || !*text) return 0;
    long v = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return 0;
        v = v * 10 + (*p - '0');
        if (v > MaxThreads) return 0;
    }
    return int(v);
}

namespace {
// The cores this process may use: a process bound to some cores gets no more threads.
int UsableCores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return std::max(1u, std::thread::hardware_concurrency());
}
}  // namespace

int ReductionThreads(int neq, int bw) {
    if (int n = ParseThreadCount(std::getenv("TAVRO_THREADS"))) return n;
    // Below some ten million multiply-adds starting the threads costs more than they save.
    if (double(neq) * bw * bw / 2 < 2E7) return 1;
    return std::min(UsableCores(), AutoThreads);
}
