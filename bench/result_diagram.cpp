// One stress or load diagram (bands of every element half, the highlighted
// maximum and the legend) drawn over a 600-node, 600-element model.
// Usage: bench_result_diagram [repetitions]   (mean and best per diagram)
#include <cstdio>
#include <cstdlib>

#include "bench/bench_results.h"
#include "bench/grid_model.h"
#include "bench/timing.h"
#include "graphics/model_draw.h"
#include "graphics/screen.h"
#include "graphics/view.h"
#include "platform/dos_system.h"
#include "plotutil/result_diagram.h"

int main(int argc, char** argv) {
    const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    if (!std::getenv("TAVRO_HOME")) setenv("TAVRO_HOME", ExecutableDir().c_str(), 1);
    setenv("TAVRO_DISPLAY", "script", 1);
    setenv("TAVRO_SCRIPT", "", 1);
    BuildGridModel(true);
    FindResultExtremes();
    if (!EnterGraphicsScreen("DIAGRAM BENCHMARK", "600 nodes, 600 elements", "", "")) {
        std::fprintf(stderr, "graphics did not start\n");
        return 1;
    }
    SetOrientation(View(), -45, -35.264, 0);
    FitView();
    ClearLayers();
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
