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

// Row j below the block: all of the block's updates, entry by entry in pivot order.
// multiplier(i) is f(i, j) = K(i, j) / K(i, i).
template <class Multiplier>
__attribute__((always_inline)) inline void UpdateRowBelow(BandSystem& s, int i0, int i1, int j, Multiplier multiplier) {
    const int neq = s.Neq(), bw = s.Bw();
    const int cmax = std::min(i1 + bw - 1, neq);  // the last column any pivot of the block reaches
    double fj[BandSystem::PivotBlock];
    double* rj = s.Row(j);
    const int iFirst = std::max(i0, j - bw + 1);
    double Fj = s.F(j);
    for (int i = iFirst; i <= i1; ++i) {
        fj[i - i0] = multiplier(i);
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
        V4 a0, a1, a2, a3;
        TAVRO_LOAD4(a0, dst), TAVRO_LOAD4(a1, dst + 4), TAVRO_LOAD4(a2, dst + 8), TAVRO_LOAD4(a3, dst + 12);
        for (int i = ifull; i <= i1; ++i) {
            const double* src = s.Row(i) + (cs - i);
            double f = fj[i - i0];
            V4 fv = {f, f, f, f};
            V4 x0, x1, x2, x3;
            TAVRO_LOAD4(x0, src), TAVRO_LOAD4(x1, src + 4), TAVRO_LOAD4(x2, src + 8), TAVRO_LOAD4(x3, src + 12);
            a0 = a0 - fv * x0;
            a1 = a1 - fv * x1;
            a2 = a2 - fv * x2;
            a3 = a3 - fv * x3;
        }
        TAVRO_STORE4(dst, a0), TAVRO_STORE4(dst + 4, a1), TAVRO_STORE4(dst + 8, a2), TAVRO_STORE4(dst + 12, a3);
    }
}

