#pragma once
// The plot benchmarks' model: a gently curved 24 x 25 grid of 600 nodes whose
// 600 elements run along the rows, with one column and one diagonal tying the
// rows together; beams and trusses alternate. With results, every node moves
// and every element carries stresses and end loads that vary across the model,
// so every band of a diagram is used.
#include <cmath>

#include "bench/bench_screen.h"
#include "graphics/model_draw.h"
#include "graphics/view.h"
#include "model/records.h"

inline void BuildResultGrid(bool withResults) {
    constexpr int Columns = 24, Rows = 25;
    ModelData& m = Model();
    auto node = [](int i, int j) { return j * Columns + i + 1; };
    for (int j = 0; j < Rows; ++j)
        for (int i = 0; i < Columns; ++i) {
            const int n = node(i, j);
            m.nodes[n] = CreateNode({i * 2.0, j * 1.5, 0.3 * std::sin(i * 0.5)}, {.results = withResults});
            if (!withResults) continue;
            auto& d = m.nodes[n]->result->displacement;
            d[1] = 0.01 * j * std::sin(i * 0.6);
            d[2] = -0.02 * i;
            d[3] = 0.005 * (i + j);
        }
    m.nodeCount = int16_t(Columns * Rows);
    int e = 0;
    auto join = [&](int a, int b) {
        ++e;
        m.elements[e] = CreateElement(a, b, e % 2, 1, 1, 0.0, {.results = withResults});
    };
    for (int j = 0; j < Rows; ++j)
        for (int i = 0; i + 1 < Columns; ++i) join(node(i, j), node(i + 1, j));
    for (int j = 0; j + 1 < Rows; ++j) join(node(0, j), node(0, j + 1));
    join(node(0, 0), node(Columns - 1, Rows - 1));
    m.elementCount = int16_t(e);
    m.modelComplete = true;
    if (!withResults) return;
    for (int el = 1; el <= e; ++el)
        for (int k = 0; k < 12; ++k) {
            m.elements[el]->result->stress[k] = std::sin(el * 0.37 + k) * 100.0;
            m.elements[el]->result->load[k] = std::cos(el * 0.21 + k) * 50.0;
        }
}

// The benchmark screen with the result grid in an isometric view fitted into
// the view window, layers cleared.
inline bool OpenResultGridScreen(const char* title) {
    BuildResultGrid(true);
    if (!OpenBenchScreen(title, "600 nodes, 600 elements")) return false;
    SetOrientation(View(), -45, -35.264, 0);
    FitView();
    ClearLayers();
    return true;
}
