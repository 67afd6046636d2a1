#pragma once
// The banded system K X = F of a model, 6 equations per node. Only the upper band is
// kept, one row of bw values per equation (unit stride for the elimination loops).
// Every arithmetic operation of the elimination and the back substitution is the
// plain one, in the plain order, for every stored entry, so the blocked fast path
// gives the same bits as the textbook loops (see band_reference.h).
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/result.h"

class WorkerPool;

// Sizes and the memory rule of a model's workspace.
struct WorkspacePlan {
    int neq = 0;             // 6 x node count
    int bw = 0;              // 6 x (largest node difference + 1), diagonal included
    int64_t bandEntries = 0; // entries of the band stored by diagonals
    int64_t total = 0;       // band, solution, right-hand side, coordinates, thermal forces
    int64_t blocks = 0;      // blocks of 2048 values
    int64_t required = 0;    // bytes the budget must offer
};
constexpr int MaxHalfBand = 1200;
constexpr int64_t MaxWorkspaceValues = 999 * 2048;
constexpr int64_t CompanionBytes = 22200;
constexpr int64_t BlockBytes = 16384;

WorkspacePlan PlanWorkspace(int nodeCount, int elementCount, int largestDifference);
// True when the band or the workspace is beyond what the solver accepts.
bool ExceedsLimits(const WorkspacePlan& plan);

class BandSystem {
public:
    BandSystem();
    ~BandSystem();
    BandSystem(const BandSystem&) = delete;
    BandSystem& operator=(const BandSystem&) = delete;

    // Zeroed band, solution and right-hand side; NoMemory() when memory is refused.
    Status Allocate(int neq, int bw);
    // As Allocate, but with workers one of them makes the pages present meanwhile,
    // while the caller reads on: nothing of the system may be touched before AwaitPages.
    Status AllocateAhead(int neq, int bw);
    void AwaitPages();
    // Gives the band's pages back, on a worker while the caller writes the results:
    // only X, Constrained and Sprung stay meaningful.
    void DiscardBand();
    void Release();
    bool Allocated() const { return band_ != nullptr; }

    int Neq() const { return neq_; }
    int Bw() const { return bw_; }
    // Entry K(r, c), 1-based, r <= c < r + bw.
    double& K(int r, int c) { return band_[size_t(r - 1) * stride_ + size_t(c - r)]; }
    double K(int r, int c) const { return band_[size_t(r - 1) * stride_ + size_t(c - r)]; }
    bool InBand(int r, int c) const { return r >= 1 && c >= r && c <= neq_ && c - r < bw_; }
    double& X(int r) { return x_[r]; }
    double& F(int r) { return f_[r]; }
    double X(int r) const { return x_[r]; }
    double F(int r) const { return f_[r]; }
    bool Constrained(int e) const { return constrained_[e] != 0; }
    bool Sprung(int e) const { return sprung_[e] != 0; }
    // Marks an equation; false when it was marked already.
    bool MarkConstrained(int e) { return constrained_[e] ? false : (constrained_[e] = 1, true); }
    bool MarkSprung(int e) { return sprung_[e] ? false : (sprung_[e] = 1, true); }

    // Internals for the elimination kernel.
    double* Row(int r) { return band_ + size_t(r - 1) * stride_; }
    double* Coefficients() { return coef_; }
    // The reduction's workers, started with the workspace; null for one thread.
    WorkerPool* Workers() { return workers_.get(); }
    static constexpr int PivotBlock = 32;

private:
    int neq_ = 0, bw_ = 0;
    size_t stride_ = 0;
    void* mem_ = nullptr;  // one mapping: band, coefficient block, F and X
    size_t mapped_ = 0;
    double* band_ = nullptr;
    double* coef_ = nullptr;
    double* x_ = nullptr;  // 1-based, in the mapping after the band
    double* f_ = nullptr;  // 1-based; F(1) starts a cache line, so eight rows share none
    std::vector<uint8_t> constrained_, sprung_;  // 1-based
    std::unique_ptr<WorkerPool> workers_;

    Status Allocate(int neq, int bw, bool ahead);
};

using DofMap = std::array<int, 12>;
// Global equation numbers of an element's ends (1-based).
DofMap ElementDofs(int nodeI, int nodeJ);
using Matrix12Ref = const std::array<std::array<double, 12>, 12>&;
// F(map i) += load i; K(map i, map j) += Ke(i, j) for map j >= map i. False (nothing
// added) when a pair lies outside the band or the system.
bool AddElement(BandSystem& s, Matrix12Ref ke, const std::array<double, 12>& load, const DofMap& map);
int Equation(int node, int direction);
// Each returns false when the equation lies outside the system (nothing done).
// ApplyConstraint and ApplySpring also return false when the equation already had one.
bool ApplyConstraint(BandSystem& s, int node, int direction);
bool ApplySpring(BandSystem& s, int node, double stiffness, int direction);
bool ApplyLoad(BandSystem& s, int node, double value, int direction);
bool PrescribeDisplacement(BandSystem& s, int node, double value, int direction);

constexpr double ConstraintPenalty = 1E50;

struct SolveResult {
    enum Status { Solved, Unstable, Abandoned } status = Solved;
    int row = 0;  // the row with a zero pivot
};
// Called once per row; returning false abandons the solution.
using RowHook = std::function<bool()>;
// On ReductionThreads() threads; 1 is the one-thread reduction.
SolveResult ForwardReduce(BandSystem& s, const RowHook& afterRow = {});
SolveResult ForwardReduce(BandSystem& s, const RowHook& afterRow, int threads);
SolveResult BackSubstitute(BandSystem& s, const RowHook& afterRow = {});
SolveResult Solve(BandSystem& s, const RowHook& afterRow = {});
int UnstableNode(int row);

// Threads of the forward reduction: TAVRO_THREADS when it is a whole number 1 to
// MaxThreads, else the cores this process may run on (at most AutoThreads), and 1
// for a band too small to gain from more.
constexpr int MaxThreads = 256, AutoThreads = 8;
int ReductionThreads(int neq, int bw);
// The count a TAVRO_THREADS value names, or 0 when it names none.
int ParseThreadCount(const char* text);
