#pragma once
// The textbook form of the band solution: the band stored by diagonals in one vector
// indexed from 1, fetched and stored one value at a time. Slow and obviously right;
// the fast solver must agree with it to the last bit.
#include <cstdint>
#include <vector>

#include "analysis/band_solver.h"

struct ReferenceBand {
    int neq = 0, bw = 0;
    std::vector<int64_t> offs;  // offs[m], m = 1 .. bw
    std::vector<double> w;      // band 1 .. B, then X, then F
    int64_t B = 0;
    double& K(int r, int c) { return w[size_t(offs[c - r + 1] + r)]; }
    double& X(int r) { return w[size_t(B + r)]; }
    double& F(int r) { return w[size_t(B + neq + r)]; }
};

// A copy of an assembled system in the diagonal layout.
ReferenceBand ToReference(const BandSystem& s);
SolveResult SolveReference(ReferenceBand& b);
