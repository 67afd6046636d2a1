#pragma once
// A plain dense analysis of a crosscheck::XModel: full 12x12 element matrices (the
// beam's derived from a cantilever's flexibility, not copied from the product's table),
// a dense symmetric system, textbook Gaussian elimination, end loads as stiffness times
// displacements less the equivalent loads, and the stresses. Slow and obvious on
// purpose; it checks the banded product.
#include <array>
#include <cmath>
#include <vector>

#include "crosscheck_model.h"

namespace crosscheck {

using Six = std::array<double, 6>;
using Mat3 = std::array<Vec3, 3>;
using Mat12 = std::array<std::array<double, 12>, 12>;
using Vec12 = std::array<double, 12>;

constexpr double Penalty = 1E50;       // diagonal of a constrained equation
constexpr double TrussRotation = 1E-50;  // rotational diagonal of a truss end

struct XElementResults {
    Six loadI{}, loadJ{}, stressI{}, stressJ{};  // axial, shear-Y, shear-Z, torsion, moment-Y, moment-Z
};
struct XResults {
    bool solved = false;
    int unstableNode = 0;
    std::vector<Six> displacement;    // per node, raw (before any cut-off)
    std::vector<Six> reaction;        // constraint reactions, raw
    std::vector<Six> springReaction;
    std::vector<XElementResults> element;
};

namespace ref {

inline double Dot3(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Rows: local x, y, z in global components.
inline Mat3 LocalAxes(double dx, double dy, double dz, double L, double angleDeg) {
    const double a = angleDeg * M_PI / 180, c = std::cos(a), s = std::sin(a);
    if (dx == 0 && dz == 0) {
        const double g = dy >= 0 ? 1 : -1;
        return {{{0, g, 0}, {s, 0, g * c}, {c, 0, -g * s}}};
    }
    const double u = std::sqrt(dx * dx + dz * dz);
    return {{{dx / L, dy / L, dz / L},
             {(-dx * dy * c - L * dz * s) / (L * u), u * c / L, (-dy * dz * c + L * dx * s) / (L * u)},
             {(dx * dy * s - L * dz * c) / (L * u), -u * s / L, (dy * dz * s + L * dx * c) / (L * u)}}};
}

struct Elem {
    double dx, dy, dz, L;
    Mat3 R;
    XMaterial mat;
    XGeometry geo;
    int type;
};

inline Elem Quantities(const XModel& m, const XElement& x) {
    Elem q{};
    const Vec3 &a = m.nodes[size_t(x.nodeI - 1)], &b = m.nodes[size_t(x.nodeJ - 1)];
    q.dx = b[0] - a[0], q.dy = b[1] - a[1], q.dz = b[2] - a[2];
    q.L = std::sqrt(q.dx * q.dx + q.dy * q.dy + q.dz * q.dz);
    q.R = LocalAxes(q.dx, q.dy, q.dz, q.L, x.angle);
    q.mat = m.materials.at(x.material);
    q.geo = m.geometries.at(x.geometry);
    q.type = x.type;
    return q;
}

// The beam's stiffness is not written down here as a table: it comes from the
// flexibility of a cantilever clamped at end I, whose tip displacements under tip
// forces are textbook formulas, inverted, and completed through equilibrium.
using Mat6 = std::array<std::array<double, 6>, 6>;

// Tip displacements (u, v, w, rx, ry, rz) of the cantilever per unit tip force
// (N, Vy, Vz, T, My, Mz), local axes; bending without shear deformation.
inline Mat6 CantileverFlexibility(const Elem& q) {
    const double L = q.L, E = q.mat.young, G = E / (2 * (1 + q.mat.poisson));
    const double EIy = E * q.geo.inertiaY, EIz = E * q.geo.inertiaZ;
    Mat6 f{};
    f[0][0] = L / (E * q.geo.area);
    f[3][3] = L / (G * q.geo.torsion);
    // x-y plane: deflection v and slope rz = v'.
    f[1][1] = L * L * L / (3 * EIz), f[5][5] = L / EIz;
    f[1][5] = f[5][1] = L * L / (2 * EIz);
    // x-z plane: ry = -w', so a positive ry lowers the tip.
    f[2][2] = L * L * L / (3 * EIy), f[4][4] = L / EIy;
    f[2][4] = f[4][2] = -L * L / (2 * EIy);
    return f;
}

// Inverse of a symmetric positive definite matrix, scaled to a unit diagonal first
// so that lengths and angles of very different size lose no digits.
inline Mat6 InverseSpd(const Mat6& a) {
    double s[6];
    for (int i = 0; i < 6; ++i) s[i] = 1 / std::sqrt(a[size_t(i)][size_t(i)]);
    Mat6 m{}, inv{};
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 6; ++j) m[size_t(i)][size_t(j)] = s[i] * a[size_t(i)][size_t(j)] * s[j];
        inv[size_t(i)][size_t(i)] = 1;
    }
    for (int c = 0; c < 6; ++c) {  // Gauss-Jordan with partial pivoting
        int p = c;
        for (int r = c + 1; r < 6; ++r)
            if (std::fabs(m[size_t(r)][size_t(c)]) > std::fabs(m[size_t(p)][size_t(c)])) p = r;
        std::swap(m[size_t(c)], m[size_t(p)]), std::swap(inv[size_t(c)], inv[size_t(p)]);
        const double d = m[size_t(c)][size_t(c)];
        for (int j = 0; j < 6; ++j) m[size_t(c)][size_t(j)] /= d, inv[size_t(c)][size_t(j)] /= d;
        for (int r = 0; r < 6; ++r)
            if (r != c) {
                const double f = m[size_t(r)][size_t(c)];
                for (int j = 0; j < 6; ++j)
                    m[size_t(r)][size_t(j)] -= f * m[size_t(c)][size_t(j)], inv[size_t(r)][size_t(j)] -= f * inv[size_t(c)][size_t(j)];
            }
    }
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) inv[size_t(i)][size_t(j)] *= s[i] * s[j];
    return inv;
}

