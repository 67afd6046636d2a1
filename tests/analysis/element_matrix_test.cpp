#include "analysis/element_matrix.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/assembly.h"

namespace {

// The unit defaults serve tests that depend on the element's position and angle alone; pass a
// material and geometry when stiffness matters.
ElementQuantities Along(const Vec3& a, const Vec3& b, double angle = 0, Material m = {1, 0.25, 1, 1},
                        Geometry g = {1, 1, 1, 1, 1, 1, 1}) {
    return ComputeQuantities(a, b, angle, m, g);
}

TEST(ElementMatrix, TrussAlongXHasAxialBlocksAndTinyRotations) {
    Material m{1E6, 0.3, 1, 1};
    Geometry g{1, 1, 1, 1, 1, 1, 1};
    ElementQuantities q = ComputeQuantities({0, 0, 0}, {100, 0, 0}, 0, m, g);
    Matrix12 k = TrussStiffness(q, m, g);
    // The axial term is E * A / L = 1E6 * 1 / 100 = 1E4, with the sign reversed between the two
    // ends.
    EXPECT_DOUBLE_EQ(k[0][0], 1E4);
    EXPECT_DOUBLE_EQ(k[0][6], -1E4);
    EXPECT_DOUBLE_EQ(k[6][6], 1E4);
    // Compared exactly, because a check with an ordinary absolute tolerance would accept zero as
    // well as 1E-50.
    EXPECT_EQ(k[3][3], 1E-50);
    EXPECT_EQ(k[11][11], 1E-50);
    EXPECT_EQ(k[1][1], 0.0);
    EXPECT_EQ(k[3][9], 0.0);
}

TEST(ElementMatrix, BeamAlongXEqualsLocalMatrix) {
    Material m{2E5, 0.25, 1, 1};
    Geometry g{3, 5, 7, 11, 1, 1, 1};
    // The element runs along global X at angle 0, so its local and global axes coincide and the
    // matrix can be compared with the local formulas directly. The four different section values
    // show which property reaches which term.
    ElementQuantities q = ComputeQuantities({1, 2, 3}, {5, 2, 3}, 0, m, g);
    Matrix12 k = BeamStiffness(q);
    // G is E / (2 * (1 + 0.25)), hence the 2.5.
    double L = 4, E = 2E5, G = E / 2.5;
    struct Case { int i, j; double v; } cases[] = {
        {1, 1, E * 3 / L},       {1, 7, -E * 3 / L},        {2, 2, 12 * E * 11 / (L * L * L)},
        {3, 3, 12 * E * 7 / (L * L * L)}, {4, 4, G * 5 / L}, {5, 5, 4 * E * 7 / L},
        {5, 11, 2 * E * 7 / L},  {6, 6, 4 * E * 11 / L},    {2, 6, 6 * E * 11 / (L * L)},
        {8, 12, -6 * E * 11 / (L * L)}, {3, 5, -6 * E * 7 / (L * L)}, {9, 11, 6 * E * 7 / (L * L)},
        {1, 2, 0},               {4, 5, 0},
    };
    for (const Case& c : cases) {
        // The indices in the table count from 1. The added 1 in the tolerance keeps it above zero
        // for the terms expected to be 0.
        EXPECT_NEAR(k[c.i - 1][c.j - 1], c.v, 1E-9 * (1 + std::fabs(c.v))) << c.i << "," << c.j;
        EXPECT_EQ(k[c.i - 1][c.j - 1], k[c.j - 1][c.i - 1]);
    }
}

TEST(ElementMatrix, LocalAxesFollowTheRule) {
    struct Case { Vec3 a, b; double angle; Mat3 r; } cases[] = {
        {{0, 0, 0}, {0, 5, 0}, 0, {{{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}}},
        {{0, 5, 0}, {0, 0, 0}, 0, {{{0, -1, 0}, {0, 0, -1}, {1, 0, 0}}}},
        {{0, 0, 0}, {4, 0, 0}, 90, {{{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}}},
        {{0, 0, 0}, {4, 0, 0}, 0, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    };
    for (const Case& c : cases) {
        ElementQuantities q = Along(c.a, c.b, c.angle);
        // Cosines of 90 degrees come out near 1E-17 rather than 0, so the axes need a small
        // tolerance.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) EXPECT_NEAR(q.R[i][j], c.r[i][j], 1E-15) << i << j;
    }
}

TEST(ElementMatrix, BeamStiffnessIsSymmetricAndRigidBodyFree) {
    // An inclined, rotated beam: symmetric, and a rigid translation gives no forces.
    ElementQuantities q = Along({1, 2, 3}, {4, -2, 7}, 30, {2E5, 0.3, 1, 1}, {3, 5, 7, 11, 1, 1, 1});
    Matrix12 k = BeamStiffness(q);
    for (int i = 0; i < 12; ++i) {
        double rigid = 0;
        for (int j = 0; j < 12; ++j) {
            EXPECT_NEAR(k[i][j], k[j][i], 1E-9 * std::fabs(k[i][j]) + 1E-9);
            // Only columns 1 and 7 get a factor of 1, which moves both ends by one unit in Y; the
            // sum is then the force or moment in row i.
            if (j % 6 < 3) rigid += k[i][j] * (j % 6 == 1 ? 1.0 : 0.0);
        }
        EXPECT_NEAR(rigid, 0, 1E-6) << i;
    }
}

TEST(ElementMatrix, DistributedLoadEndValues) {
    // Over length 6 a uniform 10 gives shears of 10 * 6 / 2 = 30 and moments of 10 * 36 / 12 = 30.
    EndShears e = DistributedEndValues(6, 10, 10);
    EXPECT_DOUBLE_EQ(e.Va, 30);
    EXPECT_DOUBLE_EQ(e.Vb, 30);
    EXPECT_DOUBLE_EQ(e.Ma, 30);
    EXPECT_DOUBLE_EQ(e.Mb, 30);
    ElementQuantities q = Along({0, 0, 0}, {6, 0, 0});
    Vector12 v{};
    AddDistributedGlobal(v, q, 1, 10, 10);
    EXPECT_DOUBLE_EQ(v[1], 30);   // force Y at I
    EXPECT_DOUBLE_EQ(v[5], 30);   // moment about Z at I
    EXPECT_DOUBLE_EQ(v[7], 30);
    EXPECT_DOUBLE_EQ(v[11], -30);
    Vector12 local{};
    AddDistributedLocal(local, 6, 2, 10, 10);
    EXPECT_DOUBLE_EQ(local[2], 30);
    EXPECT_DOUBLE_EQ(local[4], -30);
    EXPECT_DOUBLE_EQ(local[8], 30);
    EXPECT_DOUBLE_EQ(local[10], 30);
}

TEST(ElementMatrix, GlobalUniformLoadByProjectedLength) {
    struct Case { Vec3 a, b; Vec3 w; Vec3 h; } cases[] = {
        {{0, 0, 0}, {5, 0, 0}, {0, 2, 0}, {0, 5, 0}},   // horizontal: projection 5
        {{0, 0, 0}, {0, 5, 0}, {0, 2, 0}, {0, 5, 0}},   // along Y: length replaces the zero projection
        {{0, 0, 0}, {3, 4, 0}, {0, 1, 0}, {0, 1.5, 0}}, // inclined: projection 3, total 3
    };
    for (const Case& c : cases) {
        // The result is half the total load: 5 * 2 / 2 = 5 in the first case, 3 * 1 / 2 = 1.5 in
        // the inclined one.
        Vec3 h = UniformHalfForce(Along(c.a, c.b), c.w);
        for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(h[k], c.h[k]);
    }
}

TEST(ElementMatrix, ThermalForceAndEndLoads) {
    Material m{3E7, 0.3, 1E-5, 1};
    Geometry g{2, 1, 1, 1, 1, 1, 1};
    double n = ThermalForce(m, g, 100);
    EXPECT_DOUBLE_EQ(n, 60000);
    Vector12 v = ThermalLoads(Along({0, 0, 0}, {3, 4, 0}), n);
    EXPECT_DOUBLE_EQ(v[0], -36000);
    EXPECT_DOUBLE_EQ(v[1], -48000);
    EXPECT_DOUBLE_EQ(v[6], 36000);
    EXPECT_DOUBLE_EQ(v[7], 48000);
    EXPECT_EQ(v[3], 0.0);
}

TEST(ElementMatrix, HalfForceOnTrussGoesToBothEndsOnBeamBecomesBending) {
    ElementQuantities q = Along({0, 0, 0}, {4, 0, 0});
    Vec3 h{1, -2, 0};
    // The second argument is the element type, 0 for a truss and 1 for a beam.
    Vector12 t = HalfForceLoads(q, 0, h);
    EXPECT_EQ(t[0], 1.0);
    EXPECT_EQ(t[1], -2.0);
    EXPECT_EQ(t[7], -2.0);
    EXPECT_EQ(t[5], 0.0);
    Vector12 b = HalfForceLoads(q, 1, h);
    // w = 2 * (-2) / 4 = -1 along local y: shears -2, moments -/+ 4/3.
    EXPECT_DOUBLE_EQ(b[0], 1);
    EXPECT_DOUBLE_EQ(b[1], -2);
    EXPECT_DOUBLE_EQ(b[5], -4.0 / 3);
    EXPECT_DOUBLE_EQ(b[11], 4.0 / 3);
}

}  // namespace
