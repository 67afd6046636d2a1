// The view of the open view window: fitting, kept view, 3D drawing primitives.
#include "graphics/view.h"

#include <algorithm>
#include <cmath>

#include "model/records.h"
#include "platform/graph.h"
#include "ui/graphic_window.h"
#include "ui/graphic_window_device.h"


// A width of 0 or less replaces the height too, so a height passed without a width is ignored.
void CreateViewState(int width, int height, double aspect) {
    if (width <= 0) {
        width = ViewWindow.innerWidth;
        height = ViewWindow.innerHeight;
    }
    if (aspect <= 0) aspect = Graphics().aspect;
    const DisplaySettings& c = Settings();
    InitViewState(View(), width, height, aspect, c.viewMin, c.viewMax, c.viewAngles);
}

void FitView(ViewState& v) {
    v.zoomAllowance = 2000;
    const DisplaySettings& c = Settings();
    // The box starts inside out, so the first point sets both corners. Depth is not fitted: z
    // keeps the configured range.
    Vec3 lo{1e35, 1e35, c.viewMin.z};
    Vec3 hi{-1e35, -1e35, c.viewMax.z};
    auto widen = [&](double u, double w) {
        lo[0] = std::min(lo[0], u);
        hi[0] = std::max(hi[0], u);
        lo[1] = std::min(lo[1], w);
        hi[1] = std::max(hi[1], w);
    };
    const ModelData& m = Model();
    if (m.nodeCount > 0) {
        for (int n = 1; n <= m.nodeCount && n <= MaxNodes; ++n) {
            if (!m.nodes[n]) continue;
            double u, w;
            ViewCoordinates(v, m.nodes[n]->position, u, w);
            widen(u, w);
        }
    } else {
        // Without nodes the configured box is taken directly as view coordinates, with no
        // projection.
        widen(c.viewMin.x, c.viewMin.y);
        widen(c.viewMax.x, c.viewMax.y);
    }
    // The origin joins the box even when it lies away from the nodes. It also gives the box a real
    // extent if every node slot was empty.
    double u, w;
    ViewCoordinates(v, v.origin, u, w);
    widen(u, w);
    for (int i = 0; i < 2; ++i) {
        // A direction without extent is opened by one unit each way: 3 to 3 becomes 2 to 4.
        if (hi[i] - lo[i] < 1e-15) {
            lo[i] -= 1.0;
            hi[i] += 1.0;
        }
    }
    SetWorldWindow(v, lo, hi, 0.08);
    // Must follow SetWorldWindow, since it uses the final width: a window 50 wide with load factor
    // 1 gives 3.
    LoadSymbolSize() = (v.x1 - v.x0) * 0.06 * LoadDisplayFactor();
}

void FitView() { FitView(View()); }

namespace {

// Pixel coordinates without rounding to 16 bits, for drawing lines.
void ProjectExact(const ViewState& v, const Vec3& p, double& px, double& py) {
    double u, w;
    ViewCoordinates(v, p, u, w);
    px = (u - v.x0) / v.sx;
    // Rows count downwards from the top edge: with y1 = 10 and sy = 0.1, w = 8 lands on row 20.
    py = (v.y1 - w) / v.sy;
}

// Cuts the segment to a box well beyond the window so that a deep zoom never
// hands the library coordinates that overflow; the visible part is unchanged.
bool ClipToSafeBox(double& xa, double& ya, double& xb, double& yb) {
    constexpr double Lim = 16000;
    if (std::fabs(xa) < Lim && std::fabs(ya) < Lim && std::fabs(xb) < Lim && std::fabs(yb) < Lim)
        return true;
    // t0 and t1 bound the part of the segment still inside, as fractions of its length. From (0,0)
    // to (32000,0), the right-hand limit gives r = 16000/32000, so t1 becomes 0.5 and the end
    // moves to 16000.
    double t0 = 0, t1 = 1;
    const double dx = xb - xa, dy = yb - ya;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {xa + Lim, Lim - xa, ya + Lim, Lim - ya};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this side: either wholly outside it, or not limited by it.
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, r);
        else t1 = std::min(t1, r);
        if (t0 > t1) return false;
    }
    const double ax = xa, ay = ya;
    xa = ax + t0 * dx;
    ya = ay + t0 * dy;
    xb = ax + t1 * dx;
    yb = ay + t1 * dy;
    // Infinite or NaN input ends up here and the line is dropped.
    return std::isfinite(xa) && std::isfinite(ya) && std::isfinite(xb) && std::isfinite(yb);
}

}  // namespace

ScreenPoint ScreenPosition(const Vec3& p) {
    ScreenPoint s;
    ProjectExact(View(), p, s.x, s.y);
    return s;
}

namespace {
// Halves away from zero, as lround, without the library call: the clipped
// coordinates are well inside the range of int.
int RoundPixel(double v) { return v >= 0 ? int(v + 0.5) : -int(0.5 - v); }
}  // namespace

// Clipping comes before rounding because converting a double beyond the range of int is undefined.
void DrawScreenLine(ScreenPoint a, ScreenPoint b) {
    if (!ClipToSafeBox(a.x, a.y, b.x, b.y)) return;
    gr::Line(RoundPixel(a.x), RoundPixel(a.y), RoundPixel(b.x), RoundPixel(b.y));
}

void DrawLine3D(const Vec3& a, const Vec3& b) { DrawScreenLine(ScreenPosition(a), ScreenPosition(b)); }

void DrawAxis3D(const Vec3& a, const Vec3& b, char letter) {
    DrawLine3D(a, b);
    const std::string text(1, letter);
    const Pixel p = Project(View(), b);
    // Only the letter is left out when its box would cross the window edge; the axis line is
    // already drawn.
    if (!LabelFits(View(), p.x, p.y, gr::TextWidth(text) / 2, gr::TextHeight(text) / 2)) return;
    gr::SetTextJustify(gr::CenterText, gr::CenterText);
    gr::OutTextXY(p.x, p.y, text);
    gr::SetTextJustify(gr::LeftText, gr::TopText);
}

// StartView restores this box with margin 0, so the margin already in it is not added again.
void KeepView() {
    const ViewState& v = View();
    KeptView.min = {v.x0, v.y0, v.z0};
    KeptView.max = {v.x1, v.y1, v.z1};
    KeptView.angles = {v.ax, v.ay, v.az};
}
