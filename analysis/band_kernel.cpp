// Forward reduction of one block of pivot rows. Each entry K(j, c) still receives its
// updates K(j, c) -= f(i, j) * K(i, c) one by one in ascending i, each a multiply
// followed by a subtraction, exactly as the unblocked loops do; only the order in
// which different entries are visited changes, so the result is bit for bit the same.
// The file is built without floating-point contraction and cloned per instruction
// set, so the binary stays portable while using the widest vectors available.
#include <algorithm>
#include <cstring>

#include "analysis/band_solver.h"

// A thread sanitizer build cannot run the clones' resolver, which runs before the
// sanitizer has started: there the kernel is built once, for the default target.
#ifdef __SANITIZE_THREAD__
#define TAVRO_CLONES
#else
#define TAVRO_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#endif

// Helpers are always inlined into the cloned kernel; their vector ABI never shows.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {
typedef double V4 __attribute__((vector_size(32)));

constexpr int Chunk = 16;  // columns held in registers while a block's pivots sweep over them

// Vector loads and stores are macros, not functions: a function taking or returning a
// 32-byte vector has an ABI that depends on the instruction set, which some compilers
// refuse for the default clone.
#define TAVRO_LOAD4(v, p) std::memcpy(&(v), (p), sizeof(V4))
#define TAVRO_STORE4(p, v) std::memcpy((p), &(v), sizeof(V4))

// dst[t] -= f * src[t] for t < n.
__attribute__((always_inline)) inline void SubScaled(double* __restrict dst, const double* __restrict src,
                                                     double f, int n) {
    int t = 0;
    V4 fv = {f, f, f, f};
    for (; t + 4 <= n; t += 4) {
        V4 d, x;
        TAVRO_LOAD4(d, dst + t);
        TAVRO_LOAD4(x, src + t);
        d = d - fv * x;
        TAVRO_STORE4(dst + t, d);
    }
    for (; t < n; ++t) dst[t] -= f * src[t];
}

// Pivot rows i0..i1 of a block, in order: the updates inside the block applied, the
// multipliers of rows up to lastRow kept in coef (pivot i at coef + (i - i0) * bw).
// afterRow(i) runs after each pivot row; false stops the block there.
template <class AfterRow>
__attribute__((always_inline)) inline SolveResult ReducePanelRows(BandSystem& s, double* coef, int i0, int i1,
                                                                  int lastRow, AfterRow afterRow) {
    const int neq = s.Neq(), bw = s.Bw();
    for (int i = i0; i <= i1; ++i) {
        const double* ri = s.Row(i);
        double piv = ri[0];
        if (piv == 0) return {SolveResult::Unstable, i};
        int jmax = std::min({i + bw - 1, neq, lastRow});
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
        if (!afterRow(i)) return {SolveResult::Abandoned, i};
    }
    return {};
}

