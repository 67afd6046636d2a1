// Pixels, lines, rectangles, bars and polygons.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/graph.h"
#include "platform/graph_state.h"

namespace gr {
namespace detail {

namespace {

// Floor division for possibly negative numerators (denominator > 0).
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
// Mirrors FloorDiv: CeilDiv(7, 2) is -FloorDiv(-7, 2) = -(-4) = 4.
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// The standard fill patterns, 8 rows of 8 pixels, most significant bit leftmost.
const uint8_t kFills[12][8] = {
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},  // empty
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},  // solid
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},  // lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // light slashes
    {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},  // slashes
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},  // backslashes
    {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},  // light backslashes
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},  // hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // cross-hatch
    {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33},  // interleave
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},  // wide dots
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},  // close dots
};

}  // namespace

// Has no clip or canvas test of its own, so the caller must have made both. The exclusive or works
// on logical colours: with the plain 16-colour palette, 15 over 4 gives 11, and 15 again brings
// back 4.
void PlotOther(int x, int y, uint8_t displayed, int mode) {
    State& s = S();
    if (mode == XorPut)
        displayed = Displayed(Logical(s.canvas->Pixel(x, y)) ^ Logical(displayed));
    s.canvas->Plot(x, y, displayed);
}

// Pixel i of the line (0..n along the major axis) has minor offset
// floor((2 i m + n) / 2n): the nearest pixel to the true line, so both ends are
// exact. Clipping narrows the range of i; the pattern phase stays that of i.
void RawLine(int x1, int y1, int x2, int y2, uint16_t pattern, uint8_t displayed, int mode) {
    State& s = S();
    if (!s.canvas || s.clipX1 > s.clipX2 || s.clipY1 > s.clipY2) return;
    // 64-bit values keep products such as 2 * n * jLo from overflowing for lines that reach far
    // outside the screen.
    int64_t dx = int64_t(x2) - x1, dy = int64_t(y2) - y1;
    bool xMajor = std::llabs(dx) >= std::llabs(dy);
    int64_t n = xMajor ? std::llabs(dx) : std::llabs(dy), m = xMajor ? std::llabs(dy) : std::llabs(dx);
    // With the directions split off, i and j both count upwards from 0 whichever way the line
    // runs.
    int sMaj = (xMajor ? dx : dy) < 0 ? -1 : 1, sMin = (xMajor ? dy : dx) < 0 ? -1 : 1;
    int64_t a0 = xMajor ? x1 : y1, b0 = xMajor ? y1 : x1;
    int64_t aLo = xMajor ? s.clipX1 : s.clipY1, aHi = xMajor ? s.clipX2 : s.clipY2;
    int64_t bLo = xMajor ? s.clipY1 : s.clipX1, bHi = xMajor ? s.clipY2 : s.clipX2;
    int64_t iLo = 0, iHi = n;
    // A line wholly inside the clip keeps its whole range; the narrowing below
    // would give the same.
    const bool inside = x1 >= s.clipX1 && x1 <= s.clipX2 && x2 >= s.clipX1 && x2 <= s.clipX2 &&
                        y1 >= s.clipY1 && y1 <= s.clipY2 && y2 >= s.clipY1 && y2 <= s.clipY2;
    if (!inside) {
        // Range of i from the major axis.
        iLo = std::max<int64_t>(sMaj > 0 ? aLo - a0 : a0 - aHi, 0);
        iHi = std::min<int64_t>(sMaj > 0 ? aHi - a0 : a0 - aLo, n);
        // Range of the minor offset j, then of i through j(i).
        int64_t jLo = sMin > 0 ? bLo - b0 : b0 - bHi, jHi = sMin > 0 ? bHi - b0 : b0 - bLo;
        jLo = std::max<int64_t>(jLo, 0);
        jHi = std::min<int64_t>(jHi, m);
        if (jLo > jHi) return;
        // A line without minor movement has j = 0 throughout, and dividing by 2 * m would divide
        // by zero.
        if (m > 0) {
            // Solves j(i) >= jLo for i. With n = 10, m = 4 and jLo = 2 this is ceil(30 / 8) = 4: i
            // = 3 still gives 34 / 20 = 1, i = 4 gives 42 / 20 = 2.
            iLo = std::max(iLo, CeilDiv(2 * n * jLo - n, 2 * m));
            // The last i before j reaches jHi + 1. With the same line and jHi = 3 it is floor(69 /
            // 8) = 8, as i = 9 would give 82 / 20 = 4.
            iHi = std::min(iHi, FloorDiv(2 * n * (jHi + 1) - n - 1, 2 * m));
        }
        if (iLo > iHi) return;
    }
    // A single point has n = 0; the divisor 1 then avoids dividing by zero and leaves j and r at
    // 0.
    int64_t twoN = n > 0 ? 2 * n : 1;
    // Starts the error term at iLo as if the line had been stepped from 0, so a clipped line
    // covers the same pixels as the whole one. In the example above iLo = 4 gives j = 2 and r = 2.
    int64_t num = 2 * iLo * m + n;
    int64_t j = num / twoN, r = num % twoN;
    int64_t firstA = a0 + sMaj * iLo, firstB = b0 + sMin * j;
    // Plain writes go straight into a raster: the symbols of a full redraw are
    // many short lines.
    Raster* direct = mode == XorPut ? nullptr : s.direct;
    if (direct && pattern == 0xFFFF && !s.canvas->WantsVectors()) {
        const int64_t w = direct->width;
        const int64_t stepMaj = xMajor ? sMaj : sMaj * w, stepMin = xMajor ? sMin * w : sMin;
        // From here one index replaces the coordinates: a step in x is 1 and a step in y is w. No
        // bounds test is needed in the loop, since i was already narrowed to the clip rectangle.
        int64_t at = xMajor ? firstB * w + firstA : firstA * w + firstB;
        for (int64_t i = iLo; i <= iHi; ++i) {
            direct->pixels[size_t(at)] = displayed;
            at += stepMaj;
            r += 2 * m;
            // As m is at most n, r grows by no more than twoN, so a single subtraction is enough
            // and the minor axis moves at most one pixel per step.
            if (r >= twoN) { r -= twoN; at += stepMin; }
        }
        return;
    }
    const int64_t last = s.canvas->WantsPixels() ? iHi : iLo - 1;  // a vector device takes the line whole
    for (int64_t i = iLo; i <= last; ++i) {
        // Bit 15 belongs to the line's first pixel. With 0xCCCC, i = 0 and 1 are drawn, 2 and 3
        // left out, and so on.
        if ((pattern >> (15 - (i & 15))) & 1) {
            int64_t a = a0 + sMaj * i, b = b0 + sMin * j;
            int px = int(xMajor ? a : b), py = int(xMajor ? b : a);
            if (direct) direct->pixels[size_t(py) * direct->width + px] = displayed;
            else if (mode == XorPut) PlotAbs(px, py, displayed, mode);
            else s.canvas->Plot(px, py, displayed);
        }
        r += 2 * m;
        if (r >= twoN) { r -= twoN; ++j; }
    }
    if (s.canvas->WantsVectors() && !s.inText) {
        // Worked out afresh, since j has either run past the end in the loop or, without pixels,
        // never moved. For n = 10, m = 4 and iHi = 10 it is 90 / 20 = 4.
        int64_t lastJ = (2 * iHi * m + n) / twoN;
        int64_t la = a0 + sMaj * iHi, lb = b0 + sMin * lastJ;
        s.canvas->VectorLine(int(xMajor ? firstA : firstB), int(xMajor ? firstB : firstA),
                             int(xMajor ? la : lb), int(xMajor ? lb : la), displayed, pattern);
    }
}

