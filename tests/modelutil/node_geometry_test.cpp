#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/model/record_fixture.h"
#include "modelutil/node_geometry.h"
#include "platform/text_format.h"

namespace {

void ExpectPoint(const Vec3& p, const Vec3& q, const char* what, double tol = 1e-9) {
    EXPECT_NEAR(p.x, q.x, tol) << what;
    EXPECT_NEAR(p.y, q.y, tol) << what;
    EXPECT_NEAR(p.z, q.z, tol) << what;
}

TEST(GradedFraction, EvenAndGradedLines) {
    struct Case { int n; double w; std::vector<double> t; };
    const Case cases[] = {
        {3, 1, {0, 0.5, 1}},
        {4, 2, {0, 1.0 / 7, 3.0 / 7, 1}},
        {4, 0.5, {0, 4.0 / 7, 6.0 / 7, 1}},
        {2, 37, {0, 1}},
    };
    for (const Case& c : cases)
        for (int i = 1; i <= c.n; ++i)
            EXPECT_NEAR(GradedFraction(i, c.n, c.w), c.t[i - 1], 1e-12) << c.n << " " << c.w << " " << i;
}

TEST(GradedFraction, ExtremeWeightsStillRunFromZeroToOne) {
    // 100^199 and 0.01^199 are far outside a double; the fractions are not
    // (the first ones of w = 100 are too small for a double and read 0).
    for (double w : {100.0, 0.01, 1.0000001, 50.0}) {
        const int n = 200;
        double previous = -1;
        for (int i = 1; i <= n; ++i) {
            const double t = GradedFraction(i, n, w);
            ASSERT_TRUE(std::isfinite(t)) << w << " " << i;
            EXPECT_GE(t, previous) << w << " " << i;
            EXPECT_LE(t, 1.0) << w << " " << i;
            previous = t;
        }
        EXPECT_EQ(GradedFraction(1, n, w), 0.0) << w;
        EXPECT_EQ(GradedFraction(n, n, w), 1.0) << w;
    }
    // Interval k grows as w^(k-1): with w = 100 the last interval is 99 % of the line.
    EXPECT_NEAR(GradedFraction(199, 200, 100), 0.01, 1e-12);
    EXPECT_NEAR(GradedFraction(2, 200, 0.01), 0.99, 1e-12);
}

TEST(NodeGeometry, RotationAboutACentre) {
    struct Case { Vec3 angles, centre, p, image; };
    const Case cases[] = {
        {{0, 0, 90}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
        {{90, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 90, 0}, {0, 0, 0}, {0, 0, 1}, {1, 0, 0}},
        {{0, 0, 180}, {1, 1, 0}, {2, 1, 5}, {0, 1, 5}},
        // X first, then Y: (0,1,0) -> (0,0,1) -> (1,0,0).
        {{90, 90, 0}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) ExpectPoint(RotateAbout(c.angles, c.centre, c.p), c.image, "rotate");
}

TEST(NodeGeometry, MirrorInAPlane) {
    Vec3 image;
    ASSERT_TRUE(MirrorPoint({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {3, 4, 5}, image));
    ExpectPoint(image, {3, 4, -5}, "z = 0");
    ASSERT_TRUE(MirrorPoint({2, 0, 0}, {2, 1, 0}, {2, 0, 1}, {5, 1, 1}, image));
    ExpectPoint(image, {-1, 1, 1}, "x = 2");
    image = {7, 7, 7};
    EXPECT_FALSE(MirrorPoint({0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 4, 5}, image));
    EXPECT_FALSE(MirrorPoint({1, 2, 3}, {1, 2, 3}, {0, 0, 0}, {3, 4, 5}, image));
    ExpectPoint(image, {7, 7, 7}, "refused");
}

TEST(NodeGeometry, ArcsInTwoPlanes) {
    const double h = std::sqrt(0.5);
    const std::vector<Vec3> xy = {{1, 0, 0}, {h, h, 0}, {0, 1, 0}};
    const std::vector<Vec3> xz = {{1, 0, 0}, {h, 0, h}, {0, 0, 1}};
    for (int i = 1; i <= 3; ++i) {
        const double t = GradedFraction(i, 3, 1);
        ExpectPoint(ArcPoint({0, 0, 0}, {0, 0, 0}, 1, 0, 90, t), xy[i - 1], "plane 0,0,0");
        ExpectPoint(ArcPoint({0, 0, 0}, {90, 0, 0}, 1, 0, 90, t), xz[i - 1], "plane 90,0,0");
    }
    ExpectPoint(ArcPoint({1, 2, 3}, {0, 0, 0}, 2, 0, 360, 1), {3, 2, 3}, "full turn");
}

TEST(NodeGeometry, EllipsePoints) {
    struct Case { double a0, a1, rho, t; Vec3 p; };
    const double v = 2 / std::sqrt(5.0);
    const Case cases[] = {
        {0, 90, 0, 0.5, {v, v, 0}},   // polar angle 45, not the eccentric anomaly
        {0, 90, 0, 0, {2, 0, 0}},     {0, 90, 0, 1, {0, 1, 0}},
        {180, 180, 0, 0, {-2, 0, 0}}, {270, 270, 0, 0, {0, -1, 0}},
        {-90, -90, 0, 0, {0, -1, 0}}, {-270, -270, 0, 0, {0, 1, 0}},
        {360, 360, 0, 0, {2, 0, 0}},  {135, 135, 0, 0, {-v, v, 0}},
        {0, 0, 90, 0, {0, 2, 0}},     // turned in its plane
    };
    for (const Case& c : cases)
        ExpectPoint(EllipsePoint({0, 0, 0}, {0, 0, 0}, 2, 1, c.a0, c.a1, c.rho, c.t), c.p, "ellipse");
    ExpectPoint(EllipsePoint({1, 1, 1}, {90, 0, 0}, 2, 1, 90, 90, 0, 0), {1, 1, 2}, "plane");
}

TEST(NodeGeometry, EllipseRadiiNeedOneNonZero) {
    EXPECT_FALSE(EllipseRadiiUsable(0, 0));
    EXPECT_TRUE(EllipseRadiiUsable(0, 1));
    EXPECT_TRUE(EllipseRadiiUsable(3, 0));
    // One radius 0 flattens the ellipse onto an axis, without a division by 0.
    const Vec3 p = EllipsePoint({0, 0, 0}, {0, 0, 0}, 3, 0, 30, 30, 0, 0);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(NodeGeometry, ToleranceBoxes) {
    struct Case { Vec3 p, q, t; bool within; };
    const Case cases[] = {
        {{1, 2, 3}, {1, 2, 3}, {0, 0, 0}, true},
        {{1, 2, 3}, {1, 2, 3.0000001}, {0, 0, 0}, false},
        {{1, 2, 3}, {1, 2, 3}, {-1, 0, 0}, false},
        {{0, 0, 0}, {0.01, -0.01, 0}, {0.01, 0.01, 0}, true},
        {{0, 0, 0}, {0.02, 0, 0}, {0.01, 1, 1}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(WithinTolerance(c.p, c.q, c.t), c.within);
}

TEST(NodeGeometry, ThirdNodeAngles) {
    ModelGuard guard;
    LoadModel({{0, 0, 0}, {1, 0, 0}, {0.5, 0, 1}, {0.5, -1, 0}, {0.7, 0, 0}, {0.5, 0, -1},
               {0, 5, 0}, {0, 5, 0}},
              {{1, 2, 1, 1, 1, 33}});
    struct Case { int node; bool towards; double angle; };
    const Case cases[] = {{3, true, 90},  {3, false, 270}, {4, true, 180}, {5, true, 0},
                          {5, false, 180}, {6, true, -90}, {4, false, 360}};
    for (const Case& c : cases)
        EXPECT_NEAR(ThirdNodeAngle(1, c.node, c.towards), c.angle, 1e-9) << c.node << c.towards;
    EXPECT_EQ(Model().elements[1]->rotation, 33);
}

TEST(NodeGeometry, ThirdNodeInTheVerticalPlaneOfTheElement) {
    ModelGuard guard;
    // Each third node lies in the vertical plane through its sloping element.
    // With u formed through P' = N1 + y0 these give 180 and 0 exactly; u taken as
    // d x y0 differs in its last bit, which the arc cosine turns into 1E-6 degrees.
    LoadModel({{2.3, 4.3, 0.8}, {2.7, -1.2, 0}, {0.8, 4.6, 3.8},
               {-4.6, -1, 3.5}, {-3.6, -4.7, 3}, {-0.2, -3.9, 1.3}},
              {{1, 2, 1, 1, 1, 0}, {4, 5, 1, 1, 1, 0}});
    EXPECT_EQ(ThirdNodeAngle(1, 3, true), 180);
    EXPECT_EQ(ThirdNodeAngle(2, 6, true), 0);
    EXPECT_EQ(RealToSci(ThirdNodeAngle(2, 6, true), 4, 2), " 0.0000E+00");
}

TEST(NodeGeometry, ThirdNodeAngleTurnsLocalYTowardsTheNode) {
    ModelGuard guard;
    // A sloping element and a node off its axis: with the angle set, local y
    // points at the node's side of the axis and local z is square to it.
    LoadModel({{1, 2, 3}, {4, 6, 3.5}, {0, 9, -4}}, {{1, 2, 1, 1, 1, 0}});
    Model().elements[1]->rotation = ThirdNodeAngle(1, 3, true);
    const LocalFrame f = LocalAxes(1);
    const Vec3 a = NodePosition(1), c = NodePosition(3);
    const double r[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
    const double y = f.r[1][0] * r[0] + f.r[1][1] * r[1] + f.r[1][2] * r[2];
    const double z = f.r[2][0] * r[0] + f.r[2][1] * r[1] + f.r[2][2] * r[2];
    EXPECT_GT(y, 0);
    EXPECT_NEAR(z, 0, 1e-9);
}

}  // namespace
