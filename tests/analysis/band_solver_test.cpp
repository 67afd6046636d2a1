/*
 * Checks the sizing of the band workspace, the solution of the banded equations and the way loads,
 * springs and constraints enter them. A system is filled with random numbers or assembled from a
 * small frame, given its boundary conditions, and then solved, with the displacements read from X.
 * Two tests solve a copy with plain reference loops as well and demand identical bits, not just
 * close values. The others use models small enough to work out the expected row or value by hand.
 */
#include "analysis/band_solver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "analysis/band_reference.h"
#include "analysis_helpers.h"

namespace {
using namespace testing_analysis;

TEST(BandSolver, PlanSizesAndLimits) {
    WorkspacePlan p = PlanWorkspace(2, 1, 1);
    // Six equations per node give 6 * 2 = 12, and a node difference of 1 gives a band of 6 * (1 +
    // 1) = 12. The band then holds the whole upper triangle, 12 * 13 / 2 = 78 entries.
    EXPECT_EQ(p.neq, 12);
    EXPECT_EQ(p.bw, 12);
    EXPECT_EQ(p.bandEntries, 78);
    EXPECT_EQ(p.total, 78 + 24 + 6 + 1);
    EXPECT_EQ(p.blocks, 1);
    EXPECT_EQ(p.required, 22200 + 16384);
    EXPECT_FALSE(ExceedsLimits(p));
    EXPECT_TRUE(ExceedsLimits(PlanWorkspace(300, 10, 200)));  // bw 1206
    // Both plans have a band of 6 * (199 + 1) = 1200 and differ by one node, so at this width the
    // limit lies between 2298 and 2304 equations.
    EXPECT_FALSE(ExceedsLimits(PlanWorkspace(383, 600, 199)));
    EXPECT_TRUE(ExceedsLimits(PlanWorkspace(384, 600, 199)));
}

void ExpectSameBits(BandSystem& s) {
    // The copy must be taken before Solve, so that both solvers start from the same unsolved
    // system.
    ReferenceBand ref = ToReference(s);
    SolveResult a = Solve(s);
    SolveResult b = SolveReference(ref);
    ASSERT_EQ(a.status, b.status);
    ASSERT_EQ(a.row, b.row);
    for (int r = 1; r <= s.Neq(); ++r) {
        double x = s.X(r), y = ref.X(r);
        // Comparing bytes is stricter than ==, which would let 0.0 pass for -0.0.
        ASSERT_EQ(std::memcmp(&x, &y, sizeof x), 0) << "row " << r << ": " << x << " vs " << y;
    }
}

TEST(BandSolver, FastPathMatchesPlainLoopsBitForBit) {
    struct Case { int neq, bw; } cases[] = {
        {6, 6}, {12, 12}, {12, 36}, {30, 6}, {97, 18}, {200, 66}, {301, 120}, {420, 402}, {64, 33},
        // Odd widths and counts: rows below a block taken in pairs and one left over.
        {9, 2}, {17, 3}, {33, 17}, {65, 31}, {129, 7}, {50, 49}, {257, 100}, {99, 98},
    };
    unsigned seed = 1;
    for (const Case& c : cases) {
        BandSystem s;
        ASSERT_TRUE(s.Allocate(c.neq, c.bw).Ok());
        FillRandom(s, seed++);
        SCOPED_TRACE(testing::Message() << "neq " << c.neq << " bw " << c.bw);
        ExpectSameBits(s);
    }
}

TEST(BandSolver, FastPathMatchesPlainLoopsOnAssembledFrames) {
    // Random beam and truss frames with every kind of boundary condition.
    for (unsigned seed : {3u, 4u, 5u}) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<double> u(0, 100);
        int nodes = 40 + seed * 7, lnd = 3 + seed;
        std::vector<Vec3> xyz;
        for (int n = 0; n < nodes; ++n) xyz.push_back({u(rng), u(rng), u(rng)});
        std::vector<RunElement> els;
        for (int n = 1; n < nodes; ++n) {
            // The far end lies 1 to lnd nodes ahead and is cut to the last node. It is never n
            // itself, so no element joins a node to itself.
            int j = std::min(nodes, n + 1 + int(rng() % lnd));
            els.push_back({n, j, int(rng() % 4 != 0), 1, 1, u(rng)});
            // A beam between neighbours chains all nodes together, so none hangs on trusses alone.
            els.push_back(Beam(n, n + 1));
        }
        Built b;
        b.m.acceleration = {0, -386, 0};
        int lndAll = 0;
        // The band is sized from the elements really drawn: a largest difference of 6 needs 6 * (6
        // + 1) = 42. AssembleElement refuses an element that reaches outside the band.
        for (auto& e : els) lndAll = std::max(lndAll, std::abs(e.nodeI - e.nodeJ));
        SizeModel(b.m, nodes, int(els.size()), lndAll);
        for (int n = 0; n < nodes; ++n) b.m.coords[n + 1] = xyz[n];
        for (size_t e = 0; e < els.size(); ++e) b.m.elements[e + 1] = els[e];
        b.m.materials[1] = Steel;
        b.m.geometries[1] = Rect2x4;
        ASSERT_TRUE(b.s.Allocate(6 * nodes, 6 * (lndAll + 1)).Ok());
        SetTemperature(b.m, 2, 50);
        for (int e = 1; e <= b.m.elementCount; ++e) ASSERT_TRUE(AssembleElement(b.s, b.m, e));
        // Each digit of the code names one direction, so 123456 holds all six and 123 only the
        // first three.
        ASSERT_TRUE(ConstrainCode(b.s, b.m, 1, 123456));
        ASSERT_TRUE(ConstrainCode(b.s, b.m, nodes, 123));
        ASSERT_TRUE(AddSpring(b.s, b.m, 5, 1E3, 2));
        ApplyLoad(b.s, 7, -500, 3);
        ApplyLoad(b.s, 8, 250, 6);
        PrescribeDisplacement(b.s, 9, 0.5, 1);
        SCOPED_TRACE(seed);
        ExpectSameBits(b.s);
    }
}

