// Full redraw of a 600-node, 600-element model with every model layer on.
// Usage: bench_redraw [repetitions]   (prints the mean and the best time)
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "bench/bench_screen.h"
#include "bench/timing.h"

int main(int argc, char** argv) {
    const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    setenv("TAVRO_DISPLAY", "script", 1);
    if (!OpenBenchScreen("REDRAW BENCHMARK", false)) return 1;
    for (int l = 0; l < LayerCount; ++l) Layers().on[l] = true;
    Redraw();  // warm-up
    const Timing t = Measure(reps, [](int) { Redraw(); });
    std::printf("Redraw, %d nodes, %d elements, every layer on: mean %.3f ms, best %.3f ms (%d runs)\n",
                int(Model().nodeCount), int(Model().elementCount), t.mean, t.best, reps);
    LeaveGraphicsScreen();
    return 0;
}
