// The beam stiffness of the product against the cross-check's own, which is derived
// from a cantilever's flexibility: they agree on random elements, and a table with one
// wrong entry would not.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/element_matrix.h"
#include "crosscheck_reference.h"

namespace {

using namespace crosscheck;

constexpr double Tolerance = 1E-10;

struct Case {
    XModel model;  // two nodes, one beam, one material and one geometry
    ref::Elem ref;
    Matrix12 product;
};

Case MakeCase(const crosscheck::Vec3& a, const crosscheck::Vec3& b, double angle, const XMaterial& mat, const XGeometry& geo) {
    Case c;
    c.model.nodes = {a, b};
    c.model.elements = {XElement{1, 2, 1, 1, 1, angle}};
    c.model.materials[1] = mat;
    c.model.geometries[1] = geo;
    c.ref = ref::Quantities(c.model, c.model.elements[0]);
    const Material m{mat.young, mat.poisson, mat.thermal, mat.density};
    const Geometry g{geo.area, geo.torsion, geo.inertiaY, geo.inertiaZ, geo.recoveryY, geo.recoveryZ, geo.recoveryT};
    // The reference keeps its own vectors, apart from the product's.
    c.product = BeamStiffness(ComputeQuantities({a[0], a[1], a[2]}, {b[0], b[1], b[2]}, angle, m, g));
    return c;
}

// Random beams: any direction (and the vertical ones, which take the other branch of
// the local axes rule), any rotation angle, section values within a factor of 100.
std::vector<Case> RandomBeams(int count, double maxLength) {
    Rng r(20261224);
    std::vector<Case> cases;
    for (int i = 0; i < count; ++i) {
        const crosscheck::Vec3 a{r.Range(-50, 50), r.Range(-50, 50), r.Range(-50, 50)};
        crosscheck::Vec3 d{r.Range(-1, 1), r.Range(-1, 1), r.Range(-1, 1)};
        if (i % 5 == 0) d = {0, i % 10 == 0 ? 1.0 : -1.0, 0};
        const double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]), L = r.Range(0.5, maxLength);
        const crosscheck::Vec3 b{a[0] + d[0] * L / n, a[1] + d[1] * L / n, a[2] + d[2] * L / n};
        const XMaterial mat{r.Range(1E3, 1E7), r.Range(0, 0.45), 0, 0};
        const XGeometry geo{r.Range(0.5, 5), r.Range(0.05, 2), r.Range(0.05, 2), r.Range(0.05, 2), 1, 1, 1};
        cases.push_back(MakeCase(a, b, r.Range(-180, 180), mat, geo));
    }
    return cases;
}

// Largest difference, each entry measured against sqrt(K(i,i) K(j,j)), the natural
// size of entry (i, j) of a stiffness matrix whatever the units of the two directions.
double ScaledDifference(const Mat12& reference, const Matrix12& other) {
    double worst = 0;
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j) {
            const double scale = std::sqrt(reference[size_t(i)][size_t(i)] * reference[size_t(j)][size_t(j)]);
            worst = std::max(worst, std::fabs(reference[size_t(i)][size_t(j)] - other[size_t(i)][size_t(j)]) / scale);
        }
    return worst;
}

TEST(StiffnessCrossCheck, ProductBeamMatchesTheMatrixDerivedFromFlexibility) {
    for (double maxLength : {20.0, 1000.0}) {
        for (const Case& c : RandomBeams(200, maxLength)) {
            EXPECT_LT(ScaledDifference(ref::GlobalStiffness(c.ref), c.product), Tolerance)
                << "beam of length " << c.ref.L << " at angle " << c.model.elements[0].angle;
        }
    }
}

// What the product's matrix would be with entry (i, j) of its local table (and its
// mirror) off by `delta`: T' (k + delta (Eij + Eji)) T.
Matrix12 WithWrongLocalEntry(const Case& c, int i, int j, double delta) {
    Matrix12 ke = c.product;
    auto column = [&](int local, int global) {  // T(local, global)
        return local / 3 == global / 3 ? c.ref.R[size_t(local % 3)][size_t(global % 3)] : 0.0;
    };
    for (int a = 0; a < 12; ++a)
        for (int b = 0; b < 12; ++b) {
            double e = column(i, a) * column(j, b);
            if (i != j) e += column(j, a) * column(i, b);
            ke[size_t(a)][size_t(b)] += delta * e;
        }
    return ke;
}

TEST(StiffnessCrossCheck, OneWrongEntryInTheLocalTableIsCaught) {
    const std::vector<Case> beams = RandomBeams(20, 20);
    for (const Case& c : beams) {
        const Mat12 reference = ref::GlobalStiffness(c.ref);
        ASSERT_LT(ScaledDifference(reference, c.product), Tolerance);
        const Mat12 k = ref::LocalBeam(c.ref);
        // Every position of the upper triangle: a value 0.1 % off, or a zero made
        // non-zero by 0.1 % of the entry's natural size.
        for (int i = 0; i < 12; ++i)
            for (int j = i; j < 12; ++j) {
                const double size = k[size_t(i)][size_t(j)] != 0
                                        ? std::fabs(k[size_t(i)][size_t(j)])
                                        : std::sqrt(k[size_t(i)][size_t(i)] * k[size_t(j)][size_t(j)]);
                EXPECT_GT(ScaledDifference(reference, WithWrongLocalEntry(c, i, j, 1E-3 * size)), Tolerance)
                    << "entry (" << i + 1 << "," << j + 1 << ") of a beam of length " << c.ref.L;
            }
    }
}

}  // namespace
