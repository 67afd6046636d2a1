/*
 * Solves the system in place on 1-based f and x: the reduction overwrites the band and f, so both
 * must be refilled before another solve, and without pivoting each diagonal must stay nonzero.
 */
#include "bench/plain/plain_band.h"

void PlainSolve(double* a, size_t stride, double* f, double* x, int neq, int bw) {
    auto K = [a, stride](int r, int c) -> double& { return a[size_t(r - 1) * stride + size_t(c - r)]; };
    for (int i = 1; i <= neq - 1; ++i) {
        const int jmax = i + bw - 1 < neq ? i + bw - 1 : neq;
        for (int j = i + 1; j <= jmax; ++j) {
            const double fij = K(i, j) / K(i, i);
            // Stops at row i's band end or the last equation: bw 4, i 1, j 3 updates columns 3 and
            // 4.
            const int kmax = bw - (j - i) < neq - j + 1 ? bw - (j - i) : neq - j + 1;
            double* rj = &K(j, j);
            const double* ri = &K(i, j);
            for (int k = 0; k < kmax; ++k) rj[k] -= fij * ri[k];
            f[j] -= fij * f[i];
        }
    }
    x[neq] = f[neq] / K(neq, neq);
    for (int r = neq - 1; r >= 1; --r) {
        const int kmax = r + bw - 1 > neq ? neq - r + 1 : bw;
        double s = 0;
        for (int k = 2; k <= kmax; ++k) s += K(r, r + k - 1) * x[r + k - 1];
        x[r] = (f[r] - s) / K(r, r);
    }
}
