// Full redraw of a 600-node, 600-element model with every model layer on.
// Usage: bench_redraw [repetitions]   (prints the mean and the best time)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_screen.h"
#include "graphics/model_draw.h"
#include "graphics/view.h"
#include "model/records.h"

namespace {

// A 10 x 6 x 10 grid of nodes; elements join neighbours along x and z.
void BuildModel() {
    ModelData& m = Model();
    int n = 0;
    for (int k = 0; k < 10; ++k)
        for (int j = 0; j < 6; ++j)
            for (int i = 0; i < 10; ++i)
                m.nodes[++n] = CreateNode(i * 3.0, j * 4.0, k * 2.5, false, false);
    m.nodeCount = int16_t(n);
    int e = 0;
    for (int a = 1; a <= n && e < MaxElements; ++a) {
        const int i = (a - 1) % 10;
        if (i < 9) {
            ++e;
            m.elements[e] = CreateElement(a, a + 1, e % 2, 1, 2, 15.0, false, false);
        }
        if (e < MaxElements && a + 60 <= n) {
            ++e;
            m.elements[e] = CreateElement(a, a + 60, e % 2, 3, 4, 0.0, false, false);
        }
    }
    m.elementCount = int16_t(e);
    m.modelComplete = true;
}

}  // namespace

int main(int argc, char** argv) {
    const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    BuildModel();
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
    LeaveGraphicsScreen();
    return 0;
}