void EmitVectorArea(const Point* pts, size_t n, uint8_t ink, bool solid) {
    State& s = S();
    if (!s.canvas || !s.canvas->WantsVectors() || n < 3) return;
    // The area only points into this vector, which ends with the call, so VectorFill must not keep
    // the pointer.
    std::vector<int> xy;
    xy.reserve(2 * n);
    for (size_t k = 0; k < n; ++k) xy.push_back(pts[k].x), xy.push_back(pts[k].y);
    ::VectorArea a;
    a.xy = xy.data();
    a.points = n;
    const uint8_t* pat = s.fillPattern == UserFill ? s.userFill : kFills[s.fillPattern];
    bool full = solid || std::all_of(pat, pat + 8, [](uint8_t r) { return r == 0xFF; });
    bool empty = !solid && std::all_of(pat, pat + 8, [](uint8_t r) { return r == 0; });
    // A null pattern means one plain colour in ink: the given ink for a full pattern, the
    // background for an empty one. The solid flag overrides the current fill pattern, as clearing
    // needs.
    a.pattern = full || empty ? nullptr : pat;
    a.ink = empty ? Displayed(s.bkColour) : ink;
    a.paper = Displayed(s.bkColour);
    // The points are passed unclipped; the canvas gets the rectangle along with them.
    a.clipX1 = s.clipX1, a.clipY1 = s.clipY1, a.clipX2 = s.clipX2, a.clipY2 = s.clipY2;
    s.canvas->VectorFill(a);
}

