// Circles, arcs, ellipses and pie slices.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/graph.h"
#include "platform/graph_state.h"

namespace gr {

using detail::S;

namespace {

struct Offset { int dx, dy; };

// Radii are 16-bit on the PC; larger ones would only cost memory and time.
constexpr int MaxRadius = 32767;
int Radius(int r) { return std::min(r, MaxRadius); }

// The outline points of the first quadrant (dx, dy >= 0, dy measured downwards):
// the nearest pixel of the true ellipse in every column and in every row, so the
// outline has no gaps where it is steep or flat.
std::vector<Offset> ComputeQuadrantPoints(int rx, int ry) {
    std::vector<Offset> pts;
    if (rx <= 0 || ry <= 0) {
        for (int d = 0; d <= std::max(rx, ry); ++d) pts.push_back(rx <= 0 ? Offset{0, d} : Offset{d, 0});
        return pts;
    }
    for (int dx = 0; dx <= rx; ++dx) {
        double t = double(dx) / rx;
        pts.push_back({dx, int(std::lround(ry * std::sqrt(std::max(0.0, 1 - t * t))))});
    }
    for (int dy = 0; dy <= ry; ++dy) {
        double t = double(dy) / ry;
        pts.push_back({int(std::lround(rx * std::sqrt(std::max(0.0, 1 - t * t)))), dy});
    }
    std::sort(pts.begin(), pts.end(), [](Offset a, Offset b) { return a.dx != b.dx ? a.dx < b.dx : a.dy < b.dy; });
    pts.erase(std::unique(pts.begin(), pts.end(), [](Offset a, Offset b) { return a.dx == b.dx && a.dy == b.dy; }),
              pts.end());
    return pts;
}

// Symbols draw the same few small radii again and again: the last ones are kept.
const std::vector<Offset>& QuadrantPoints(int rx, int ry) {
    struct Kept {
        int rx = -1, ry = -1;
        std::vector<Offset> pts;
    };
    static Kept kept[8];
    static int next = 0;
    for (const Kept& k : kept)
        if (k.rx == rx && k.ry == ry) return k.pts;
    Kept& k = kept[next];
    next = (next + 1) % 8;
    k.rx = rx;
    k.ry = ry;
    k.pts = ComputeQuadrantPoints(rx, ry);
    return k.pts;
}

int CircleYRadius(int r) {
    const DeviceInfo& d = S().device;
    return int(std::lround(double(Radius(r)) * d.xAspect / d.yAspect));
}

// Parametric angle in degrees 0..360 of an outline offset (y up).
double AngleOf(int dx, int dy, int rx, int ry) {
    double a = std::atan2(-double(dy) * std::max(rx, 1), double(dx) * std::max(ry, 1)) * 180.0 / M_PI;
    return a < 0 ? a + 360.0 : a;
}

bool InArc(double a, int start, int end) {
    double s = std::fmod(double(start), 360.0), e = std::fmod(double(end), 360.0);
    if (s < 0) s += 360;
    if (e < 0) e += 360;
    if (end - start >= 360) return true;
    return s <= e ? (a >= s - 1e-9 && a <= e + 1e-9) : (a >= s - 1e-9 || a <= e + 1e-9);
}

// Chords for a vector device: about 3 pixels long, at most 5 degrees, at least
// 8 to a whole turn.
int ChordCount(double degrees, int rx, int ry) {
    const double length = degrees * M_PI / 180.0 * std::max(rx, ry);
    const int byLength = int(std::ceil(length / 3.0)), byAngle = int(std::ceil(degrees / 5.0));
    return std::max({1, int(std::ceil(degrees / 45.0)), std::min(byLength, byAngle)});
}

// A vector device takes the outline as chords.
void VectorOutline(int cx, int cy, int start, int end, int rx, int ry, uint8_t c) {
    if (!S().canvas || !S().canvas->WantsVectors()) return;
    double a0 = start, a1 = end;
    if (a1 < a0) a1 += 360;
    if (end - start >= 360) a0 = 0, a1 = 360;
    const int steps = ChordCount(a1 - a0, rx, ry);
    double px = 0, py = 0;
    for (int k = 0; k <= steps; ++k) {
        double a = (a0 + (a1 - a0) * k / steps) * M_PI / 180.0;
        double x = cx + rx * std::cos(a), y = cy - ry * std::sin(a);
        if (k > 0) detail::VectorSegment(px, py, x, y, c);
        px = x, py = y;
    }
}

void OutlineOnce(int cx, int cy, int start, int end, int rx, int ry) {
    uint8_t c = detail::Displayed(S().colour);
    const bool whole = end - start >= 360;
    VectorOutline(cx, cy, start, end, rx, ry, c);
    if (!S().canvas || !S().canvas->WantsPixels()) return;
    for (const Offset& o : QuadrantPoints(rx, ry)) {
        const Offset mirrored[4] = {{o.dx, o.dy}, {-o.dx, o.dy}, {o.dx, -o.dy}, {-o.dx, -o.dy}};
        for (int k = 0; k < 4; ++k) {
            const Offset& m = mirrored[k];
            if (k > 0 && ((k & 1 && o.dx == 0) || (k & 2 && o.dy == 0))) continue;  // no double plots
            if (whole || InArc(AngleOf(m.dx, m.dy, rx, ry), start, end)) detail::PlotAbs(cx + m.dx, cy + m.dy, c, CopyPut);
        }
    }
}

// Thick outlines add the ellipses one pixel inside and outside.
void Outline(int x, int y, int start, int end, int rx, int ry) {
    rx = Radius(rx), ry = Radius(ry);
    int cx = x + S().viewport.x1, cy = y + S().viewport.y1;
    OutlineOnce(cx, cy, start, end, rx, ry);
    if (S().thickness == ThickWidth) {
        if (rx > 1 && ry > 1) OutlineOnce(cx, cy, start, end, rx - 1, ry - 1);
        OutlineOnce(cx, cy, start, end, rx + 1, ry + 1);
    }
}

}  // namespace

void Circle(int x, int y, int radius) { Outline(x, y, 0, 360, radius, CircleYRadius(radius)); }

void Arc(int x, int y, int startAngle, int endAngle, int radius) {
    Outline(x, y, startAngle, endAngle, radius, CircleYRadius(radius));
}

void Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius) {
    Outline(x, y, startAngle, endAngle, xRadius, yRadius);
}

