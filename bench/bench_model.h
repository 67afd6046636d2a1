#pragma once
// The benchmarks' model: a 10 x 6 x 10 grid of 600 nodes with 600 elements
// joining neighbours along x and z, with boundary blocks and, when asked,
// result blocks; loads on all of it.
#include <cmath>

#include "model/load_file.h"
#include "model/records.h"

inline void BuildBenchModel(bool results) {
    ModelData& m = Model();
    int n = 0;
    for (int k = 0; k < 10; ++k)
        for (int j = 0; j < 6; ++j)
            for (int i = 0; i < 10; ++i)
                m.nodes[++n] = CreateNode({i * 3.0, j * 4.0, k * 2.5}, {.loads = true, .results = results});
    m.nodeCount = int16_t(n);
    int e = 0;
    for (int a = 1; a <= n && e < MaxElements; ++a) {
        const int i = (a - 1) % 10;
        if (i < 9) {
            ++e;
            m.elements[e] = CreateElement(a, a + 1, e % 2, 1, 2, 15.0, {.loads = true, .results = results});
        }
        if (e < MaxElements && a + 60 <= n) {
            ++e;
            m.elements[e] = CreateElement(a, a + 60, e % 2, 3, 4, 0.0, {.loads = true, .results = results});
        }
    }
    m.elementCount = int16_t(e);
    m.modelComplete = true;
    if (!results) return;
    // Displacements, stresses and end loads that vary over the model.
    for (int k = 1; k <= n; ++k)
        for (int d = 1; d <= 6; ++d) m.nodes[k]->result->displacement[d] = 0.01 * std::sin(k * 0.3 + d);
    for (int el = 1; el <= e; ++el)
        for (int c = 0; c < 12; ++c) {
            m.elements[el]->result->stress[c] = std::sin(el * 0.37 + c) * 100.0;
            m.elements[el]->result->load[c] = std::cos(el * 0.21 + c) * 50.0;
        }
}

// Every node constrained, sprung and loaded, every element with a temperature
// change, a trapezoidal and a uniform load, and an acceleration; with `full`
// also moments and prescribed displacements, every component of every kind.
inline void LoadEverything(bool full) {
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

