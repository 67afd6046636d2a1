// One stress or load diagram (bands of every element half, the highlighted
// maximum and the legend) drawn over a 600-node, 600-element model.
// Usage: bench_result_diagram [repetitions]   (mean and best per diagram)
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bench/bench_results.h"
#include "bench/result_grid.h"
#include "bench/timing.h"
#include "plotutil/result_diagram.h"

int main(int argc, char** argv) {
    const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    if (!OpenResultGridScreen("DIAGRAM BENCHMARK")) return 1;
    FindResultExtremes();
    Redraw();
    double worst = 0;
    for (ResultKind kind : {ResultKind::Stress, ResultKind::Load})
        for (int c = 0; c < ResultComponents; ++c) {
            DrawResultDiagram(kind, c);  // warm-up
            const Timing t = Measure(reps, [&](int) { DrawResultDiagram(kind, c); });
            std::printf("%-16s mean %.3f ms, best %.3f ms (%d runs)\n", DiagramTitle(kind, c), t.mean,
                        t.best, reps);
            worst = std::max(worst, t.mean);
        }
    std::printf("Diagram, %d elements: slowest mean %.3f ms\n", int(Model().elementCount), worst);
    LeaveGraphicsScreen();
    return 0;
}
