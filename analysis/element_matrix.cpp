/*
 * Turns the end points, material and section of one element into a 12 x 12 stiffness matrix and
 * 12-value load vectors, ordered as three forces and three moments at end I, then the same at end
 * J. ComputeQuantities runs first, and its length, axes and coefficients feed the functions that
 * take an ElementQuantities. Beam stiffness is formed in local axes and turned to global through
 * R, whereas the truss works directly from dx, dy and dz.
 */
#include "analysis/element_matrix.h"

#include <cmath>

#include "model/records.h"

namespace {
// Rotational entries of a truss, so a node reached only by trusses keeps non-zero pivots.
constexpr double TrussRotationStiffness = 1E-50;

void AddScaled(Vector12& v, int at, const Triple& dir, double s) {
    for (int k = 0; k < 3; ++k) v[at + k] += s * dir[k];
}
}  // namespace

double Dot(const Triple& a, const Triple& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Matrix3 ElementAxes(double dx, double dy, double dz, double angleDeg) {
    LocalFrame f = LocalAxesOf(Vec3{dx, dy, dz}, angleDeg);
    Matrix3 r;
    for (int i = 0; i < 3; ++i) r[i] = {f.r[i][0], f.r[i][1], f.r[i][2]};
    return r;
}

ElementQuantities ComputeQuantities(const Triple& pI, const Triple& pJ, double angleDeg,
                                    const Material& m, const Geometry& g) {
    ElementQuantities q;
    q.dx = pJ[0] - pI[0];
    q.dy = pJ[1] - pI[1];
    q.dz = pJ[2] - pI[2];
    q.L = std::sqrt(q.dx * q.dx + q.dy * q.dy + q.dz * q.dz);
    q.L2 = q.L * q.L;
    q.L3 = q.L2 * q.L;
    q.R = ElementAxes(q.dx, q.dy, q.dz, angleDeg);
    double E = m.young;
    double G = E / (2 * (1 + m.poisson));
    // This and the seven coefficients below divide by a power of L, so the two ends must not
    // coincide.
    q.EAL = E * g.area / q.L;
    q.kbz = 12 * E * g.inertiaZ / q.L3;
    q.kby = 12 * E * g.inertiaY / q.L3;
    q.GJL = G * g.torsion / q.L;
    q.cy = 4 * E * g.inertiaY / q.L;
    q.cz = 4 * E * g.inertiaZ / q.L;
    // The signs differ because a positive turn about z carries local x towards +y, while a
    // positive turn about y carries it towards -z.
    q.sy = -6 * E * g.inertiaY / q.L2;
    q.sz = 6 * E * g.inertiaZ / q.L2;
    return q;
}

Matrix12 TrussStiffness(const ElementQuantities& q, const Material& m, const Geometry& g) {
    Matrix12 ke{};
    // One L belongs to EA / L and the other two turn d into direction cosines. For d = (3, 0, 4),
    // L is 5 and ke[0][2] is EA * 12 / 125, the same as EA / 5 * 0.6 * 0.8.
    double k = m.young * g.area / q.L3;
    const double d[3] = {q.dx, q.dy, q.dz};
    for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b) {
            double v = k * d[a] * d[b];
            ke[a][b] = v;
            ke[a + 6][b + 6] = v;
            ke[a][b + 6] = -v;
            ke[a + 6][b] = -v;
        }
    }
    for (int r : {3, 4, 5, 9, 10, 11}) ke[r][r] = TrussRotationStiffness;
    return ke;
}

namespace {
// Axial force, torsion and the two bending planes each use their own rows and do not mix. kbz, sz
// and cz serve bending in x-y, kby, sy and cy bending in x-z. The rotation term between the ends
// is half the one at an end, 2EI/L against 4EI/L.
Matrix12 LocalBeamStiffness(const ElementQuantities& q) {
    Matrix12 k{};
    auto set = [&k](int i, int j, double v) {  // 1-based, mirrored
        k[i - 1][j - 1] = v;
        k[j - 1][i - 1] = v;
    };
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
}  // namespace

// T repeats R four times along its diagonal and is zero elsewhere, so each block needs only its
// own 3 x 3 products. Blocks 0 to 3 are translation and rotation at I, then translation and
// rotation at J.
Matrix12 BeamStiffness(const ElementQuantities& q) {
    Matrix12 k = LocalBeamStiffness(q);
    const Matrix3& R = q.R;
    Matrix12 ke{};
    // Ke = T' k T, one 3x3 block at a time: Ke_ab = R' k_ab R.
    for (int ba = 0; ba < 4; ++ba) {
        for (int bb = 0; bb < 4; ++bb) {
            double kr[3][3];  // k_ab R
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    double s = 0;
                    for (int t = 0; t < 3; ++t) s += k[3 * ba + i][3 * bb + t] * R[t][j];
                    kr[i][j] = s;
                }
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    double s = 0;
                    for (int t = 0; t < 3; ++t) s += R[t][i] * kr[t][j];
                    ke[3 * ba + i][3 * bb + j] = s;
                }
        }
    }
    return ke;
}