// Liang-Barsky against the clip rectangle, then one vector line.
void VectorSegment(double x1, double y1, double x2, double y2, uint8_t displayed) {
    State& s = S();
    if (!s.canvas || !s.canvas->WantsVectors() || s.inText) return;
    double t0 = 0, t1 = 1, dx = x2 - x1, dy = y2 - y1;
    // One entry each for the left, right, top and bottom edge; a negative q means that the start
    // lies outside that edge.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - s.clipX1, s.clipX2 - x1, y1 - s.clipY1, s.clipY2 - y1};
    for (int i = 0; i < 4; ++i) {
        // The segment runs parallel to this edge, so it is either wholly outside it or not limited
        // by it.
        if (p[i] == 0) {
            if (q[i] < 0) return;
            continue;
        }
        double r = q[i] / p[i];
        // A negative p enters across the edge and raises t0, a positive one leaves and lowers t1.
        // From x = -10 to 10 with the clip starting at 0, r = -10 / -20 = 0.5, so the line starts
        // at x = 0.
        if (p[i] < 0) t0 = std::max(t0, r);
        else t1 = std::min(t1, r);
        if (t0 > t1) return;
    }
    s.canvas->VectorLine(int(std::lround(x1 + t0 * dx)), int(std::lround(y1 + t0 * dy)),
                         int(std::lround(x1 + t1 * dx)), int(std::lround(y1 + t1 * dy)), displayed,
                         s.linePattern);
}

// Takes absolute coordinates with the x ends in either order. On a canvas that wants no pixels it
// does nothing, as areas reach such a device through EmitVectorArea.
void FillSpan(int x1, int x2, int y) {
    State& s = S();
    if (!s.canvas || y < s.clipY1 || y > s.clipY2 || !s.canvas->WantsPixels()) return;
    if (x1 > x2) std::swap(x1, x2);
    x1 = std::max(x1, s.clipX1);
    x2 = std::min(x2, s.clipX2);
    if (x1 > x2) return;
    uint8_t fg = Displayed(s.fillColour), bk = Displayed(s.bkColour);
    const uint8_t* pat = s.fillPattern == UserFill ? s.userFill : kFills[s.fillPattern];
    // The pattern is tied to device coordinates, not to the shape or viewport, so neighbouring
    // areas join without a seam.
    uint8_t row = pat[y & 7];
    // A row of one colour goes out as a single span instead of pixel by pixel.
    if (row == 0xFF || row == 0) {
        s.canvas->Span(x1, x2, y, row ? fg : bk);
        return;
    }
    if (s.direct) {
        uint8_t* line = s.direct->pixels.data() + size_t(y) * s.direct->width;
        // Clear bits paint the background colour, so a pattern covers what was there. Row 0xCC
        // gives the fill colour at x = 0 and 1 and the background at 2 and 3.
        for (int x = x1; x <= x2; ++x) line[x] = (row >> (7 - (x & 7))) & 1 ? fg : bk;
        return;
    }
    for (int x = x1; x <= x2; ++x) s.canvas->Plot(x, y, (row >> (7 - (x & 7))) & 1 ? fg : bk);
}

