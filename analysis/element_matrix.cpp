/*
 * Works out element stiffness matrices in global axes and the end loads that stand for
 * temperature, acceleration and distributed loads. ComputeQuantities runs first; its lengths, axes
 * and stiffness terms feed the other functions, and no state is kept between calls. Each 12-vector
 * holds three translations and three rotations of end I, then the same for end J. Beam stiffness
 * is formed in local axes and then turned to global, while truss stiffness comes straight from the
 * end-to-end vector. Body and uniform loads first become a half-force vector, which HalfForceLoads
 * turns into end loads.
 */
#include "analysis/element_matrix.h"

#include <cmath>

#include "model/records.h"

namespace {
// Rotational entries of a truss, so a node reached only by trusses keeps non-zero pivots.
constexpr double TrussRotationStiffness = 1E-50;

void AddScaled(Vector12& v, int at, const Vec3& dir, double s) {
    for (int k = 0; k < 3; ++k) v[at + k] += s * dir[k];
}
}  // namespace

// The ends must not coincide, because the stiffness terms divide by L, L2 or L3.
ElementQuantities ComputeQuantities(const Vec3& pI, const Vec3& pJ, double angleDeg,
                                    const Material& m, const Geometry& g) {
    ElementQuantities q;
    q.d = pJ - pI;
    q.L = Length(q.d);
    q.L2 = q.L * q.L;
    q.L3 = q.L2 * q.L;
    q.R = LocalAxesOf(q.d, angleDeg).r;
    double E = m.young;
    double G = E / (2 * (1 + m.poisson));
    q.EAL = E * g.area / q.L;
    q.kbz = 12 * E * g.inertiaZ / q.L3;
    q.kby = 12 * E * g.inertiaY / q.L3;
    q.GJL = G * g.torsion / q.L;
    q.cy = 4 * E * g.inertiaY / q.L;
    q.cz = 4 * E * g.inertiaZ / q.L;
    // The sign differs from sz because a positive right-hand rotation about y turns local x
    // towards minus z, while one about z turns it towards plus y.
    q.sy = -6 * E * g.inertiaY / q.L2;
    q.sz = 6 * E * g.inertiaZ / q.L2;
    return q;
}

Matrix12 TrussStiffness(const ElementQuantities& q, const Material& m, const Geometry& g) {
    Matrix12 ke{};
    // d is not normalised, so dividing by L3 supplies both direction cosines as well as 1/L. With
    // d = (3, 4, 0) and L = 5, entry (0, 1) is 12 EA / 125, the same as EA/5 x 0.6 x 0.8.
    double k = m.young * g.area / q.L3;
    const Vec3& d = q.d;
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

Matrix12 BeamStiffness(const ElementQuantities& q) {
    Matrix12 k = LocalBeamStiffness(q);
    const Mat3& R = q.R;
    Matrix12 ke{};
    // Ke = T' k T, one 3x3 block at a time: Ke_ab = R' k_ab R.
    for (int ba = 0; ba < 4; ++ba) {
        for (int bb = 0; bb < 4; ++bb) {
            // T repeats R four times on its diagonal, so each block needs only two 3x3 products.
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
                    // R[t][i] reads R by columns, which applies its transpose and brings the rows
                    // back to global axes.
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

Vec3 AccelerationHalfForce(const ElementQuantities& q, const Material& m,
                           const Geometry& g, const Vec3& acc) {
    // Density times volume, halved for one end.
    double half = m.density * g.area * q.L * 0.5;
    return half * acc;
}

Vec3 UniformHalfForce(const ElementQuantities& q, const Vec3& w) {
    // Each intensity acts per unit length of the projection normal to its direction.
    const Vec3& d = q.d;
    // With d = (3, 4, 0) the projections are (4, 3, 5), so an intensity of -10 along Y gives 3 x
    // -10 x 0.5 = -15 at each end.
    double p[3] = {std::sqrt(d.y * d.y + d.z * d.z), std::sqrt(d.x * d.x + d.z * d.z),
                   std::sqrt(d.x * d.x + d.y * d.y)};
    Vec3 h;
    // An element parallel to the direction has no projection; its full length is used, so the load
    // does not vanish.
    for (int k = 0; k < 3; ++k) h[k] = (p[k] == 0 ? q.L : p[k]) * w[k] * 0.5;
    return h;
}

Vector12 HalfForceLoads(const ElementQuantities& q, int type, const Vec3& h) {
    Vector12 v{};
    if (type == 0) {
        for (int k = 0; k < 3; ++k) {
            v[k] += h[k];
            v[6 + k] += h[k];
        }
        return v;
    }
    // The part along the axis goes to the ends as plain forces; only the transverse parts bend the
    // beam.
    double a = Dot(q.R[0], h);
    AddScaled(v, 0, q.R[0], a);
    AddScaled(v, 6, q.R[0], a);
    // h is half the total, hence the 2. A transverse half-force of 15 on L = 5 becomes an
    // intensity of 6, which returns as 15 of shear and 12.5 of moment at each end.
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
    const Vec3& y = q.R[1];
    const Vec3& z = q.R[2];
    if (axis == 1) {
        AddScaled(v, 0, y, e.Va);
        AddScaled(v, 3, z, e.Ma);
        AddScaled(v, 6, y, e.Vb);
        AddScaled(v, 9, z, -e.Mb);
    } else {
        AddScaled(v, 0, z, e.Va);
        // Moments about y take the opposite signs to those about z above, for the same reason as
        // sy and sz.
        AddScaled(v, 3, y, -e.Ma);
        AddScaled(v, 6, z, e.Vb);
        AddScaled(v, 9, y, e.Mb);
    }
}

// Must keep the signs and slots of AddDistributedGlobal, only without turning the axes.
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