// Local 12x12 stiffness. With end I clamped, end J's forces are KJ (dJ - G dI), where
// G dI is the rigid motion that end I's displacements dI give end J (uJ = uI + rI x r,
// r = (L, 0, 0)); the forces at end I balance those at end J: fI = -G' fJ.
inline Mat12 LocalBeam(const Elem& q) {
    const Mat6 KJ = InverseSpd(CantileverFlexibility(q));
    Mat6 G{};
    for (int i = 0; i < 6; ++i) G[size_t(i)][size_t(i)] = 1;
    G[1][5] = q.L, G[2][4] = -q.L;
    Mat6 KG{};  // KJ G
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            for (int l = 0; l < 6; ++l) KG[size_t(i)][size_t(j)] += KJ[size_t(i)][size_t(l)] * G[size_t(l)][size_t(j)];
    Mat12 k{};
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) {
            double gkg = 0;
            for (int l = 0; l < 6; ++l) gkg += G[size_t(l)][size_t(i)] * KG[size_t(l)][size_t(j)];
            k[size_t(i)][size_t(j)] = gkg;
            k[size_t(i)][size_t(6 + j)] = -KG[size_t(j)][size_t(i)];
            k[size_t(6 + i)][size_t(j)] = -KG[size_t(i)][size_t(j)];
            k[size_t(6 + i)][size_t(6 + j)] = KJ[size_t(i)][size_t(j)];
        }
    return k;
}

inline Mat12 GlobalStiffness(const Elem& q) {
    Mat12 K{};
    if (q.type == 0) {
        const double k = q.mat.young * q.geo.area / (q.L * q.L * q.L);
        const double d[3] = {q.dx, q.dy, q.dz};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                const double v = k * d[i] * d[j];
                K[size_t(i)][size_t(j)] = K[size_t(i + 6)][size_t(j + 6)] = v;
                K[size_t(i)][size_t(j + 6)] = K[size_t(i + 6)][size_t(j)] = -v;
            }
        for (int r : {3, 4, 5, 9, 10, 11}) K[size_t(r)][size_t(r)] = TrussRotation;
        return K;
    }
    // T^T k T with T block-diagonal of R.
    const Mat12 k = LocalBeam(q);
    Mat12 T{};
    for (int b = 0; b < 4; ++b)
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) T[size_t(3 * b + i)][size_t(3 * b + j)] = q.R[size_t(i)][size_t(j)];
    Mat12 kT{};
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j)
            for (int l = 0; l < 12; ++l) kT[size_t(i)][size_t(j)] += k[size_t(i)][size_t(l)] * T[size_t(l)][size_t(j)];
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j)
            for (int l = 0; l < 12; ++l) K[size_t(i)][size_t(j)] += T[size_t(l)][size_t(i)] * kT[size_t(l)][size_t(j)];
    return K;
}