// Filled with the fill style row by row out to the outline, then outlined.
void FillEllipse(int x, int y, int xRadius, int yRadius) {
    xRadius = Radius(std::abs(xRadius)), yRadius = Radius(std::abs(yRadius));
    std::vector<int> half(size_t(yRadius) + 1, -1);
    for (const Offset& o : QuadrantPoints(xRadius, yRadius))
        if (o.dy <= yRadius) half[size_t(o.dy)] = std::max(half[size_t(o.dy)], o.dx);
    int cx = x + S().viewport.x1, cy = y + S().viewport.y1;
    if (S().canvas && S().canvas->WantsVectors()) {
        std::vector<Point> ring;
        const int corners = ChordCount(360, xRadius, yRadius);
        for (int k = 0; k < corners; ++k) {
            double a = k * 2 * M_PI / corners;
            ring.push_back({cx + int(std::lround(xRadius * std::cos(a))), cy - int(std::lround(yRadius * std::sin(a)))});
        }
        detail::EmitVectorArea(ring.data(), ring.size(), detail::Displayed(S().fillColour), false);
    }
    for (int dy = 0; dy <= yRadius; ++dy) {
        if (half[size_t(dy)] < 0) continue;
        detail::FillSpan(cx - half[size_t(dy)], cx + half[size_t(dy)], cy + dy);
        if (dy) detail::FillSpan(cx - half[size_t(dy)], cx + half[size_t(dy)], cy - dy);
    }
    Outline(x, y, 0, 360, xRadius, yRadius);
}

void PieSlice(int x, int y, int startAngle, int endAngle, int radius) {
    radius = Radius(radius);
    int ry = CircleYRadius(radius);
    if (endAngle < startAngle) endAngle += 360;
    std::vector<Point> pts{{x, y}};
    for (int a = startAngle;; ++a) {
        int t = std::min(a, endAngle);
        double r = t * M_PI / 180.0;
        pts.push_back({x + int(std::lround(radius * std::cos(r))), y - int(std::lround(ry * std::sin(r)))});
        if (t == endAngle) break;
    }
    std::vector<Point> abs = pts;
    for (Point& p : abs) p.x += S().viewport.x1, p.y += S().viewport.y1;
    detail::FillPolygonAbs(abs.data(), abs.size());
    Arc(x, y, startAngle, endAngle, radius);
    Line(x, y, pts[1].x, pts[1].y);
    Line(x, y, pts.back().x, pts.back().y);
}

}  // namespace gr
