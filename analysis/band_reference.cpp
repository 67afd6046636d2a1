/*
 * Copies an assembled system into one long vector, diagonal after diagonal, and solves that copy
 * by plain elimination and back substitution. ToReference has to run first: SolveReference
 * overwrites K and F of the copy and writes X beside them, while the BandSystem stays as it was.
 */
#include "analysis/band_reference.h"

ReferenceBand ToReference(const BandSystem& s) {
    ReferenceBand b;
    b.neq = s.Neq();
    b.bw = s.Bw();
    b.offs.assign(size_t(b.bw) + 1, 0);
    // A band wider than the matrix keeps only the diagonals that exist.
    auto length = [&b](int m) { return m <= b.neq ? int64_t(b.neq - m + 1) : 0; };
    // With neq 4 and bw 3 the diagonals hold 4, 3 and 2 values, so offs[1..3] becomes 0, 4, 7 and
    // B becomes 9.
    for (int m = 2; m <= b.bw; ++m) b.offs[m] = b.offs[m - 1] + length(m - 1);
    b.B = b.offs[b.bw] + length(b.bw);
    b.w.assign(size_t(b.B + 2 * b.neq) + 1, 0.0);
    for (int r = 1; r <= b.neq; ++r) {
        for (int c = r; c <= b.neq && c < r + b.bw; ++c) b.K(r, c) = s.K(r, c);
        b.F(r) = s.F(r);
    }
    return b;
}

SolveResult SolveReference(ReferenceBand& b) {
    const int neq = b.neq, bw = b.bw;
    for (int i = 1; i <= neq - 1; ++i) {
        int jmax = i + bw - 1 < neq ? i + bw - 1 : neq;
        for (int j = i + 1; j <= jmax; ++j) {
            if (b.K(i, i) == 0) return {SolveResult::Unstable, i};
            double f = b.K(i, j) / b.K(i, i);
            for (int k = 1; k <= bw - (j - i); ++k)
                if (j + k - 1 <= neq) b.K(j, j + k - 1) -= f * b.K(i, j + k - 1);
            b.F(j) -= f * b.F(i);
        }
    }
    // The loop above stops at row neq - 1, so the last pivot is tested here before it divides.
    if (b.K(neq, neq) == 0) return {SolveResult::Unstable, neq};
    b.X(neq) = b.F(neq) / b.K(neq, neq);
    for (int r = neq - 1; r >= 1; --r) {
        int kmax = r + bw - 1 > neq ? neq - r + 1 : bw;
        double s = 0;
        for (int k = 2; k <= kmax; ++k) s += b.K(r, r + k - 1) * b.X(r + k - 1);
        if (b.K(r, r) == 0) return {SolveResult::Unstable, r};
        b.X(r) = (b.F(r) - s) / b.K(r, r);
    }
    return {};
}