// Linearly varying load w1..w2 along local y (axis 1) or z (axis 2).
struct Distributed {
    double Va, Ma, Vb, Mb;
};
inline Distributed Rule(double w1, double w2, double L) {
    return {(7 * w1 + 3 * w2) * L / 20, (3 * w1 + 2 * w2) * L / 20 * L / 3, (3 * w1 + 7 * w2) * L / 20,
            (2 * w1 + 3 * w2) * L / 20 * L / 3};
}
inline void AddDistributedGlobal(const Elem& q, int axis, double w1, double w2, Vec12& f) {
    const Distributed d = Rule(w1, w2, q.L);
    const Vec3& along = q.R[size_t(axis)];
    const Vec3& other = q.R[size_t(axis == 1 ? 2 : 1)];
    const double sign = axis == 1 ? 1 : -1;  // y: +Ma about z; z: -Ma about y
    for (int k = 0; k < 3; ++k) {
        f[size_t(k)] += d.Va * along[size_t(k)];
        f[size_t(3 + k)] += sign * d.Ma * other[size_t(k)];
        f[size_t(6 + k)] += d.Vb * along[size_t(k)];
        f[size_t(9 + k)] -= sign * d.Mb * other[size_t(k)];
    }
}
inline void AddDistributedLocal(int axis, double w1, double w2, double L, Vec12& q) {
    const Distributed d = Rule(w1, w2, L);
    if (axis == 1) q[1] += d.Va, q[5] += d.Ma, q[7] += d.Vb, q[11] -= d.Mb;
    else q[2] += d.Va, q[4] -= d.Ma, q[8] += d.Vb, q[10] += d.Mb;
}

// Equivalent nodal loads of a half-force vector h.
inline Vec12 HalfForceLoads(const Elem& q, const Vec3& h) {
    Vec12 f{};
    if (q.type == 0) {
        for (int k = 0; k < 3; ++k) f[size_t(k)] += h[size_t(k)], f[size_t(6 + k)] += h[size_t(k)];
        return f;
    }
    const double a = Dot3(q.R[0], h);
    for (int k = 0; k < 3; ++k) f[size_t(k)] += a * q.R[0][size_t(k)], f[size_t(6 + k)] += a * q.R[0][size_t(k)];
    const double wy = 2 * Dot3(q.R[1], h) / q.L, wz = 2 * Dot3(q.R[2], h) / q.L;
    AddDistributedGlobal(q, 1, wy, wy, f);
    AddDistributedGlobal(q, 2, wz, wz, f);
    return f;
}

inline Vec3 BodyHalfForce(const Elem& q, const Vec3& acc) {
    const double w = q.mat.density * q.geo.area * q.L * 0.5;
    return {w * acc[0], w * acc[1], w * acc[2]};
}
inline Vec3 UniformHalfForce(const Elem& q, const Vec3& w) {
    double p[3] = {std::sqrt(q.dy * q.dy + q.dz * q.dz), std::sqrt(q.dx * q.dx + q.dz * q.dz),
                   std::sqrt(q.dx * q.dx + q.dy * q.dy)};
    for (double& x : p)
        if (x == 0) x = q.L;
    return {p[0] * w[0] * 0.5, p[1] * w[1] * 0.5, p[2] * w[2] * 0.5};
}

// The dense system; only entries with column >= row are kept up to date.
struct Dense {
    int n;
    std::vector<double> K, F, X;
    explicit Dense(int neq) : n(neq), K(size_t(neq) * size_t(neq)), F(size_t(neq)), X(size_t(neq)) {}
    double& At(int r, int c) { return r <= c ? K[size_t(r - 1) * size_t(n) + size_t(c - 1)] : At(c, r); }
};

inline int Eq(int node, int dir) { return 6 * (node - 1) + dir; }

inline std::array<int, 12> Map(const XElement& x) {
    std::array<int, 12> m{};
    for (int d = 1; d <= 6; ++d) m[size_t(d - 1)] = Eq(x.nodeI, d), m[size_t(d + 5)] = Eq(x.nodeJ, d);
    return m;
}

inline void Add(Dense& s, const XElement& x, const Mat12& K, const Vec12& f) {
    const auto map = Map(x);
    for (int i = 0; i < 12; ++i) {
        s.F[size_t(map[size_t(i)] - 1)] += f[size_t(i)];
        for (int j = 0; j < 12; ++j)
            if (map[size_t(j)] >= map[size_t(i)]) s.At(map[size_t(i)], map[size_t(j)]) += K[size_t(i)][size_t(j)];
    }
}
inline void AddLoads(Dense& s, const XElement& x, const Vec12& f) {
    const auto map = Map(x);
    for (int i = 0; i < 12; ++i) s.F[size_t(map[size_t(i)] - 1)] += f[size_t(i)];
}