// Even-odd scan fill; each row takes the crossings of the edges that span it
// (lower end included, upper excluded) and fills between pairs.
void FillPolygonAbs(const Point* pts, size_t n) {
    State& s = S();
    if (n < 3 || !s.canvas) return;
    int yMin = pts[0].y, yMax = pts[0].y;
    for (size_t k = 1; k < n; ++k) yMin = std::min(yMin, pts[k].y), yMax = std::max(yMax, pts[k].y);
    EmitVectorArea(pts, n, Displayed(s.fillColour), false);
    // Cutting the rows to the clip first keeps a polygon far larger than the screen from looping
    // over rows that can't be seen.
    yMin = std::max(yMin, s.clipY1);
    yMax = std::min(yMax, s.clipY2);
    static std::vector<double> xs;  // kept between calls: symbols fill many small polygons
    for (int y = yMin; y <= yMax; ++y) {
        xs.clear();
        for (size_t k = 0; k < n; ++k) {
            const Point& a = pts[k];
            const Point& b = pts[(k + 1) % n];
            // Level edges have no single crossing and would divide by zero below.
            if (a.y == b.y) continue;
            // The half-open range counts a corner between two edges going the same way once, which
            // keeps the crossings in pairs.
            bool spans = (a.y <= y && y < b.y) || (b.y <= y && y < a.y);
            // For an edge from (0, 0) to (4, 8), row 2 crosses at 0 + 2 * 4 / 8 = 1.
            if (spans) xs.push_back(a.x + double(y - a.y) * (b.x - a.x) / double(b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            // Holding the ends to one pixel beyond the clip keeps the conversion to int in range;
            // FillSpan trims the rest.
            double l = std::max(xs[k], double(s.clipX1) - 1), h = std::min(xs[k + 1], double(s.clipX2) + 1);
            // The small margin absorbs rounding: a crossing computed as 3.0000000001 still starts
            // at pixel 3 instead of 4.
            if (l <= h) FillSpan(int(std::ceil(l - 1e-9)), int(std::floor(h + 1e-9)), y);
        }
    }
}

}  // namespace detail

using detail::S;

namespace {

// A line in the current style; thick lines are three parallel lines beside each
// other across the major axis.
void StyledLineAbs(int x1, int y1, int x2, int y2) {
    detail::State& s = S();
    uint8_t c = detail::Displayed(s.colour);
    if (s.thickness != ThickWidth) {
        detail::RawLine(x1, y1, x2, y2, s.linePattern, c, s.writeMode);
        return;
    }
    // Flat lines are repeated above and below, steep ones left and right. Each step along the line
    // thus gets three different pixels, and in XorPut mode none is hit twice.
    bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
    for (int d = -1; d <= 1; ++d) {
        int ox = xMajor ? 0 : d, oy = xMajor ? d : 0;
        detail::RawLine(x1 + ox, y1 + oy, x2 + ox, y2 + oy, s.linePattern, c, s.writeMode);
    }
}

// The viewport origin, added once by the public calls; the functions in detail expect absolute
// coordinates.
int OX() { return S().viewport.x1; }
int OY() { return S().viewport.y1; }

}  // namespace

// Passes CopyPut, so the write mode set for lines has no effect here.
void PutPixel(int x, int y, int colour) {
    detail::PlotAbs(x + OX(), y + OY(), detail::Displayed(colour), CopyPut);
}

int GetPixel(int x, int y) {
    detail::State& s = S();
    x += OX(), y += OY();
    // Tested against the canvas, not the clip, so pixels outside the viewport can be read. Beyond
    // the device, or without a canvas, the answer is 0.
    if (!s.canvas || x < 0 || y < 0 || x >= s.canvas->Width() || y >= s.canvas->Height()) return 0;
    return detail::Logical(s.canvas->Pixel(x, y));
}

void MoveTo(int x, int y) { S().cpX = x, S().cpY = y; }
void MoveRel(int dx, int dy) { S().cpX += dx, S().cpY += dy; }
int GetX() { return S().cpX; }
int GetY() { return S().cpY; }

void Line(int x1, int y1, int x2, int y2) { StyledLineAbs(x1 + OX(), y1 + OY(), x2 + OX(), y2 + OY()); }

void LineTo(int x, int y) {
    Line(S().cpX, S().cpY, x, y);
    // The position moves to the full target even if the line was clipped, so a chain of calls
    // keeps its shape.
    MoveTo(x, y);
}

void LineRel(int dx, int dy) { LineTo(S().cpX + dx, S().cpY + dy); }

// Each side begins where the previous one ended, and a dash pattern restarts at every corner
// because RawLine counts from its own first point.
void Rectangle(int x1, int y1, int x2, int y2) {
    Line(x1, y1, x2, y1);
    Line(x2, y1, x2, y2);
    Line(x2, y2, x1, y2);
    Line(x1, y2, x1, y1);
}

void Bar(int x1, int y1, int x2, int y2) {
    // Only y is ordered here, for the row loop; FillSpan swaps the x ends itself.
    if (y1 > y2) std::swap(y1, y2);
    detail::State& s = S();
    int top = std::max(y1 + OY(), s.clipY1), bottom = std::min(y2 + OY(), s.clipY2);
    for (int y = top; y <= bottom; ++y) detail::FillSpan(x1 + OX(), x2 + OX(), y);
    const Point box[4] = {{x1 + OX(), y1 + OY()}, {x2 + OX(), y1 + OY()}, {x2 + OX(), y2 + OY()}, {x1 + OX(), y2 + OY()}};
    detail::EmitVectorArea(box, 4, detail::Displayed(s.fillColour), false);
}

void Bar3D(int x1, int y1, int x2, int y2, int depth, bool top) {
    Bar(x1, y1, x2, y2);
    Rectangle(x1, y1, x2, y2);
    // Without depth only the front face with its outline is drawn.
    if (depth <= 0) return;
    // The side recedes by three quarters of its width: depth 20 rises 15 pixels.
    int dy = depth * 3 / 4;
    Line(x2, y2, x2 + depth, y2 - dy);
    Line(x2 + depth, y2 - dy, x2 + depth, y1 - dy);
    // Without the top, another bar can be stacked directly on this one.
    if (top) {
        Line(x1, y1, x1 + depth, y1 - dy);
        Line(x1 + depth, y1 - dy, x2 + depth, y1 - dy);
        Line(x2, y1, x2 + depth, y1 - dy);
    }
}

void DrawPoly(std::span<const Point> points) {
    // Starting at 1 draws nothing for an empty span or a single point.
    for (size_t k = 1; k < points.size(); ++k)
        Line(points[k - 1].x, points[k - 1].y, points[k].x, points[k].y);
}

void FillPoly(std::span<const Point> points) {
    if (points.size() < 2) return;
    static std::vector<Point> abs;  // kept between calls, like the crossings
    // A copy is shifted, because DrawPoly below adds the viewport origin itself and needs the
    // relative points.
    abs.assign(points.begin(), points.end());
    for (Point& p : abs) p.x += OX(), p.y += OY();
    detail::FillPolygonAbs(abs.data(), abs.size());
    // Drawn after the fill, so the outline stays visible on top. Two points are too few to fill
    // and give only lines.
    DrawPoly(points);
    const Point& a = points.back();
    const Point& b = points.front();
    // Closes the outline only when the caller hasn't; otherwise a zero-length line would write the
    // start pixel again, which shows in XorPut mode.
    if (a.x != b.x || a.y != b.y) Line(a.x, a.y, b.x, b.y);
}

}  // namespace gr
