/*
 * Checks how a view turns world coordinates into window pixels and how fitting, zooming and
 * turning change that mapping. MakeView builds a fresh local state for each test, so a test sees
 * only the changes it makes itself. The setters alter the world window or the angles, and Project,
 * ViewCoordinates and LabelFits then show the effect. Two things live outside the local state: the
 * model filled by LoadModel, which FitView measures, and the pair View() and KeptView behind
 * KeepView.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "graphics/startup.h"
#include "graphics/view.h"
#include "tests/model/record_fixture.h"

namespace {

ViewState MakeView(int w = 400, int h = 300, double aspect = 1.0) {
    ViewState v;
    const Vec3 lo{-25, -25, -25}, hi{25, 25, 25}, angles;
    InitViewState(v, w, h, aspect, lo, hi, angles);
    return v;
}

TEST(View, IdentityProjectionAtZeroAngles) {
    ViewState v = MakeView();
    const Pixel p = Project(v, {1, 2, 3});
    EXPECT_EQ(p.x, std::lround((1 - v.x0) / v.sx));
    EXPECT_EQ(p.y, std::lround((v.y1 - 2) / v.sy));
    // The box of 50 x 50 with 10 % margin fills the height of a 400 x 300 window.
    EXPECT_DOUBLE_EQ(v.y0, -30);
    EXPECT_DOUBLE_EQ(v.y1, 30);
    EXPECT_DOUBLE_EQ(v.sy, 60.0 / 300);
    // With sy = 0.2 and square pixels the 400 pixels span 80 units, so the window grows beyond the
    // box sideways instead of stretching the picture.
    EXPECT_DOUBLE_EQ(v.x1 - v.x0, 400 * v.sx);
}

TEST(View, AnglesAreNormalised) {
    // A full turn of 360 or -360 stays as it is; beyond it the remainder keeps its sign: 725 - 720
    // = 5, -370 + 360 = -10.
    struct Case { double in, out; };
    // Huge and non-numeric angles (a damaged configuration) must neither hang nor poison the view.
    const Case cases[] = {{400, 40}, {-400, -40}, {360, 360},    {-360, -360},
                          {725, 5},  {-370, -10}, {HUGE_VAL, 0}, {NAN, 0}};
    ViewState v = MakeView();
    for (const Case& c : cases) {
        SetOrientation(v, c.in, c.in, c.in);
        EXPECT_DOUBLE_EQ(v.ax, c.out) << c.in;
        EXPECT_DOUBLE_EQ(v.az, c.out) << c.in;
    }
    // In double arithmetic 1e300 - 360 is still 1e300, so reducing by repeated subtraction would
    // never end. Only the bound is checked here.
    SetOrientation(v, 1e300, -1e300, 0);
    EXPECT_LE(std::fabs(v.ax), 360);
    EXPECT_LE(std::fabs(v.ay), 360);
}

TEST(View, StandardViewsShowTheExpectedAxes) {
    struct Case { double ax, ay, az; Vec3 right, up; };
    const Case cases[] = {
        {0, 0, 0, {1, 0, 0}, {0, 1, 0}},      // top: X right, Y up
        {-90, 0, 0, {1, 0, 0}, {0, 0, 1}},    // front: X right, Z up
        {-90, -90, 0, {0, 1, 0}, {0, 0, 1}},  // right: Y right, Z up
    };
    ViewState v = MakeView();
    for (const Case& c : cases) {
        SetOrientation(v, c.ax, c.ay, c.az);
        double u, w;
        // The tolerance is needed because the cosine of 90 degrees does not come out as exactly
        // zero.
        ViewCoordinates(v, c.right, u, w);
        EXPECT_NEAR(u, 1, 1e-12);
        EXPECT_NEAR(w, 0, 1e-12);
        ViewCoordinates(v, c.up, u, w);
        EXPECT_NEAR(u, 0, 1e-12);
        EXPECT_NEAR(w, 1, 1e-12);
    }
}

TEST(View, FrontShowsAFlatModelEdgeOn) {
    ViewState v = MakeView();
    SetOrientation(v, -90, 0, 0);
    // All three points have z = 0, and the front view shows Z upwards, so they must share one
    // pixel row.
    const Pixel a = Project(v, {0, 0, 0}), b = Project(v, {10, 10, 0}), c = Project(v, {-5, 20, 0});
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.y, c.y);
    EXPECT_NE(a.x, b.x);
}

TEST(View, RotationTurnsAboutTheViewOrigin) {
    ViewState v = MakeView();
    v.origin[0] = 3;
    v.origin[1] = 4;
    v.origin[2] = 5;
    SetOrientation(v, 30, 60, 90);
    double u, w;
    // The origin itself keeps its coordinates (3, 4) under any angles; it is not shifted to (0,
    // 0).
    ViewCoordinates(v, {3, 4, 5}, u, w);
    EXPECT_NEAR(u, 3, 1e-12);
    EXPECT_NEAR(w, 4, 1e-12);
}

TEST(View, SquareBoxStaysSquareOnWidePixels) {
    // EGA 640 x 350: pixels are wider than high.
    ViewState v = MakeView(435, 457, 0.775);
    const Vec3 lo{0, 0, 0}, hi{10, 10, 0};
    // The width decides: 11.6 units over 435 pixels give sx near 0.0267 and sy near 0.0344. Ten
    // units are then about 375 pixels across and 291 down, and 375 * 0.775 is about 291.
    SetWorldWindow(v, lo, hi, 0.08);
    EXPECT_DOUBLE_EQ(v.sy, v.sx / 0.775);
    const Pixel a = Project(v, {0, 0, 0}), b = Project(v, {10, 10, 0});
    // Same length on screen in both directions, measured in square units.
    EXPECT_NEAR((b.x - a.x) * 0.775, double(a.y - b.y), 1.0);
}

TEST(View, SingleNodeFitsIntoATwoUnitBoxWithMargin) {
    ModelGuard guard;
    LoadModel({{5, 7, 1}});
    ViewState v = MakeView(300, 300);
    v.origin[0] = 5;  // keep the origin on the node so only the node decides
    v.origin[1] = 7;
    SetOrientation(v, 0, 0, 0);
    FitView(v);
    // A lone node has no extent, so it gets one unit on each side, and 8 % of the width 2 adds
    // 0.16.
    EXPECT_NEAR(v.x0, 4 - 0.16, 1e-12);
    EXPECT_NEAR(v.x1, 6 + 0.16, 1e-12);
    EXPECT_NEAR(v.y0, 6 - 0.16, 1e-12);
    EXPECT_NEAR(v.y1, 8 + 0.16, 1e-12);
    EXPECT_DOUBLE_EQ(v.zoomAllowance, 2000);
}

TEST(View, FitKeepsTheOriginInside) {
    ModelGuard guard;
    LoadModel({{10, 10, 0}, {20, 12, 0}});
    ViewState v = MakeView(300, 300);
    FitView(v);
    const Pixel o = Project(v, {0, 0, 0});
    // With a label of no size, LabelFits only asks whether the point lies strictly inside the
    // window.
    EXPECT_TRUE(LabelFits(v, o.x, o.y, 0, 0));
    const Pixel far = Project(v, {20, 12, 0});
    EXPECT_TRUE(LabelFits(v, far.x, far.y, 0, 0));
}

TEST(View, FitWithoutNodesUsesTheConfiguredBox) {
    ModelGuard guard;
    LoadModel({});
    ViewState v = MakeView(300, 300);
    FitView(v);
    // Configured box -25..25 with 8 % margin.
    EXPECT_NEAR(v.x0, -25 - 4, 1e-12);
    EXPECT_NEAR(v.x1, 25 + 4, 1e-12);
}

TEST(View, LabelFitsIsStrict) {
    ViewState v = MakeView(100, 80);
    struct Case { int px, py; bool fits; };
    // Touching the edge counts as outside: 5 - 5 = 0 and 95 + 5 = 100 fail, 6 and 94 pass.
    const Case cases[] = {{50, 40, true}, {4, 40, false}, {5, 40, false}, {6, 40, true},
                          {95, 40, false}, {94, 40, true}, {50, 4, false}, {50, 76, false}};
    for (const Case& c : cases) EXPECT_EQ(LabelFits(v, c.px, c.py, 5, 4), c.fits) << c.px << "," << c.py;
}

TEST(View, DeepZoomSaturatesInsteadOfWrapping) {
    ViewState v = MakeView(400, 300);
    const Vec3 lo{0, 0, 0}, hi{1e-6, 1e-6, 0};
    SetWorldWindow(v, lo, hi, 0);
    // One pixel covers about 3.3e-9 units, so 1000 units are some 3e11 pixels, far beyond 16 bits.
    const Pixel p = Project(v, {1000, -1000, 0});
    EXPECT_EQ(p.x, 32767);
    EXPECT_EQ(p.y, 32767);
}

TEST(View, ZeroSizedBoxStillGivesAUsableScale) {
    ViewState v = MakeView(400, 300);
    const Vec3 pt{2, 3, 0};
    SetWorldWindow(v, pt, pt, 0.08);
    // Project divides by the scales, so a box without extent must not make them zero.
    EXPECT_GT(v.sx, 0);
    EXPECT_GT(v.sy, 0);
    const Pixel p = Project(v, {2, 3, 0});
    EXPECT_TRUE(LabelFits(v, p.x, p.y, 0, 0));
}

TEST(View, KeptViewRestoresTheSameWindow) {
    ViewState& v = View();
    v = MakeView(435, 457);
    SetOrientation(v, 10, 20, 30);
    const Vec3 lo{1, 2, 3}, hi{7, 5, 9};
    SetWorldWindow(v, lo, hi, 0.08);
    KeepView();
    ViewState copy = MakeView(435, 457);
    // The margin is 0 because the kept box already includes it; adding 8 % again would widen the
    // window.
    SetWorldWindow(copy, KeptView.min, KeptView.max, 0);
    SetOrientation(copy, KeptView.angles[0], KeptView.angles[1], KeptView.angles[2]);
    EXPECT_NEAR(copy.x0, v.x0, 1e-9);
    EXPECT_NEAR(copy.y1, v.y1, 1e-9);
    EXPECT_NEAR(copy.sx, v.sx, 1e-12);
    EXPECT_DOUBLE_EQ(copy.az, 30);
}

}  // namespace

namespace {

TEST(View, ZoomUsesUpTheAllowance) {
    ViewState v = MakeView(400, 300);
    // Each zoom divides the allowance by its factor: 2000 / 2 / 2 / 2 = 250. A factor of 300
    // exceeds that and must leave the view untouched.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(ZoomAt(v, 2, 200, 150));
    EXPECT_DOUBLE_EQ(v.zoomAllowance, 250);
    const ViewState before = v;
    EXPECT_FALSE(ZoomAt(v, 300, 10, 10));
    EXPECT_DOUBLE_EQ(v.x0, before.x0);
    EXPECT_DOUBLE_EQ(v.zoomAllowance, 250);
}

TEST(View, ZoomCentresThePickedPoint) {
    ViewState v = MakeView(400, 300);
    const double wx = v.x0 + 100 * v.sx, wy = v.y1 - 50 * v.sy;  // world point under (100, 50)
    const double width = v.x1 - v.x0;
    ASSERT_TRUE(ZoomAt(v, 4, 100, 50));
    EXPECT_NEAR((v.x0 + v.x1) / 2, wx, 1e-9);
    EXPECT_NEAR((v.y0 + v.y1) / 2, wy, 1e-9);
    EXPECT_NEAR(v.x1 - v.x0, width / 4, 1e-9);
    const Pixel p = Project(v, {wx, wy, 0});
    EXPECT_EQ(p.x, 200);
    EXPECT_EQ(p.y, 150);
}

}  // namespace