// Symmetric Gaussian elimination without pivoting on the upper triangle.
inline bool Solve(Dense& s, int& badRow) {
    const int n = s.n;
    for (int i = 1; i < n; ++i) {
        if (s.At(i, i) == 0) return badRow = i, false;
        for (int j = i + 1; j <= n; ++j) {
            const double f = s.At(i, j) / s.At(i, i);
            if (f == 0) continue;
            for (int c = j; c <= n; ++c) s.At(j, c) -= f * s.At(i, c);
            s.F[size_t(j - 1)] -= f * s.F[size_t(i - 1)];
        }
    }
    for (int r = n; r >= 1; --r) {
        if (s.At(r, r) == 0) return badRow = r, false;
        double sum = 0;
        for (int c = r + 1; c <= n; ++c) sum += s.At(r, c) * s.X[size_t(c - 1)];
        s.X[size_t(r - 1)] = (s.F[size_t(r - 1)] - sum) / s.At(r, r);
    }
    return true;
}

// End loads are the element's stiffness times its end displacements, in local axes,
// less the equivalent nodal loads of what acts along it.
inline XElementResults Recover(const Elem& q, const Six& ui, const Six& uj, double N, const Vec3& h,
                               const std::array<double, 4>* trap) {
    Vec12 u{}, f{};
    for (int k = 0; k < 6; ++k) u[size_t(k)] = ui[size_t(k)], u[size_t(6 + k)] = uj[size_t(k)];
    const Mat12 K = GlobalStiffness(q);
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j) f[size_t(i)] += K[size_t(i)][size_t(j)] * u[size_t(j)];
    Vec12 local{};
    for (int b = 0; b < 4; ++b)
        for (int i = 0; i < 3; ++i) {
            local[size_t(3 * b + i)] = Dot3(q.R[size_t(i)], {f[size_t(3 * b)], f[size_t(3 * b + 1)], f[size_t(3 * b + 2)]});
            if (q.type == 0 && (b == 1 || b == 3)) local[size_t(3 * b + i)] = 0;  // a truss carries no moment
        }
    const double ha = Dot3(q.R[0], h), hy = Dot3(q.R[1], h), hz = Dot3(q.R[2], h);
    Vec12 eq{};
    eq[0] = -N, eq[6] = N;
    if (q.type == 0) {
        for (int b : {0, 6}) eq[size_t(b)] += ha, eq[size_t(b + 1)] += hy, eq[size_t(b + 2)] += hz;
    } else {
        eq[0] += ha, eq[6] += ha;
        if (trap) {
            AddDistributedLocal(1, (*trap)[0], (*trap)[1], q.L, eq);
            AddDistributedLocal(2, (*trap)[2], (*trap)[3], q.L, eq);
        }
        AddDistributedLocal(1, 2 * hy / q.L, 2 * hy / q.L, q.L, eq);
        AddDistributedLocal(2, 2 * hz / q.L, 2 * hz / q.L, q.L, eq);
    }
    XElementResults r;
    for (int k = 0; k < 6; ++k)
        r.loadI[size_t(k)] = local[size_t(k)] - eq[size_t(k)], r.loadJ[size_t(k)] = local[size_t(6 + k)] - eq[size_t(6 + k)];
    const XGeometry& g = q.geo;
    r.stressI = {-r.loadI[0] / g.area, r.loadI[1] / g.area, r.loadI[2] / g.area, 0, 0, 0};
    r.stressJ = {r.loadJ[0] / g.area, -r.loadJ[1] / g.area, -r.loadJ[2] / g.area, 0, 0, 0};
    if (q.type == 1) {
        r.stressI[3] = -r.loadI[3] * g.recoveryT / g.torsion, r.stressJ[3] = r.loadJ[3] * g.recoveryT / g.torsion;
        r.stressI[4] = -r.loadI[4] * g.recoveryZ / g.inertiaY, r.stressJ[4] = r.loadJ[4] * g.recoveryZ / g.inertiaY;
        r.stressI[5] = -r.loadI[5] * g.recoveryY / g.inertiaZ, r.stressJ[5] = r.loadJ[5] * g.recoveryY / g.inertiaZ;
    }
    return r;
}

}  // namespace ref