TEST(BandSolver, ZeroPivotNamesTheNode) {
    // Node 2 is reached by no element and not constrained.
    Built b;
    Analyse(b, {{0, 0, 0}, {1, 1, 1}, {5, 0, 0}}, {Beam(1, 3)}, nullptr, [](Built& b) {
        ConstrainCode(b.s, b.m, 1, 123456);
    });
    EXPECT_EQ(b.result.status, SolveResult::Unstable);
    EXPECT_EQ(UnstableNode(b.result.row), 2);
    // Node 2 owns equations 7 to 12, and the beam from 1 to 3 adds nothing to them, so the first
    // zero pivot is at row 7.
    EXPECT_EQ(b.result.row, 7);
}

TEST(BandSolver, PrescribedDisplacementIsExact) {
    Built b;
    Analyse(b, {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}}, {Beam(1, 2), Beam(2, 3)}, nullptr, [](Built& b) {
        ConstrainCode(b.s, b.m, 1, 123456);
        // Direction 2 is left out of the code because it gets the prescribed value; its equation
        // is 6 * (3 - 1) + 2 = 14.
        ConstrainCode(b.s, b.m, 3, 1345);
        PrescribeDisplacement(b.s, 3, 0.5, 2);
    });
    ASSERT_EQ(b.result.status, SolveResult::Solved);
    EXPECT_EQ(b.s.X(14), 0.5);
}

TEST(BandSolver, TrussOnlyModelSolvesOnTinyRotationalPivots) {
    Built b;
    Analyse(b, {{0, 0, 0}, {100, 0, 0}}, {Truss(1, 2)}, nullptr, [](Built& b) {
        ConstrainCode(b.s, b.m, 1, 123);
        // Direction 1 stays free so the bar can stretch under the load. No rotation is constrained
        // at either node, yet the system must still count as solved.
        ConstrainCode(b.s, b.m, 2, 23);
        ApplyLoad(b.s, 2, 1000, 1);
    });
    ASSERT_EQ(b.result.status, SolveResult::Solved);
    // Equation 7 is direction 1 of node 2, and the expected value is the stretch of a bar, force *
    // length / (young * area).
    EXPECT_NEAR(b.s.X(7), 1000 * 100 / (Steel.young * Rect2x4.area), 1E-15);
}

TEST(BandSolver, SecondSpringAndConstraintOnAnEquationAreIgnored) {
    BandSystem s;
    ASSERT_TRUE(s.Allocate(12, 12).Ok());
    s.K(2, 2) = 5;
    EXPECT_TRUE(ApplySpring(s, 1, 3, 2));
    EXPECT_FALSE(ApplySpring(s, 1, 3, 2));
    EXPECT_EQ(s.K(2, 2), 8.0);
    EXPECT_TRUE(ApplyConstraint(s, 1, 2));
    // Overwriting the diagonal makes a second constraint visible: had it been applied, the 1 would
    // not be expected to survive.
    s.K(2, 2) = 1;
    EXPECT_FALSE(ApplyConstraint(s, 1, 2));
    EXPECT_EQ(s.K(2, 2), 1.0);
    // Numbers outside the system change nothing.
    EXPECT_FALSE(ApplyLoad(s, 3, 1, 1));
    EXPECT_FALSE(ApplyConstraint(s, 0, 1));
    EXPECT_FALSE(PrescribeDisplacement(s, 1, 1, 7));
}

TEST(BandSolver, AbandonedFromTheRowHook) {
    BandSystem s;
    ASSERT_TRUE(s.Allocate(60, 12).Ok());
    FillRandom(s, 9);
    int rows = 0;
    // The hook returns true nine times and false on the tenth call, well before the 60 rows are
    // done.
    SolveResult r = Solve(s, [&rows] { return ++rows < 10; });
    EXPECT_EQ(r.status, SolveResult::Abandoned);
}

}  // namespace
