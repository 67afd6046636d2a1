#pragma once
// Small models built in memory and analysed with the same steps as the batch run.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/assembly.h"

namespace testing_analysis {

inline const Material Steel{2.9E7, 0.29, 6.5E-6, 0.28299};
inline const Geometry Rect2x4{8.0, 7.324, 2.667, 10.667, 2.0, 1.0, 2.0};

struct Built {
    AnalysisModel m;
    BandSystem s;
    SolveResult result;
};

// Nodes, elements (material and geometry 1 unless set), then the load steps.
inline void Analyse(Built& b, const std::vector<Vec3>& nodes, const std::vector<RunElement>& elements,
                    const std::function<void(Built&)>& temperatures,
                    const std::function<void(Built&)>& loads) {
    int lnd = 0;
    for (const RunElement& e : elements) lnd = std::max(lnd, std::abs(e.nodeI - e.nodeJ));
    SizeModel(b.m, int(nodes.size()), int(elements.size()), lnd);
    for (size_t n = 0; n < nodes.size(); ++n) b.m.coords[n + 1] = nodes[n];
    for (size_t e = 0; e < elements.size(); ++e) b.m.elements[e + 1] = elements[e];
    if (b.m.materials[1].young == 0) b.m.materials[1] = Steel;
    if (b.m.geometries[1].area == 0) b.m.geometries[1] = Rect2x4;
    EXPECT_TRUE(b.s.Allocate(6 * b.m.nodeCount, 6 * (lnd + 1)).Ok());
    if (temperatures) temperatures(b);
    for (int e = 1; e <= b.m.elementCount; ++e) AssembleElement(b.s, b.m, e);
    if (loads) loads(b);
    b.result = Solve(b.s);
}

// A random symmetric band with a dominant diagonal, some exact zeros, negative zeros
// and rows shorter than the band at the end of the matrix.
inline void FillRandom(BandSystem& s, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-1, 1);
    for (int r = 1; r <= s.Neq(); ++r) {
        for (int c = r; c <= s.Neq() && c < r + s.Bw(); ++c) {
            int pick = rng() % 10;
            s.K(r, c) = pick == 0 ? 0.0 : pick == 1 ? -0.0 : u(rng);
        }
        s.K(r, r) = s.Bw() * 2.0 + u(rng);
        s.F(r) = rng() % 7 == 0 ? 0.0 : u(rng) * 1E3;
    }
}

inline RunElement Beam(int i, int j, double angle = 0) { return {i, j, 1, 1, 1, angle}; }
inline RunElement Truss(int i, int j) { return {i, j, 0, 1, 1, 0}; }

}  // namespace testing_analysis
