#pragma once
// A plain dense analysis of a crosscheck::XModel, written straight from the element,
// load and boundary-condition rules: full 12x12 element matrices, a dense symmetric
// system, textbook Gaussian elimination, and the recovery of reactions, end loads and
// stresses. Slow and obvious on purpose; it checks the banded product.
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
    double EAL, kbz, kby, GJL, cy, cz, sy, sz;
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
    const double E = q.mat.young, L = q.L, G = E / (2 * (1 + q.mat.poisson));
    q.EAL = E * q.geo.area / L;
    q.kbz = 12 * E * q.geo.inertiaZ / (L * L * L);
    q.kby = 12 * E * q.geo.inertiaY / (L * L * L);
    q.GJL = G * q.geo.torsion / L;
    q.cy = 4 * E * q.geo.inertiaY / L;
    q.cz = 4 * E * q.geo.inertiaZ / L;
    q.sy = -6 * E * q.geo.inertiaY / (L * L);
    q.sz = 6 * E * q.geo.inertiaZ / (L * L);
    return q;
}

inline Mat12 LocalBeam(const Elem& q) {
    Mat12 k{};
    auto set = [&](int i, int j, double v) { k[size_t(i - 1)][size_t(j - 1)] = k[size_t(j - 1)][size_t(i - 1)] = v; };
    set(1, 1, q.EAL), set(7, 7, q.EAL), set(1, 7, -q.EAL);
    set(2, 2, q.kbz), set(8, 8, q.kbz), set(2, 8, -q.kbz);
    set(3, 3, q.kby), set(9, 9, q.kby), set(3, 9, -q.kby);
    set(4, 4, q.GJL), set(10, 10, q.GJL), set(4, 10, -q.GJL);
    set(5, 5, q.cy), set(11, 11, q.cy), set(5, 11, q.cy / 2);
    set(6, 6, q.cz), set(12, 12, q.cz), set(6, 12, q.cz / 2);
    set(2, 6, q.sz), set(2, 12, q.sz), set(6, 8, -q.sz), set(8, 12, -q.sz);
    set(3, 5, q.sy), set(3, 11, q.sy), set(5, 9, -q.sy), set(9, 11, -q.sy);
    return k;
}

inline Mat12 GlobalStiffness(const Elem& q) {
    Mat12 K{};
    if (q.type == 0) {
        const double k = q.EAL / (q.L * q.L);  // EA / L^3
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

inline XElementResults Recover(const Elem& q, const Six& ui, const Six& uj, double N, const Vec3& h,
                               const std::array<double, 4>* trap) {
    Vec3 dU, dR, sumR, halfR;
    for (int k = 0; k < 3; ++k) {
        dU[size_t(k)] = ui[size_t(k)] - uj[size_t(k)];
        dR[size_t(k)] = ui[size_t(3 + k)] - uj[size_t(3 + k)];
        sumR[size_t(k)] = ui[size_t(3 + k)] + uj[size_t(3 + k)];
        halfR[size_t(k)] = ui[size_t(3 + k)] + 0.5 * uj[size_t(3 + k)];
    }
    const Vec3 &x = q.R[0], &y = q.R[1], &z = q.R[2];
    const double ha = Dot3(x, h), hy = Dot3(y, h), hz = Dot3(z, h);
    XElementResults r;
    if (q.type == 0) {
        const double P = q.EAL * Dot3(x, dU);
        r.loadI = {P + N - ha, -hy, -hz, 0, 0, 0};
        r.loadJ = {-P - N - ha, -hy, -hz, 0, 0, 0};
    } else {
        Vec12 f{};
        if (trap) {
            AddDistributedLocal(1, (*trap)[0], (*trap)[1], q.L, f);
            AddDistributedLocal(2, (*trap)[2], (*trap)[3], q.L, f);
        }
        AddDistributedLocal(1, 2 * hy / q.L, 2 * hy / q.L, q.L, f);
        AddDistributedLocal(2, 2 * hz / q.L, 2 * hz / q.L, q.L, f);
        const double Pa = q.EAL * Dot3(x, dU);
        const double Vy = q.kbz * Dot3(y, dU) + q.sz * Dot3(z, sumR);
        const double Vz = q.kby * Dot3(z, dU) + q.sy * Dot3(y, sumR);
        const double Tx = q.GJL * Dot3(x, dR);
        const double My = q.cy * Dot3(y, halfR) + q.sy * Dot3(z, dU);
        const double Mz = q.cz * Dot3(z, halfR) + q.sz * Dot3(y, dU);
        r.loadI = {Pa - f[0] + N - ha, Vy - f[1], Vz - f[2], Tx - f[3], My - f[4], Mz - f[5]};
        r.loadJ = {-Pa - f[6] - N - ha, -Vy - f[7],          -Vz - f[8],
                   -Tx - f[9],          -My - Vz * q.L - f[10], Vy * q.L - Mz - f[11]};
    }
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
