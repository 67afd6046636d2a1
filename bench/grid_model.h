#pragma once
// The benchmarks' model: a 10 x 6 x 10 grid of 600 nodes whose 600 elements join
// neighbours along x and z, beams and trusses alternating. With results, every
// node moves and every element carries stresses and end loads that vary
// across the model, so every band of a diagram is used.
#include <cmath>

#include "model/records.h"

inline void BuildGridModel(bool withResults = false) {
    ModelData& m = Model();
    int n = 0;
    for (int k = 0; k < 10; ++k)
        for (int j = 0; j < 6; ++j)
            for (int i = 0; i < 10; ++i) {
                m.nodes[++n] = CreateNode(i * 3.0, j * 4.0, k * 2.5, false, withResults);
                if (!withResults) continue;
                auto& d = m.nodes[n]->result->displacement;
                d[1] = 0.01 * j * std::sin(k * 0.6);
                d[2] = -0.02 * i;
                d[3] = 0.005 * k;
            }
    m.nodeCount = int16_t(n);
    int e = 0;
    for (int a = 1; a <= n && e < MaxElements; ++a) {
        const int i = (a - 1) % 10;
        if (i < 9) {
            ++e;
            m.elements[e] = CreateElement(a, a + 1, e % 2, 1, 2, 15.0, false, withResults);
        }
        if (e < MaxElements && a + 60 <= n) {
            ++e;
            m.elements[e] = CreateElement(a, a + 60, e % 2, 3, 4, 0.0, false, withResults);
        }
    }
    m.elementCount = int16_t(e);
    m.modelComplete = true;
    if (!withResults) return;
    for (int el = 1; el <= e; ++el)
        for (int k = 0; k < 12; ++k) {
            m.elements[el]->result->stress[k] = std::sin(el * 0.37 + k) * 100.0;
            m.elements[el]->result->load[k] = std::cos(el * 0.21 + k) * 50.0;
        }
}
