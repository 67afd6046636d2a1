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

#include "bench/bench_screen.h"
#include "graphics/load_symbols.h"
#include "graphics/model_draw.h"
#include "graphics/view.h"
#include "model/load_file.h"
#include "model/records.h"

namespace {

// A 10 x 6 x 10 grid of nodes; elements join neighbours along x and z.
void BuildModel() {
    ModelData& m = Model();
    int n = 0;
    for (int k = 0; k < 10; ++k)
        for (int j = 0; j < 6; ++j)
            for (int i = 0; i < 10; ++i)
                m.nodes[++n] = CreateNode(i * 3.0, j * 4.0, k * 2.5, true, false);
    m.nodeCount = int16_t(n);
    int e = 0;
    for (int a = 1; a <= n && e < MaxElements; ++a) {
        const int i = (a - 1) % 10;
        if (i < 9) {
            ++e;
            m.elements[e] = CreateElement(a, a + 1, e % 2, 1, 2, 15.0, true, false);
        }
        if (e < MaxElements && a + 60 <= n) {
            ++e;
            m.elements[e] = CreateElement(a, a + 60, e % 2, 3, 4, 0.0, true, false);
        }
    }
    m.elementCount = int16_t(e);
    m.modelComplete = true;
}

// Every node constrained, sprung and loaded, every element with a temperature
// change, a trapezoidal and a uniform load, and an acceleration; with `full`
// also moments and prescribed displacements, every component of every kind.
void LoadEverything(bool full) {
    ModelData& m = Model();
    for (int n = 1; n <= m.nodeCount; ++n) {
        NodeBoundary& b = *m.nodes[n]->boundary;
        const double s = n % 2 ? 1.0 : -1.0;
        for (int d = 1; d <= 6; ++d) b.constrained[d] = n % 2 || d <= 3;  // 123456 and 123
        b.spring[1 + n % 6] = 100.0;
        b.load[1 + n % 3] = s * 10;
        if (!full) continue;
        for (int d = 1; d <= 6; ++d) {
            b.spring[d] = d * 100.0;
            b.load[d] = s * d;
            b.displacement[d] = -s * 0.01 * d;
        }
    }
    for (int e = 1; e <= m.elementCount; ++e) {
        ElementLoads& l = *m.elements[e]->loads;
        const double s = e % 2 ? 1.0 : -1.0;
        l = full ? ElementLoads{s * 30, -2.0, -4.0, s * 1.0, s * 3.0, 0.5, -1.5, s * 2.0}
                 : ElementLoads{s * 30, -2.0, -4.0, 0, 0, 0, s * 1.5, 0};
    }
    m.loadCase.accelerationY = -386.4;
    CountLoadCase();
}

}  // namespace

int main(int argc, char** argv) {
    const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    BuildModel();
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
        void (*draw)(bool);
    } layers[] = {{"constraints", DrawConstraints},  {"springs", DrawSprings},
                  {"nodal loads", DrawNodalLoads},   {"moments", DrawMoments},
                  {"displacements", DrawPrescribedDisplacements},
                  {"temperatures", DrawTemperatures}, {"trapezoids", DrawTrapezoidalLoads},
                  {"uniform loads", DrawUniformLoads}, {"acceleration", DrawAcceleration}};
    for (const auto& l : layers) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int r = 0; r < reps; ++r) l.draw(true);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        std::printf("  %-14s %.3f ms\n", l.name, ms / reps);
    }
    LeaveGraphicsScreen();
    return 0;
}