// Rows j and j + 1 below the block, as UpdateRowBelow for each: the diagonal of row j
// alone, then both rows chunk by chunk over the same columns, which the same pivots
// reach, so each pivot value loaded serves two rows. multiplier(i, j) is f(i, j).
template <class Multiplier>
__attribute__((always_inline)) inline void UpdateTwoRowsBelow(BandSystem& s, int i0, int i1, int j,
                                                              Multiplier multiplier) {
    const int neq = s.Neq(), bw = s.Bw();
    const int cmax = std::min(i1 + bw - 1, neq);
    double fa[BandSystem::PivotBlock], fb[BandSystem::PivotBlock];
    double* ra = s.Row(j);
    double* rb = s.Row(j + 1);
    const int firstA = std::max(i0, j - bw + 1), firstB = std::max(i0, j + 2 - bw);
    double Fa = s.F(j), Fb = s.F(j + 1);
    for (int i = firstA; i <= i1; ++i) {
        fa[i - i0] = multiplier(i, j);
        Fa -= fa[i - i0] * s.F(i);
    }
    for (int i = firstB; i <= i1; ++i) {
        fb[i - i0] = multiplier(i, j + 1);
        Fb -= fb[i - i0] * s.F(i);
    }
    s.F(j) = Fa;
    s.F(j + 1) = Fb;
    for (int i = firstA; i <= i1; ++i) ra[0] -= fa[i - i0] * s.Row(i)[j - i];
    // From column j + 1 on, a pivot reaching a column reaches it in both rows.
    for (int cs = j + 1; cs <= cmax; cs += Chunk) {
        const int ce = std::min(cs + Chunk - 1, cmax);
        const int ilo = std::max(i0, cs - bw + 1);
        if (ilo > i1) break;
        double* da = ra + (cs - j);
        double* db = rb + (cs - j - 1);
        const int ifull = std::max(ilo, ce - bw + 1);
        for (int i = ilo; i < ifull && i <= i1; ++i) {
            SubScaled(da, s.Row(i) + (cs - i), fa[i - i0], i + bw - cs);
            SubScaled(db, s.Row(i) + (cs - i), fb[i - i0], i + bw - cs);
        }
        if (ifull > i1) continue;
        if (ce - cs + 1 < Chunk) {
            for (int i = ifull; i <= i1; ++i) {
                SubScaled(da, s.Row(i) + (cs - i), fa[i - i0], ce - cs + 1);
                SubScaled(db, s.Row(i) + (cs - i), fb[i - i0], ce - cs + 1);
            }
            continue;
        }
        V4 a0, a1, a2, a3, b0, b1, b2, b3;
        TAVRO_LOAD4(a0, da), TAVRO_LOAD4(a1, da + 4), TAVRO_LOAD4(a2, da + 8), TAVRO_LOAD4(a3, da + 12);
        TAVRO_LOAD4(b0, db), TAVRO_LOAD4(b1, db + 4), TAVRO_LOAD4(b2, db + 8), TAVRO_LOAD4(b3, db + 12);
        for (int i = ifull; i <= i1; ++i) {
            const double* src = s.Row(i) + (cs - i);
            const double f = fa[i - i0], g = fb[i - i0];
            V4 fv = {f, f, f, f}, gv = {g, g, g, g};
            V4 x0, x1, x2, x3;
            TAVRO_LOAD4(x0, src), TAVRO_LOAD4(x1, src + 4), TAVRO_LOAD4(x2, src + 8), TAVRO_LOAD4(x3, src + 12);
            a0 = a0 - fv * x0;
            a1 = a1 - fv * x1;
            a2 = a2 - fv * x2;
            a3 = a3 - fv * x3;
            b0 = b0 - gv * x0;
            b1 = b1 - gv * x1;
            b2 = b2 - gv * x2;
            b3 = b3 - gv * x3;
        }
        TAVRO_STORE4(da, a0), TAVRO_STORE4(da + 4, a1), TAVRO_STORE4(da + 8, a2), TAVRO_STORE4(da + 12, a3);
        TAVRO_STORE4(db, b0), TAVRO_STORE4(db + 4, b1), TAVRO_STORE4(db + 8, b2), TAVRO_STORE4(db + 12, b3);
    }
}

TAVRO_CLONES
SolveResult ReduceBlockCloned(BandSystem& s, int i0, int i1, const RowHook& afterRow) {
    double* coef = s.Coefficients();
    const int bw = s.Bw(), jhi = std::min(i1 + bw - 1, s.Neq());
    SolveResult r = ReducePanelRows(s, coef, i0, i1, jhi, [&afterRow](int) { return !afterRow || afterRow(); });
    if (r.status != SolveResult::Solved) return r;
    auto multiplier = [coef, i0, bw](int i, int j) { return coef[size_t(i - i0) * bw + (j - i)]; };
    int j = i1 + 1;
    for (; j + 1 <= jhi; j += 2) UpdateTwoRowsBelow(s, i0, i1, j, multiplier);
    if (j <= jhi) UpdateRowBelow(s, i0, i1, j, [&](int i) { return multiplier(i, j); });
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
    int j = j0;
    for (; j + 1 <= j1; j += 2) UpdateTwoRowsBelow(s, i0, i1, j, multiplier);
    if (j <= j1) UpdateRowBelow(s, i0, i1, j, [&](int i) { return multiplier(i, j); });
}
}  // namespace

// The clones stay local to this file: some compilers want every declaration of a
// cloned function to carry the attribute, so the header declares this plain entry.
SolveResult ReduceBlock(BandSystem& s, int i0, int i1, const RowHook& afterRow) {
    return ReduceBlockCloned(s, i0, i1, afterRow);
}
SolveResult ReducePanel(BandSystem& s, double* coef, int i0, int i1) { return ReducePanelCloned(s, coef, i0, i1); }
void UpdateRowsBelowPanel(BandSystem& s, int i0, int i1, int j0, int j1) { UpdateRowsBelowCloned(s, i0, i1, j0, j1); }
