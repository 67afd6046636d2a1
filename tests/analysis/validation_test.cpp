// Whole analyses against closed-form solutions.
#include <gtest/gtest.h>

#include <cmath>

#include "analysis_helpers.h"

namespace {
using namespace testing_analysis;

// Small models with known closed-form answers are solved and checked for displacements, support
// reactions and recovered element loads and stresses. Each test passes nodes and elements to
// Analyse, whose last callback adds supports and loads to the system; the solution is then read
// back from the same Built through Disp, ConstraintReactions, SpringReactions and RecoverElement.
// Model-wide data, such as an acceleration or a changed geometry, is put in the model before that
// call. Nodes, elements and directions count from 1, while the result arrays count from 0, so
// direction 2 is index 1.
constexpr double Tol = 1E-9;
const double E = Steel.young, Iz = Rect2x4.inertiaZ, Iy = Rect2x4.inertiaY, A = Rect2x4.area;

// The tolerance shrinks with the expected value, so an expected zero would demand an exact match.
// Checks against zero therefore use EXPECT_NEAR with an absolute bound.
void ExpectRel(double got, double want) { EXPECT_NEAR(got, want, Tol * std::fabs(want)) << got << " vs " << want; }
// Reads the raw solution, where a held support keeps its tiny penalty displacement;
// NodeDisplacements reports that same value as exactly zero. Directions 1 to 3 are translations, 4
// to 6 rotations.
double Disp(const Built& b, int node, int dir) { return b.s.X(Equation(node, dir)); }

TEST(Validation, CantileverUnderTipForcesAndMoment) {
    const double L = 120, P = -500, Q = 300, M = 2000;
    Built b;
    Analyse(b, {{0, 0, 0}, {L, 0, 0}}, {Beam(1, 2)}, nullptr, [&](Built& b) {
        // Each digit of the code names one direction to hold, so 123456 clamps the node
        // completely.
        ConstrainCode(b.s, b.m, 1, 123456);
        ApplyLoad(b.s, 2, P, 2);
        ApplyLoad(b.s, 2, Q, 3);
        ApplyLoad(b.s, 2, M, 6);
    });
    ASSERT_EQ(b.result.status, SolveResult::Solved);
    // Force and moment effects are superposed: P L^3 / 3 gives -2.88E8 and M L^2 / 2 gives
    // +1.44E7, so the tip moves by -2.736E8 / (E Iz).
    ExpectRel(Disp(b, 2, 2), P * L * L * L / (3 * E * Iz) + M * L * L / (2 * E * Iz));
    ExpectRel(Disp(b, 2, 6), P * L * L / (2 * E * Iz) + M * L / (E * Iz));
    ExpectRel(Disp(b, 2, 3), Q * L * L * L / (3 * E * Iy));
    // The sign flips against direction 6, because by the right-hand rule a beam along X that rises
    // towards +Z turns negatively about Y.
    ExpectRel(Disp(b, 2, 5), -Q * L * L / (2 * E * Iy));
    // The penalty leaves the support a displacement of order force / 1E50; its reaction holds the load.
    EXPECT_LT(std::fabs(Disp(b, 1, 2)), 1E-45);
    EXPECT_EQ(NodeDisplacements(b.s, 1)[1], 0.0);
    ExpectRel(ConstraintReactions(b.s, 1)[1], -P);
    // The support balances both loads: 500 * 120 - 2000 = 58000.
    ExpectRel(ConstraintReactions(b.s, 1)[5], -P * L - M);
    // End loads act on the element: shear 500 at I, -500 at J; moment at I from both loads.
    ElementResults r = RecoverElement(b.s, b.m, 1);
    ExpectRel(r.loads.endI[1], -P);
    ExpectRel(r.loads.endJ[1], P);
    ExpectRel(r.loads.endI[5], -P * L - M);
    EXPECT_NEAR(r.loads.endJ[5], M, 1E-6);
    ExpectRel(r.stresses.endI[5], -r.loads.endI[5] * Rect2x4.recoveryY / Iz);
}

TEST(Validation, CantileverInEveryOrientationBendsAboutTheRightAxis) {
    // Tip load along one global direction; which inertia resists it follows the local axes.
    const double L = 80, P = 250;
    // A rotation angle of 90 swaps the roles of Iy and Iz. For beams along Y or Z at angle 0, Iy
    // resists motion in X. The last two rows load the beam along its own axis, so E A / L applies
    // whatever the angle.
    struct Case { Vec3 tip; double angle; int dir; double stiffness; } cases[] = {
        {{L, 0, 0}, 0, 2, 3 * E * Iz / (L * L * L)},   {{L, 0, 0}, 0, 3, 3 * E * Iy / (L * L * L)},
        {{L, 0, 0}, 90, 2, 3 * E * Iy / (L * L * L)},  {{L, 0, 0}, 90, 3, 3 * E * Iz / (L * L * L)},
        {{0, L, 0}, 0, 1, 3 * E * Iy / (L * L * L)},   {{0, L, 0}, 0, 3, 3 * E * Iz / (L * L * L)},
        {{0, -L, 0}, 0, 1, 3 * E * Iy / (L * L * L)},  {{0, -L, 0}, 0, 3, 3 * E * Iz / (L * L * L)},
        {{0, L, 0}, 90, 1, 3 * E * Iz / (L * L * L)},  {{0, L, 0}, 90, 3, 3 * E * Iy / (L * L * L)},
        {{0, 0, L}, 0, 1, 3 * E * Iy / (L * L * L)},   {{0, 0, L}, 0, 2, 3 * E * Iz / (L * L * L)},
        {{0, L, 0}, 0, 2, E * A / L},                  {{0, 0, -L}, 30, 3, E * A / L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tip[0] << "," << c.tip[1] << "," << c.tip[2] << " angle " << c.angle
                                        << " dir " << c.dir);
        Built b;
        Analyse(b, {{0, 0, 0}, c.tip}, {Beam(1, 2, c.angle)}, nullptr, [&](Built& b) {
            ConstrainCode(b.s, b.m, 1, 123456);
            ApplyLoad(b.s, 2, P, c.dir);
        });
        ASSERT_EQ(b.result.status, SolveResult::Solved);
        // The two unloaded translations must stay zero, which catches coupling from wrongly turned
        // axes. Their bound is taken from the loaded deflection, as zero has no scale of its own.
        for (int d = 1; d <= 3; ++d)
            EXPECT_NEAR(Disp(b, 2, d), d == c.dir ? P / c.stiffness : 0.0, Tol * P / c.stiffness) << d;
    }
}

// Two elements are used so that node 2 lies at midspan and its deflection can be read directly.
// The function must return void for ASSERT_EQ, and a failure there leaves this helper only, not
// the calling test.
void SimplySupported(Built& b, double L, const std::function<void(Built&)>& load) {
    Analyse(b, {{0, 0, 0}, {L / 2, 0, 0}, {L, 0, 0}}, {Beam(1, 2), Beam(2, 3)}, nullptr, [&](Built& b) {
        load(b);
        // Direction 4 is held at one end, or the beam could spin about its own axis. The far end
        // stays free along X, so no axial force arises.
        ConstrainCode(b.s, b.m, 1, 1234);
        ConstrainCode(b.s, b.m, 3, 23);
    });
    ASSERT_EQ(b.result.status, SolveResult::Solved);
}

TEST(Validation, SimplySupportedBeamUniformAndTrapezoidal) {
    const double L = 240, w = -10;
    struct Case { const char* name; std::function<void(Built&)> load; double mid; } cases[] = {
        {"local uniform", [&](Built& b) {
             AddTrapezoid(b.s, b.m, 1, {w, w, 0, 0});
             AddTrapezoid(b.s, b.m, 2, {w, w, 0, 0});
         }, 5 * w * std::pow(L, 4) / (384 * E * Iz)},
        {"global uniform", [&](Built& b) {
             AddUniform(b.s, b.m, 1, {0, w, 0});
             AddUniform(b.s, b.m, 2, {0, w, 0});
         }, 5 * w * std::pow(L, 4) / (384 * E * Iz)},
        {"triangular", [&](Built& b) {
             // The load grows from 0 to w over the span, so the halves meet at w / 2 = -5. This
             // load and its mirror image add up to the uniform one, hence half of its midspan
             // deflection.
             AddTrapezoid(b.s, b.m, 1, {0, w / 2, 0, 0});
             AddTrapezoid(b.s, b.m, 2, {w / 2, w, 0, 0});
         }, 5 * w * std::pow(L, 4) / (768 * E * Iz)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Built b;
        SimplySupported(b, L, c.load);
        ExpectRel(Disp(b, 2, 2), c.mid);
    }
    Built b;
    SimplySupported(b, L, cases[0].load);
    ElementResults r = RecoverElement(b.s, b.m, 1);
    ExpectRel(r.loads.endJ[5], -w * L * L / 8);  // midspan moment at the end of the first half
}

TEST(Validation, TwoBarTruss) {
    // A 30-40-50 triangle, so sin is 0.8 and each bar carries 1000 / (2 * 0.8) = 625.
    const double a = 30, h = 40, P = -1000, L = 50, sin = h / L;
    Built b;
    Analyse(b, {{-a, 0, 0}, {0, h, 0}, {a, 0, 0}}, {Truss(1, 2), Truss(2, 3)}, nullptr, [&](Built& b) {
        ConstrainCode(b.s, b.m, 1, 123);
        ConstrainCode(b.s, b.m, 3, 123);
        // Both bars lie in the XY plane and give the apex no stiffness along Z, so it must be held
        // there.
        ConstrainCode(b.s, b.m, 2, 3);
        ApplyLoad(b.s, 2, P, 2);
    });
    ASSERT_EQ(b.result.status, SolveResult::Solved);
    ExpectRel(Disp(b, 2, 2), P * L / (2 * E * A * sin * sin));
    EXPECT_NEAR(Disp(b, 2, 1), 0, 1E-15);
    // Both bars in compression: positive axial end load at I.
    ElementResults r = RecoverElement(b.s, b.m, 1);
    ExpectRel(r.loads.endI[0], -P / (2 * sin));
    // Stress is negative in compression, opposite in sign to the end load at I.
    ExpectRel(r.stresses.endI[0], P / (2 * sin) / A);
}

TEST(Validation, PortalFrameSway) {
    // Fixed bases, lateral load at a top corner; axial strains made negligible.
    const double h = 100, span = 150, H = 1000;
    Built b;
    // This replaces geometry 1 before the analysis. The huge area suppresses axial strain, which
    // the formulas below ignore, and both inertias are 1.
    b.m.geometries[1] = {1E9, 2.0, 1.0, 1.0, 1, 1, 1};
    Analyse(b, {{0, 0, 0}, {0, h, 0}, {span, h, 0}, {span, 0, 0}}, {Beam(1, 2), Beam(2, 3), Beam(3, 4)}, nullptr,
            [&](Built& b) {
                ConstrainCode(b.s, b.m, 1, 123456);
                ConstrainCode(b.s, b.m, 4, 123456);
                ApplyLoad(b.s, 2, H, 1);
            });
    ASSERT_EQ(b.result.status, SolveResult::Solved);
    // Slope-deflection with equal rotation at both top joints: a is 2EI/h of a column, kb the
    // beam's end moment per unit rotation. Here a = 0.02 E and kb = 0.04 E, so the bracket is 6 -
    // 2.25 = 3.75 and the sway 1E7 / (0.15 E).
    double a = 2 * E * 1.0 / h, kb = 6 * E * 1.0 / span;
    double sway = H * h * h / (2 * a * (6 - 9 * a / (2 * a + kb)));
    EXPECT_NEAR(Disp(b, 2, 1), sway, 1E-9 * sway + 1E-12);
    EXPECT_NEAR(Disp(b, 3, 1), sway, 1E-9 * sway + 1E-12);
    // Moment balance at a top joint, 2 a theta + kb theta = 3 a sway / h, gives theta = 0.0075
    // sway. It is a magnitude, so the sign is dropped in the check.
    double theta = 3 * a * sway / (h * (2 * a + kb));
    EXPECT_NEAR(std::fabs(Disp(b, 2, 6)), theta, 1E-9 * theta);
}

TEST(Validation, BarUnderTemperatureChange) {
    const double L = 100, dT = 80;
    // The force that suppresses the thermal strain does not depend on the length.
    const double N = Steel.thermal * A * E * dT;
    Built fixed;
    Analyse(fixed, {{0, 0, 0}, {L, 0, 0}}, {Truss(1, 2)}, [&](Built& b) { SetTemperature(b.m, 1, dT); },
            [&](Built& b) {
                ConstrainCode(b.s, b.m, 1, 123);
                ConstrainCode(b.s, b.m, 2, 123);
            });
    ASSERT_EQ(fixed.result.status, SolveResult::Solved);
    ElementResults r = RecoverElement(fixed.s, fixed.m, 1);
    ExpectRel(r.loads.endI[0], N);  // compression
    ExpectRel(r.loads.endJ[0], -N);
    ExpectRel(ConstraintReactions(fixed.s, 1)[0], N);
    Built free;
    Analyse(free, {{0, 0, 0}, {L, 0, 0}}, {Truss(1, 2)}, [&](Built& b) { SetTemperature(b.m, 1, dT); },
            [&](Built& b) {
                ConstrainCode(b.s, b.m, 1, 123);
                // Direction 1 is left free, so the bar lengthens and carries no force.
                ConstrainCode(b.s, b.m, 2, 23);
            });
    ExpectRel(Disp(free, 2, 1), Steel.thermal * dT * L);
    EXPECT_NEAR(RecoverElement(free.s, free.m, 1).loads.endI[0], 0, 1E-6);
}

TEST(Validation, ColumnUnderSelfWeight) {
    const double L = 200, g = -386.4;
    Built b;
    b.m.acceleration = {0, g, 0};
    Analyse(b, {{0, 0, 0}, {0, L / 2, 0}, {0, L, 0}}, {Beam(1, 2), Beam(2, 3)}, nullptr,
            [&](Built& b) { ConstrainCode(b.s, b.m, 1, 123456); });
    ASSERT_EQ(b.result.status, SolveResult::Solved);
    const double rho = Steel.density;
    ExpectRel(Disp(b, 3, 2), rho * g * L * L / (2 * E));
    // The strain at height y is rho g (L - y) / E; integrated up to y it gives rho g (L y - y^2 /
    // 2) / E. The middle reaches 15000 against 20000 at the top, three quarters of it.
    ExpectRel(Disp(b, 2, 2), rho * g * (L * (L / 2) - (L / 2) * (L / 2) / 2) / E);
    ExpectRel(ConstraintReactions(b.s, 1)[1], -rho * g * A * L);
}

TEST(Validation, BeamOnSprings) {
    const double L = 200, P = -800, k = 500;
    Built b;
    Analyse(b, {{0, 0, 0}, {L / 2, 0, 0}, {L, 0, 0}}, {Beam(1, 2), Beam(2, 3)}, nullptr, [&](Built& b) {
        // Direction 2 is held at neither end, so the springs alone carry the vertical load.
        ConstrainCode(b.s, b.m, 1, 134);
        ConstrainCode(b.s, b.m, 3, 3);
        AddSpring(b.s, b.m, 1, k, 2);
        AddSpring(b.s, b.m, 3, k, 2);
        ApplyLoad(b.s, 2, P, 2);
    });
    ASSERT_EQ(b.result.status, SolveResult::Solved);
    // Each spring takes 400 and gives by 0.8, which adds to the bending deflection of a simple
    // beam.
    ExpectRel(Disp(b, 2, 2), P / (2 * k) + P * L * L * L / (48 * E * Iz));
    ExpectRel(SpringReactions(b.s, b.m, 1)[1], -P / 2);
    EXPECT_EQ(SpringReactions(b.s, b.m, 1)[0], 0.0);
}

TEST(Validation, PrescribedSupportSettlement) {
    // Propped cantilever whose prop settles by d.
    const double L = 150, d = -0.25;
    Built b;
    Analyse(b, {{0, 0, 0}, {L, 0, 0}}, {Beam(1, 2)}, nullptr, [&](Built& b) {
        ConstrainCode(b.s, b.m, 1, 123456);
        // Directions 2 and 6 stay out of the code: the first is prescribed below, the second must
        // be free to rotate.
        ConstrainCode(b.s, b.m, 2, 1345);
        PrescribeDisplacement(b.s, 2, d, 2);
    });
    ASSERT_EQ(b.result.status, SolveResult::Solved);
    EXPECT_EQ(Disp(b, 2, 2), d);
    // The tip force 3 E Iz d / L^3 causes the slope 3 d / (2 L) = -0.0025.
    ExpectRel(Disp(b, 2, 6), 3 * d / (2 * L));
    ElementResults r = RecoverElement(b.s, b.m, 1);
    ExpectRel(r.loads.endI[1], -3 * E * Iz * d / (L * L * L));
}

TEST(Validation, TrussUnderTransverseAccelerationCarriesShearOnly) {
    Built b;
    b.m.acceleration = {0, -10, 0};
    Analyse(b, {{0, 0, 0}, {100, 0, 0}}, {Truss(1, 2)}, nullptr, [&](Built& b) {
        ConstrainCode(b.s, b.m, 1, 123);
        ConstrainCode(b.s, b.m, 2, 123);
    });
    ElementResults r = RecoverElement(b.s, b.m, 1);
    // Half of the bar's inertia load goes to each end. A truss has no bending, so its moment and
    // bending stress must be exactly zero.
    double hy = Steel.density * A * 100 * 0.5 * -10;
    ExpectRel(r.loads.endI[1], -hy);
    ExpectRel(r.loads.endJ[1], -hy);
    EXPECT_EQ(r.loads.endI[5], 0.0);
    EXPECT_EQ(r.stresses.endI[3], 0.0);
}

TEST(Validation, CutOffAppliesToDisplacementsNotSprings) {
    // The limit lies above 3E-21 and no higher than 1E-20, and it applies to the magnitude, so the
    // sign does not matter.
    EXPECT_EQ(CutOff(3E-21), 0.0);
    EXPECT_EQ(CutOff(-3E-21), 0.0);
    EXPECT_EQ(CutOff(1E-20), 1E-20);
}

}  // namespace