// Rows j .. j + R - 1 below the block: all of the block's updates, entry by entry in
// pivot order (multiplier(i, j) is f(i, j) = K(i, j) / K(i, i)). The columns left of
// j + R - 1 alone, then all R rows chunk by chunk (W columns) over the same columns,
// which the same pivots reach, so each pivot value loaded serves R rows.
template <int R, int W, class Multiplier>
__attribute__((always_inline)) inline void UpdateRowsTogether(BandSystem& s, int i0, int i1, int j,
                                                              Multiplier multiplier) {
    const int neq = s.Neq(), bw = s.Bw();
    const int cmax = std::min(i1 + bw - 1, neq);
    double f[R][BandSystem::PivotBlock];
    double* rows[R];
    for (int q = 0; q < R; ++q) {
        rows[q] = s.Row(j + q);
        const int first = std::max(i0, j + q - bw + 1);
        double Fq = s.F(j + q);
        for (int i = first; i <= i1; ++i) {
            f[q][i - i0] = multiplier(i, j + q);
            Fq -= f[q][i - i0] * s.F(i);
        }
        s.F(j + q) = Fq;
        for (int c = j + q; c < j + R - 1 && c <= cmax; ++c)
            for (int i = std::max(first, c - bw + 1); i <= i1; ++i)
                rows[q][c - j - q] -= f[q][i - i0] * s.Row(i)[c - i];
    }
    for (int cs = j + R - 1; cs <= cmax; cs += W) {
        const int ce = std::min(cs + W - 1, cmax);
        const int ilo = std::max(i0, cs - bw + 1);
        if (ilo > i1) break;
        double* d[R];
        for (int q = 0; q < R; ++q) d[q] = rows[q] + (cs - j - q);
        const int ifull = std::max(ilo, ce - bw + 1);
        for (int i = ilo; i < ifull && i <= i1; ++i)
            for (int q = 0; q < R; ++q) SubScaled(d[q], s.Row(i) + (cs - i), f[q][i - i0], i + bw - cs);
        if (ifull > i1) continue;
        if (ce - cs + 1 < W) {
            for (int i = ifull; i <= i1; ++i)
                for (int q = 0; q < R; ++q) SubScaled(d[q], s.Row(i) + (cs - i), f[q][i - i0], ce - cs + 1);
            continue;
        }
        V4 a[R][W / 4];
#pragma GCC unroll 16
        for (int q = 0; q < R; ++q)
#pragma GCC unroll 16
            for (int v = 0; v < W / 4; ++v) TAVRO_LOAD4(a[q][v], d[q] + 4 * v);
        for (int i = ifull; i <= i1; ++i) {
            const double* src = s.Row(i) + (cs - i);
            V4 x[W / 4];
#pragma GCC unroll 16
            for (int v = 0; v < W / 4; ++v) TAVRO_LOAD4(x[v], src + 4 * v);
#pragma GCC unroll 16
            for (int q = 0; q < R; ++q) {
                const double g = f[q][i - i0];
                V4 gv = {g, g, g, g};
#pragma GCC unroll 16
                for (int v = 0; v < W / 4; ++v) a[q][v] = a[q][v] - gv * x[v];
            }
        }
#pragma GCC unroll 16
        for (int q = 0; q < R; ++q)
#pragma GCC unroll 16
            for (int v = 0; v < W / 4; ++v) TAVRO_STORE4(d[q] + 4 * v, a[q][v]);
    }
}

// Rows j0..j1 below the block, as UpdateRowsTogether: four rows of twelve columns keep
// the sixteen vector registers busy; a pair left over takes sixteen columns, a last
// row alone Chunk columns.
template <class Multiplier>
__attribute__((always_inline)) inline void UpdateRows(BandSystem& s, int i0, int i1, int j0, int j1,
                                                      Multiplier multiplier) {
    int j = j0;
    for (; j + 3 <= j1; j += 4) UpdateRowsTogether<4, 12>(s, i0, i1, j, multiplier);
    for (; j + 1 <= j1; j += 2) UpdateRowsTogether<2, 16>(s, i0, i1, j, multiplier);
    if (j <= j1) UpdateRowsTogether<1, Chunk>(s, i0, i1, j, multiplier);
}

TAVRO_CLONES
SolveResult ReduceBlockCloned(BandSystem& s, int i0, int i1, const RowHook& afterRow) {
    double* coef = s.Coefficients();
    const int bw = s.Bw(), jhi = std::min(i1 + bw - 1, s.Neq());
    SolveResult r = ReducePanelRows(s, coef, i0, i1, jhi, [&afterRow](int) { return !afterRow || afterRow(); });
    if (r.status != SolveResult::Solved) return r;
    auto multiplier = [coef, i0, bw](int i, int j) { return coef[size_t(i - i0) * bw + (j - i)]; };
    UpdateRows(s, i0, i1, i1 + 1, jhi, multiplier);
    return {};
}

TAVRO_CLONES
SolveResult ReducePanelCloned(BandSystem& s, double* coef, int i0, int i1) {
    return ReducePanelRows(s, coef, i0, i1, i1, [](int) { return true; });
}

// The same division as the panel's, so the multiplier has the same bits.
TAVRO_CLONES
void UpdateRowsBelowCloned(BandSystem& s, int i0, int i1, int j0, int j1) {
    auto multiplier = [&s](int i, int j) { return s.Row(i)[j - i] / s.Row(i)[0]; };
    UpdateRows(s, i0, i1, j0, j1, multiplier);
}
}  // namespace

// The clones stay local to this file: some compilers want every declaration of a
// cloned function to carry the attribute, so the header declares this plain entry.
SolveResult ReduceBlock(BandSystem& s, int i0, int i1, const RowHook& afterRow) {
    return ReduceBlockCloned(s, i0, i1, afterRow);
}
SolveResult ReducePanel(BandSystem& s, double* coef, int i0, int i1) { return ReducePanelCloned(s, coef, i0, i1); }
void UpdateRowsBelowPanel(BandSystem& s, int i0, int i1, int j0, int j1) { UpdateRowsBelowCloned(s, i0, i1, j0, j1); }
