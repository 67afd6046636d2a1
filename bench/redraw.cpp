// Full redraw of a 600-node, 600-element model with every layer on: every node
// constrained, sprung and loaded, every element with a temperature change,
// trapezoidal and uniform loads, and an acceleration.
// Usage: bench_redraw [repetitions] [full]   (prints the mean and the best time,
// then the time of each load layer on its own)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_model.h"
#include "bench/bench_screen.h"
#include "graphics/load_symbols.h"
#include "graphics/model_draw.h"
#include "graphics/view.h"

int main(int argc, char** argv) {
    const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    BuildBenchModel(false);
    LoadEverything(argc > 2 && std::string(argv[2]) == "full");
    InstallLoadSymbolLayers();
    if (!OpenBenchScreen("REDRAW BENCHMARK", "600 nodes, 600 elements")) return 1;
    SetOrientation(View(), -45, -35.264, 0);
    FitView();
    ClearLayers();
    for (int l = 0; l < LayerCount; ++l) Layers().on[l] = true;
    Redraw();  // warm-up
    double total = 0, best = 1e9;
    for (int r = 0; r < reps; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        Redraw();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        total += ms;
        best = std::min(best, ms);
    }
    std::printf("Redraw, %d nodes, %d elements, every layer on: mean %.3f ms, best %.3f ms (%d runs)\n",
                int(Model().nodeCount), int(Model().elementCount), total / reps, best, reps);
    // Where the time goes: each load layer on its own.
    static const struct {
        const char* name;
        void (*draw)();
    } layers[] = {{"constraints", DrawConstraints},  {"springs", DrawSprings},
                  {"nodal loads", DrawNodalLoads},   {"moments", DrawMoments},
                  {"displacements", DrawPrescribedDisplacements},
                  {"temperatures", DrawTemperatures}, {"trapezoids", DrawTrapezoidalLoads},
                  {"uniform loads", DrawUniformLoads}, {"acceleration", DrawAcceleration}};
    for (const auto& l : layers) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int r = 0; r < reps; ++r) l.draw();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        std::printf("  %-14s %.3f ms\n", l.name, ms / reps);
    }
    LeaveGraphicsScreen();
    return 0;
}
