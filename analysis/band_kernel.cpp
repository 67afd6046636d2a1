// Forward reduction of one block of pivot rows. Each entry K(j, c) still receives its
// updates K(j, c) -= f(i, j) * K(i, c) one by one in ascending i, each a multiply
// followed by a subtraction, exactly as the unblocked loops do; only the order in
// which different entries are visited changes, so the result is bit for bit the same.
// The file is built without floating-point contraction and cloned per instruction
// set, so the binary stays portable while using the widest vectors available.
#include <algorithm>
#include <cstring>

#include "analysis/band_solver.h"

// Helpers are always inlined into the cloned kernel; their vector ABI never shows.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {
typedef double V4 __attribute__((vector_size(32)));

constexpr int Chunk = 16;  // columns held in registers while a block's pivots sweep over them

__attribute__((always_inline)) inline V4 Load(const double* p) {
    V4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
__attribute__((always_inline)) inline void Store(double* p, V4 v) { std::memcpy(p, &v, sizeof v); }

// dst[t] -= f * src[t] for t < n.
__attribute__((always_inline)) inline void SubScaled(double* __restrict dst, const double* __restrict src,
                                                     double f, int n) {
    int t = 0;
    V4 fv = {f, f, f, f};
    for (; t + 4 <= n; t += 4) Store(dst + t, Load(dst + t) - fv * Load(src + t));
    for (; t < n; ++t) dst[t] -= f * src[t];
}
}  // namespace

__attribute__((target_clones("avx512f", "avx2", "default")))
SolveResult ReduceBlock(BandSystem& s, int i0, int i1, const RowHook& afterRow) {
    const int neq = s.Neq(), bw = s.Bw();
    double* coef = s.Coefficients();
    // Pivot rows of the block, in order: multipliers kept, updates inside the block applied.
    for (int i = i0; i <= i1; ++i) {
        const double* ri = s.Row(i);
        double piv = ri[0];
        if (piv == 0) return {SolveResult::Unstable, i};
        int jmax = std::min(i + bw - 1, neq);
        double* fi = coef + size_t(i - i0) * bw;
        double Fi = s.F(i);
        for (int j = i + 1; j <= jmax; ++j) {
            double f = ri[j - i] / piv;
            fi[j - i] = f;
            if (j <= i1) {
                SubScaled(s.Row(j), ri + (j - i), f, std::min(bw - (j - i), neq - j + 1));
                s.F(j) -= f * Fi;
            }
        }
        if (afterRow && !afterRow()) return {SolveResult::Abandoned, i};
    }
    // Rows below the block: all of the block's updates, entry by entry in pivot order.
    const int jhi = std::min(i1 + bw - 1, neq);
    const int cmax = jhi;  // the last column any pivot of the block reaches
    double fj[BandSystem::PivotBlock];
    for (int j = i1 + 1; j <= jhi; ++j) {
        double* rj = s.Row(j);
        const int iFirst = std::max(i0, j - bw + 1);
        double Fj = s.F(j);
        for (int i = iFirst; i <= i1; ++i) {
            fj[i - i0] = coef[size_t(i - i0) * bw + (j - i)];
            Fj -= fj[i - i0] * s.F(i);
        }
        s.F(j) = Fj;
        for (int cs = j; cs <= cmax; cs += Chunk) {
            const int ce = std::min(cs + Chunk - 1, cmax);
            const int ilo = std::max(iFirst, cs - bw + 1);
            if (ilo > i1) break;
            double* dst = rj + (cs - j);
            // Pivots whose band ends inside this chunk reach only its first columns.
            const int ifull = std::max(ilo, ce - bw + 1);
            for (int i = ilo; i < ifull && i <= i1; ++i)
                SubScaled(dst, s.Row(i) + (cs - i), fj[i - i0], i + bw - cs);
            if (ifull > i1) continue;
            if (ce - cs + 1 < Chunk) {
                for (int i = ifull; i <= i1; ++i) SubScaled(dst, s.Row(i) + (cs - i), fj[i - i0], ce - cs + 1);
                continue;
            }
            V4 a0 = Load(dst), a1 = Load(dst + 4), a2 = Load(dst + 8), a3 = Load(dst + 12);
            for (int i = ifull; i <= i1; ++i) {
                const double* src = s.Row(i) + (cs - i);
                double f = fj[i - i0];
                V4 fv = {f, f, f, f};
                a0 = a0 - fv * Load(src);
                a1 = a1 - fv * Load(src + 4);
                a2 = a2 - fv * Load(src + 8);
                a3 = a3 - fv * Load(src + 12);
            }
            Store(dst, a0), Store(dst + 4, a1), Store(dst + 8, a2), Store(dst + 12, a3);
        }
    }
    return {};
}
