// Band sizes from overstated node differences, numbers outside the model, and load
// values paired with their own element whatever the order of the load lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "analysis_helpers.h"

namespace {
using namespace testing_analysis;

TEST(BandAssembly, BandWiderThanTheMatrixHoldsOnlyTheMatrix) {
    // 8 nodes stated with a node difference of 100: bw 606 against 48 equations.
    WorkspacePlan p = PlanWorkspace(8, 11, 100);
    EXPECT_EQ(p.bw, 606);
    EXPECT_EQ(p.bandEntries, 48 * 49 / 2);
    EXPECT_EQ(p.total, 48 * 49 / 2 + 2 * 48 + 3 * 8 + 11);
    EXPECT_EQ(p.blocks, 1);
    EXPECT_EQ(p.required, 22200 + 16384);
    EXPECT_FALSE(ExceedsLimits(p));
    EXPECT_TRUE(ExceedsLimits(PlanWorkspace(8, 11, 200)));
}

// The same frame solved with its own band and with a band wider than the matrix.
void SolveFrame(Built& b, int largestDifference) {
    std::vector<Vec3> nodes = {{0, 0, 0}, {0, 100, 0}, {150, 100, 0}, {150, 0, 0}};
    std::vector<RunElement> els = {Beam(1, 2), Beam(2, 3, 30), Beam(3, 4), Truss(1, 3)};
    SizeModel(b.m, 4, 4, largestDifference);
    for (int n = 0; n < 4; ++n) b.m.coords[n + 1] = nodes[n];
    for (int e = 0; e < 4; ++e) b.m.elements[e + 1] = els[e];
    b.m.materials[1] = Steel;
    b.m.geometries[1] = Rect2x4;
    b.m.acceleration = {0, -386.4, 0};
    WorkspacePlan p = PlanWorkspace(4, 4, largestDifference);
    ASSERT_TRUE(b.s.Allocate(p.neq, p.bw).Ok());
    for (int e = 1; e <= 4; ++e) ASSERT_TRUE(AssembleElement(b.s, b.m, e));
    ASSERT_TRUE(ConstrainCode(b.s, b.m, 1, 123456));
    ASSERT_TRUE(ConstrainCode(b.s, b.m, 4, 123));
    ASSERT_TRUE(ApplyLoad(b.s, 2, 1000, 1));
    ASSERT_TRUE(PrescribeDisplacement(b.s, 4, -0.01, 2));
    b.result = Solve(b.s);
}

TEST(BandAssembly, OverstatedNodeDifferenceGivesTheSameBits) {
    Built own, wide;
    SolveFrame(own, 2);
    SolveFrame(wide, 150);
    ASSERT_EQ(own.result.status, SolveResult::Solved);
    ASSERT_EQ(wide.result.status, SolveResult::Solved);
    for (int r = 1; r <= 24; ++r) {
        double a = own.s.X(r), b = wide.s.X(r);
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "row " << r;
    }
}

// Every stored band entry and right-hand side value, row by row.
std::vector<double> Snapshot(const BandSystem& s) {
    std::vector<double> v;
    for (int r = 1; r <= s.Neq(); ++r) {
        for (int c = r; c <= s.Neq() && c < r + s.Bw(); ++c) v.push_back(s.K(r, c));
        v.push_back(s.F(r));
    }
    return v;
}

TEST(BandAssembly, NumbersOutsideTheModelChangeNothing) {
    Built b;
    SolveFrame(b, 2);  // 4 nodes, 4 elements, a band of 18
    BandSystem& s = b.s;
    AnalysisModel& m = b.m;
    const std::vector<double> before = Snapshot(s);
    struct Case { const char* what; bool ok; } cases[] = {
        {"temperature on element 0", SetTemperature(m, 0, 10)},
        {"temperature on element 5", SetTemperature(m, 5, 10)},
        {"element 5 assembled", AssembleElement(s, m, 5)},
        {"trapezoid on element 5", AddTrapezoid(s, m, 5, {1, 1, 1, 1})},
        {"trapezoid on a truss", AddTrapezoid(s, m, 4, {1, 1, 1, 1})},
        {"uniform on element -1", AddUniform(s, m, -1, {1, 1, 1})},
        {"constraint on node 5", ConstrainCode(s, m, 5, 123)},
        {"constraint code with 7", ConstrainCode(s, m, 2, 127)},
        {"constraint code with 0 inside", ConstrainCode(s, m, 2, 102)},
        {"negative constraint code", ConstrainCode(s, m, 2, -12)},
        {"spring on node 0", AddSpring(s, m, 0, 5, 1)},
        {"spring in direction 7", AddSpring(s, m, 2, 5, 7)},
        {"load on node 5", ApplyLoad(s, 5, 1, 1)},
        {"load in direction 0", ApplyLoad(s, 2, 1, 0)},
        {"displacement on node 5", PrescribeDisplacement(s, 5, 1, 1)},
        {"displacement in direction 7", PrescribeDisplacement(s, 2, 1, 7)},
    };
    for (const Case& c : cases) EXPECT_FALSE(c.ok) << c.what;
    // An element whose ends leave the model or the band is refused as well.
    m.elements[2].nodeJ = 5;
    EXPECT_FALSE(AssembleElement(s, m, 2));
    m.elements[2] = Beam(1, 4);
    EXPECT_FALSE(AssembleElement(s, m, 2));
    const std::vector<double> after = Snapshot(s);
    EXPECT_EQ(std::memcmp(before.data(), after.data(), before.size() * sizeof(double)), 0);
    EXPECT_EQ(m.thermalForce[1], 0.0);
}

TEST(BandAssembly, ElementEndsGivenEitherWayRoundGiveTheSameDisplacements) {
    // An element from the higher node to the lower one is assembled from its lower triangle.
    for (int type : {0, 1}) {
        Built up, down;
        for (Built* b : {&up, &down}) {
            bool reversed = b == &down;
            RunElement el = reversed ? RunElement{2, 1, type, 1, 1, 0} : RunElement{1, 2, type, 1, 1, 0};
            Analyse(*b, {{0, 0, 0}, {60, 30, 20}}, {el}, nullptr, [&](Built& b) {
                ConstrainCode(b.s, b.m, 1, 123456);
                if (type == 0) ConstrainCode(b.s, b.m, 2, 23456);  // a lone bar only slides along X
                ApplyLoad(b.s, 2, 400, 1);
                ApplyLoad(b.s, 2, -700, 2);
                ApplyLoad(b.s, 2, 300, 3);
                if (type == 1) ApplyLoad(b.s, 2, 5000, 5);
                if (type == 1) AddTrapezoid(b.s, b.m, 1, reversed ? std::array<double, 4>{-6, -2, 0, 0}
                                                                 : std::array<double, 4>{-2, -6, 0, 0});
            });
            ASSERT_EQ(b->result.status, SolveResult::Solved);
        }
        for (int d = 1; d <= 6; ++d) {
            double a = up.s.X(Equation(2, d)), b = down.s.X(Equation(2, d));
            EXPECT_NEAR(a, b, 1E-10 * std::fabs(a) + 1E-300) << "type " << type << " direction " << d;
        }
    }
}

TEST(BandAssembly, TrapezoidLinesOutOfOrderKeepTheirOwnElements) {
    // Two spans with different loads; the line of element 2 read before that of element 1.
    const std::array<double, 4> w1{-10, -20, 5, 0}, w2{-30, -5, 0, 8};
    auto run = [&](Built& b, bool reversed) {
        Analyse(b, {{0, 0, 0}, {120, 0, 0}, {240, 0, 0}}, {Beam(1, 2), Beam(2, 3, 45)}, nullptr, [&](Built& b) {
            if (reversed) AddTrapezoid(b.s, b.m, 2, w2);
            AddTrapezoid(b.s, b.m, 1, w1);
            if (!reversed) AddTrapezoid(b.s, b.m, 2, w2);
            ConstrainCode(b.s, b.m, 1, 123456);
            ConstrainCode(b.s, b.m, 3, 123);
        });
        ASSERT_EQ(b.result.status, SolveResult::Solved);
    };
    Built inOrder, reversed;
    run(inOrder, false);
    run(reversed, true);
    for (int e = 1; e <= 2; ++e) {
        ElementResults a = RecoverElement(inOrder.s, inOrder.m, e), b = RecoverElement(reversed.s, reversed.m, e);
        for (int k = 0; k < 6; ++k) {
            EXPECT_DOUBLE_EQ(a.loads.endI[k], b.loads.endI[k]) << e << " " << k;
            EXPECT_DOUBLE_EQ(a.loads.endJ[k], b.loads.endJ[k]) << e << " " << k;
        }
    }
    // Equilibrium of the first span in local y: the end shears carry its own load.
    ElementResults r = RecoverElement(reversed.s, reversed.m, 1);
    EXPECT_NEAR(r.loads.endI[1] + r.loads.endJ[1], -(w1[0] + w1[1]) / 2 * 120, 1E-6 * 1800);
}

}  // namespace