double ThermalForce(const Material& m, const Geometry& g, double deltaT) {
    return m.thermal * g.area * m.young * deltaT;
}

Vector12 ThermalLoads(const ElementQuantities& q, double n) {
    Vector12 v{};
    AddScaled(v, 0, q.R[0], -n);
    AddScaled(v, 6, q.R[0], n);
    return v;
}

Triple AccelerationHalfForce(const ElementQuantities& q, const Material& m,
                           const Geometry& g, const Triple& acc) {
    double half = m.density * g.area * q.L * 0.5;
    return {half * acc[0], half * acc[1], half * acc[2]};
}

Triple UniformHalfForce(const ElementQuantities& q, const Triple& w) {
    // Each intensity acts per unit length of the projection normal to its direction.
    double p[3] = {std::sqrt(q.dy * q.dy + q.dz * q.dz), std::sqrt(q.dx * q.dx + q.dz * q.dz),
                   std::sqrt(q.dx * q.dx + q.dy * q.dy)};
    Triple h;
    // A zero projection means the element runs along axis k, and its full length is used instead.
    // For dx 3, dy 4, dz 0, p is (4, 3, 5), so an x intensity of 10 gives h[0] = 20.
    for (int k = 0; k < 3; ++k) h[k] = (p[k] == 0 ? q.L : p[k]) * w[k] * 0.5;
    return h;
}

Vector12 HalfForceLoads(const ElementQuantities& q, int type, const Triple& h) {
    Vector12 v{};
    if (type == 0) {
        for (int k = 0; k < 3; ++k) {
            v[k] += h[k];
            v[6 + k] += h[k];
        }
        return v;
    }
    double a = Dot(q.R[0], h);
    AddScaled(v, 0, q.R[0], a);
    AddScaled(v, 6, q.R[0], a);
    // A beam takes the axial part as plain end forces, but the transverse part goes back to an
    // intensity, total 2h over L, so that the end moments arise too.
    double wy = 2 * Dot(q.R[1], h) / q.L;
    double wz = 2 * Dot(q.R[2], h) / q.L;
    AddDistributedGlobal(v, q, 1, wy, wy);
    AddDistributedGlobal(v, q, 2, wz, wz);
    return v;
}

EndShears DistributedEndValues(double L, double w1, double w2) {
    EndShears e;
    e.Va = (7 * w1 + 3 * w2) * L / 20;
    e.Ma = (3 * w1 + 2 * w2) * L / 20 * L / 3;
    e.Vb = (3 * w1 + 7 * w2) * L / 20;
    e.Mb = (2 * w1 + 3 * w2) * L / 20 * L / 3;
    return e;
}

void AddDistributedGlobal(Vector12& v, const ElementQuantities& q, int axis, double w1, double w2) {
    EndShears e = DistributedEndValues(q.L, w1, w2);
    const Triple& y = q.R[1];
    const Triple& z = q.R[2];
    if (axis == 1) {
        AddScaled(v, 0, y, e.Va);
        AddScaled(v, 3, z, e.Ma);
        AddScaled(v, 6, y, e.Vb);
        AddScaled(v, 9, z, -e.Mb);
    } else {
        AddScaled(v, 0, z, e.Va);
        AddScaled(v, 3, y, -e.Ma);
        AddScaled(v, 6, z, e.Vb);
        AddScaled(v, 9, y, e.Mb);
    }
}

// Uses the same signs as AddDistributedGlobal, only unrotated, and the two must stay in step: a
// load along y gives +Ma and -Mb about z, a load along z gives -Ma and +Mb about y.
void AddDistributedLocal(Vector12& v, double L, int axis, double w1, double w2) {
    EndShears e = DistributedEndValues(L, w1, w2);
    if (axis == 1) {
        v[1] += e.Va;
        v[5] += e.Ma;
        v[7] += e.Vb;
        v[11] += -e.Mb;
    } else {
        v[2] += e.Va;
        v[4] += -e.Ma;
        v[8] += e.Vb;
        v[10] += e.Mb;
    }
}

Vector12 TrapezoidLoads(const ElementQuantities& q, double y1, double y2, double z1, double z2) {
    Vector12 v{};
    AddDistributedGlobal(v, q, 1, y1, y2);
    AddDistributedGlobal(v, q, 2, z1, z2);
    return v;
}
