// Node renumbering of a 600-node, 600-element grid whose node numbers are
// shuffled, and the full redraw that follows a command on it.
// Usage: bench_renumber [repetitions]   (prints mean and best times)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <random>
#include <vector>

#include "bench/bench_screen.h"
#include "graphics/model_draw.h"
#include "graphics/view.h"
#include "model/records.h"
#include "modelutil/renumber.h"

namespace {

constexpr int Columns = 24, Rows = 25;  // 600 nodes

// Rows joined along x, the first column joined along y, and one more rung:
// 575 + 24 + 1 = 600 elements. Node numbers are a fixed random shuffle.
void BuildShuffledGrid() {
    // Runs before every build, since the grid is built again for each repetition and must not mix
    // with the renumbered one left by the last.
    ReleaseAll();
    ModelData& m = Model();
    std::vector<int> number(Columns * Rows);
    std::iota(number.begin(), number.end(), 1);
    // The fixed seed gives every repetition the same starting numbers, so the times and the
    // printed differences describe the same problem.
    std::shuffle(number.begin(), number.end(), std::mt19937(20261224));
    // Maps a grid position, row by row, to its shuffled node number: column 2 of row 1 reads entry
    // 1 * 24 + 2 = 26.
    auto id = [&](int c, int r) { return number[size_t(r) * Columns + c]; };
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c < Columns; ++c) m.nodes[id(c, r)] = CreateNode({c * 2.0, r * 3.0, 0});
    m.nodeCount = Columns * Rows;
    int e = 0;
    // Raises e before storing, so elements are numbered from 1 and e ends as their count.
    auto join = [&](int a, int b) { m.elements[++e] = CreateElement(a, b, 1, 1, 1, 0); };
    for (int r = 0; r < Rows; ++r)
        for (int c = 0; c + 1 < Columns; ++c) join(id(c, r), id(c + 1, r));
    for (int r = 0; r + 1 < Rows; ++r) join(id(0, r), id(0, r + 1));
    join(id(Columns - 1, 0), id(Columns - 1, 1));
    m.elementCount = int16_t(e);
    m.nodesCreated = m.nodeCount;
    m.elementsCreated = m.elementCount;
    m.modelComplete = true;
}

double Millis(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The caller divides total by its own repetition count; best starts high so that the first sample
// replaces it.
struct Timing {
    double total = 0, best = 1e9;
    void Add(double ms) {
        total += ms;
        best = std::min(best, ms);
    }
};

}  // namespace

int main(int argc, char** argv) {
    const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    BuildShuffledGrid();
    if (!OpenBenchScreen("RENUMBER BENCHMARK", "600 nodes, 600 elements")) return 1;
    FitView();
    ClearLayers();
    Layers()[Layer::NodeNumbers] = Layers()[Layer::ElementNumbers] = true;
    Timing renumber, redraw;
    int before = 0, after = 0, passes = 0;
    for (int r = 0; r < reps; ++r) {
        // Rebuilt outside the timed part: a second run would otherwise start from the numbering
        // that ApplyNumbering left behind.
        BuildShuffledGrid();
        before = LargestNodeDifference();
        auto t0 = std::chrono::steady_clock::now();
        // The store is created, sized and filled inside the timed part, so the reported time
        // covers the whole command and not just the optimising.
        RenumberStore s;
        SizeStore(s);
        BuildNeighbours(s);
        passes = 0;
        // The callback counts its calls and returns true each time; passes restarts at 0 per
        // repetition, so the printed count belongs to the last one.
        OptimiseNumbering(s, 1, Model().nodeCount, [&](int, int, int) { return ++passes > 0; });
        // A result that is not a permutation is not applied, as two nodes could then claim one
        // number; the printed differences would then be equal.
        if (IsPermutation(s)) ApplyNumbering(s);
        renumber.Add(Millis(t0));
        after = LargestNodeDifference();
        t0 = std::chrono::steady_clock::now();
        Redraw();
        redraw.Add(Millis(t0));
    }
    std::printf("Renumber 1..%d, %d elements, difference %d -> %d in %d passes: mean %.3f ms, best %.3f ms\n",
                int(Model().nodeCount), int(Model().elementCount), before, after, passes,
                renumber.total / reps, renumber.best);
    std::printf("Full redraw after it (node and element numbers on): mean %.3f ms, best %.3f ms (%d runs)\n",
                redraw.total / reps, redraw.best, reps);
    LeaveGraphicsScreen();
    return 0;
}