inline XResults Analyse(const XModel& m) {
    using namespace ref;
    const int nodes = int(m.nodes.size()), elements = int(m.elements.size());
    const XLoads& L = m.loads;
    Dense s(6 * nodes);
    std::vector<Elem> q;
    for (const XElement& x : m.elements) q.push_back(Quantities(m, x));

    std::vector<double> N(size_t(elements), 0.0);
    for (const auto& [e, dT] : L.temperatures) N[size_t(e - 1)] = q[size_t(e - 1)].mat.thermal * q[size_t(e - 1)].geo.area *
                                                                   q[size_t(e - 1)].mat.young * dT;
    std::vector<Vec3> h(static_cast<size_t>(elements));
    for (int e = 0; e < elements; ++e) {
        Vec12 thermal{};
        for (int k = 0; k < 3; ++k) thermal[size_t(k)] = -N[size_t(e)] * q[size_t(e)].R[0][size_t(k)],
                                    thermal[size_t(6 + k)] = N[size_t(e)] * q[size_t(e)].R[0][size_t(k)];
        Add(s, m.elements[size_t(e)], GlobalStiffness(q[size_t(e)]), thermal);
        h[size_t(e)] = BodyHalfForce(q[size_t(e)], L.acceleration);
        AddLoads(s, m.elements[size_t(e)], HalfForceLoads(q[size_t(e)], h[size_t(e)]));
    }
    std::vector<const std::array<double, 4>*> trap(size_t(elements), nullptr);
    for (const auto& [e, w] : L.trapezoids) {
        trap[size_t(e - 1)] = &w;
        Vec12 f{};
        AddDistributedGlobal(q[size_t(e - 1)], 1, w[0], w[1], f);
        AddDistributedGlobal(q[size_t(e - 1)], 2, w[2], w[3], f);
        AddLoads(s, m.elements[size_t(e - 1)], f);
    }
    for (const auto& [e, w] : L.uniforms) {
        const Vec3 hu = UniformHalfForce(q[size_t(e - 1)], w);
        for (int k = 0; k < 3; ++k) h[size_t(e - 1)][size_t(k)] += hu[size_t(k)];
        AddLoads(s, m.elements[size_t(e - 1)], HalfForceLoads(q[size_t(e - 1)], hu));
    }
    std::vector<bool> constrained(size_t(6 * nodes + 1)), sprung(size_t(6 * nodes + 1));
    std::vector<double> stiffness(size_t(6 * nodes + 1));
    for (const auto& [node, code] : L.constraints)
        for (char c : code) {
            const int e = Eq(node, c - '0');
            if (!constrained[size_t(e)]) s.At(e, e) = Penalty, constrained[size_t(e)] = true;
        }
    for (const NodeValue& v : L.springs) {
        const int e = Eq(v.node, v.direction);
        if (!sprung[size_t(e)]) s.At(e, e) += v.value, sprung[size_t(e)] = true, stiffness[size_t(e)] = v.value;
    }
    for (const auto* list : {&L.forces, &L.moments})
        for (const NodeValue& v : *list) s.F[size_t(Eq(v.node, v.direction) - 1)] += v.value;
    for (const NodeValue& v : L.displacements) {
        const int e = Eq(v.node, v.direction);
        for (int c = 1; c <= s.n; ++c)
            if (c != e) {
                const double t = s.At(e, c);
                s.At(e, c) = 0;
                s.F[size_t(c - 1)] -= t * v.value;
            }
        s.F[size_t(e - 1)] = v.value * s.At(e, e);
    }

    XResults r;
    int bad = 0;
    if (!Solve(s, bad)) {
        r.unstableNode = (bad - 1) / 6 + 1;
        return r;
    }
    r.solved = true;
    r.displacement.resize(size_t(nodes));
    r.reaction.resize(size_t(nodes));
    r.springReaction.resize(size_t(nodes));
    for (int n = 1; n <= nodes; ++n)
        for (int d = 1; d <= 6; ++d) {
            const int e = Eq(n, d);
            const double x = s.X[size_t(e - 1)];
            r.displacement[size_t(n - 1)][size_t(d - 1)] = x;
            if (constrained[size_t(e)]) r.reaction[size_t(n - 1)][size_t(d - 1)] = -x * Penalty;
            if (sprung[size_t(e)]) r.springReaction[size_t(n - 1)][size_t(d - 1)] = -stiffness[size_t(e)] * x;
        }
    for (int e = 0; e < elements; ++e) {
        const XElement& x = m.elements[size_t(e)];
        r.element.push_back(Recover(q[size_t(e)], r.displacement[size_t(x.nodeI - 1)],
                                    r.displacement[size_t(x.nodeJ - 1)], N[size_t(e)], h[size_t(e)], trap[size_t(e)]));
    }
    return r;
}

}  // namespace crosscheck
