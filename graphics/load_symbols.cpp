// Load symbols: arrows, arc arrows and the per-kind figures at nodes and
// elements, sized by the symbol size S and drawn in the drawing colours of the
// current output device, so a hard copy draws the same figures.
#include "graphics/load_symbols.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "graphics/graphics_session.h"
#include "graphics/view.h"
#include "platform/graph.h"
#include "ui/evaluator.h"
#include "ui/graphic_window.h"
#include "ui/graphic_window_device.h"

namespace {

// Draws the load case as symbols over the model picture. A table ties each node or element kind to
// its figure routine, colour and count; PaintLayer walks all items for a layer, while the
// single-item entry points paint one, and both end in PaintNode or PaintElement. These set colour
// and line style first, since the figures draw in whatever is current, and then write the item's
// number if the figure drew something. During a full redraw the number is left to the last layer
// that will write it. Acceleration stands outside the table, being one vector for the whole model.
Vec3 Axis(int k) { return {k == 1 ? 1.0 : 0.0, k == 2 ? 1.0 : 0.0, k == 3 ? 1.0 : 0.0}; }
// Zero counts as positive, so callers test for zero before they ask for a direction.
double Sign(double w) { return w < 0 ? -1.0 : 1.0; }

// A polygon corner: the pixel nearest the point, held within 16 bits.
gr::Point Corner(ScreenPoint s) {
    auto clamp = [](double v) {
        // The negated test also catches NaN, which fails every comparison, and sends it to 0.
        // Out-of-range values stop at the limits before lround could overflow: -40000 becomes
        // -32768.
        if (!(v > -32768.0)) return v != v ? 0 : -32768;
        return v > 32767.0 ? 32767 : int(std::lround(v));
    };
    return {clamp(s.x), clamp(s.y)};
}
gr::Point ToPixel(const Vec3& p) { return Corner(ScreenPosition(p)); }

double S() { return LoadSymbolSize(); }
// A fraction of S in pixels of the view.
int PixelsOf(double f) { return int(std::lround(f * S() / View().sx)); }

int Background() { return CurrentDeviceColours().background; }

// Colour, solid line of the load symbol thickness, for one layer's drawing.
void BeginSymbols(bool on, int colour) {
    // Painting in the background colour also wipes what lies under the symbol. Outside a full
    // redraw this marks the picture as damaged, so that it is redrawn when the LayerNote ends.
    if (!on) NoteErasure();
    gr::SetColor(on ? colour : Background());
    gr::SetLineStyle(gr::SolidLine, 0, CurrentDrawingColours().loadThickness);
}

// Takes the current drawing colour, so BeginSymbols must have run; on an erasure the fill is then
// in the background colour as well.
void FillWith(int pattern) { gr::SetFillStyle(pattern, gr::GetColor()); }

// ---- whether a node or element has a figure of the kind

bool AnyOf(const DirArray& a, int first, int last) {
    for (int d = first; d <= last; ++d)
        if (a[d] != 0) return true;
    return false;
}
bool HasConstraint(const NodeBoundary& b) {
    for (int d = 1; d <= 6; ++d)
        if (b.constrained[d]) return true;
    return false;
}
bool HasSpring(const NodeBoundary& b) { return AnyOf(b.spring, 1, 6); }
bool HasForce(const NodeBoundary& b) { return AnyOf(b.load, 1, 3); }
bool HasMoment(const NodeBoundary& b) { return AnyOf(b.load, 4, 6); }
bool HasDisplacement(const NodeBoundary& b) { return AnyOf(b.displacement, 1, 6); }
// The unused element number keeps the signature equal to that of HasTrapezoid, which needs it for
// the local axes; both go into the same table column.
bool HasTemperature(int, const ElementLoads& l) { return l.deltaT != 0; }
bool HasUniform(int, const ElementLoads& l) {
    return l.uniformX != 0 || l.uniformY != 0 || l.uniformZ != 0;
}
// A zero-length element has no local axes to stand a trapezoid on.
bool HasTrapezoid(int e, const ElementLoads& l) {
    if (l.trapY1 == 0 && l.trapY2 == 0 && l.trapZ1 == 0 && l.trapZ2 == 0) return false;
    const LocalFrame f = LocalAxes(e);
    return std::fabs(f.det) > 1e-12 && std::isfinite(f.det);
}

// ---- the figures of one node or element; each returns whether it drew

bool ConstraintFigure(int n, const NodeBoundary& b) {
    if (!HasConstraint(b)) return false;
    const gr::Point p = ToPixel(NodePosition(n));
    const double a = View().aspect;
    // 0.5 and 0.87 stand for the cosine and sine of 60 degrees, and the view's aspect corrects the
    // vertical distances. With r = 20 and aspect 1, half is 10, v is 17 and each dot has radius 8,
    // so the Y dot sits at (-10, -17) from the node.
    const int r = PixelsOf(0.2), half = int(std::lround(0.5 * r));
    const int v = int(std::lround(r * 0.87 * a));
    const int e = int(std::lround(0.4 * r)), ey = int(std::lround(e * a));
    // X, Y, Z, RX, RY, RZ alternate on a hexagon around the node.
    const gr::Point at[7] = {{},
                             {p.x + r, p.y},        {p.x - half, p.y - v}, {p.x - half, p.y + v},
                             {p.x + half, p.y - v}, {p.x - r, p.y},        {p.x + half, p.y + v}};
    gr::Circle(p.x, p.y, r);
    FillWith(gr::CloseDotFill);
    for (int d = 1; d <= 6; ++d)
        if (b.constrained[d]) gr::FillEllipse(at[d].x, at[d].y, e, ey);
    return true;
}

bool SpringFigure(int n, const NodeBoundary& b) {
    if (!HasSpring(b)) return false;
    const gr::Point p = ToPixel(NodePosition(n));
    // The spokes use the same six directions as the constraint dots but reach half a radius beyond
    // the circle: r = 20 gives l = 30, h = 15 and, at aspect 1, v = 26.
    const int r = PixelsOf(0.2), l = int(std::lround(1.5 * r));
    const int h = int(std::lround(0.5 * l));
    const int v = int(std::lround(std::lround(l * View().aspect) * 0.87));
    const gr::Point to[7] = {{},
                             {p.x + l, p.y},     {p.x - h, p.y - v}, {p.x - h, p.y + v},
                             {p.x + h, p.y - v}, {p.x - l, p.y},     {p.x + h, p.y + v}};
    gr::Circle(p.x, p.y, r);
    int style, thickness;
    uint16_t pattern;
    // Only the spokes are thick. The previous style is put back so that the load symbol thickness
    // set by BeginSymbols still holds afterwards.
    gr::GetLineStyle(style, pattern, thickness);
    gr::SetLineStyle(gr::SolidLine, 0, gr::ThickWidth);
    for (int d = 1; d <= 6; ++d)
        if (b.spring[d] != 0) gr::Line(p.x, p.y, to[d].x, to[d].y);
    gr::SetLineStyle(style, pattern, thickness);
    return true;
}

bool ForceFigure(int n, const NodeBoundary& b) {
    bool drew = false;
    for (int k = 1; k <= 3; ++k)
        if (b.load[k] != 0) {
            // Only the sign of the load counts; -5 and -500 give the same arrow of length S
            // against the axis.
            DrawArrow3D(NodePosition(n), k, Sign(b.load[k]) * S(), 0.33);
            drew = true;
        }
    return drew;
}

bool MomentFigure(int n, const NodeBoundary& b) {
    bool drew = false;
    for (int k = 1; k <= 3; ++k) {
        // Entries 4 to 6 of the load array are the moments about axes 1 to 3.
        const double m = b.load[k + 3];
        if (m == 0) continue;
        const bool pos = m > 0;
        // Both signs trace the same half circle. A negative moment runs it from 180 back to 0,
        // which puts the head at the other end.
        DrawArcArrow3D(NodePosition(n), k, 0.5 * S(), pos ? 0 : 180, pos ? 180 : 0, 8, 0.33,
                       gr::InterleaveFill);
        drew = true;
    }
    return drew;
}

bool DisplacementFigure(int n, const NodeBoundary& b) {
    bool drew = false;
    const Vec3 p = NodePosition(n);
    for (int k = 1; k <= 3; ++k) {
        const double w = b.displacement[k];
        if (w == 0) continue;
        DrawArrow3D(p, k, Sign(w) * S(), 0.25);
        // The second tip lies exactly at the base of the first head, which covers the last 0.25 of
        // the length, so the two arrows look like one with a double head.
        DrawArrow3D(p, k, 0.75 * Sign(w) * S(), 0.33);
        drew = true;
    }
    for (int k = 1; k <= 3; ++k) {
        const double w = b.displacement[k + 3];
        if (w == 0) continue;
        const bool pos = w > 0;
        DrawArcArrow3D(p, k, 0.5 * S(), pos ? 0 : 180, pos ? 180 : 0, 9, 0.25, gr::EmptyFill);
        // The same double head on an arc: 0.25 of 180 degrees is 45, so the second arc ends at
        // 135, or at 45 when running backwards. Its 7 points keep steps of 22.5 degrees, as the 9
        // points of the full arc do.
        DrawArcArrow3D(p, k, 0.5 * S(), pos ? 0 : 180, pos ? 135 : 45, 7, 0.33, gr::EmptyFill);
        drew = true;
    }
    return drew;
}

bool TemperatureFigure(int e, const ElementLoads& l) {
    if (l.deltaT == 0) return false;
    const gr::Point q = ToPixel(PointAlong(e, 0.75));
    // Screen rows grow downwards, so d = 1 puts the apex above the point and a temperature rise
    // points up; a drop turns the triangle over.
    const int f = PixelsOf(0.15), d = l.deltaT > 0 ? 1 : -1;
    const gr::Point tri[3] = {{q.x, q.y - f * d}, {q.x + f, q.y + f * d}, {q.x - f, q.y + f * d}};
    FillWith(gr::HatchFill);
    gr::FillPoly(tri);
    return true;
}

// One trapezoid along local direction `dir` (1 y, 2 z) with heights in world units.
void Trapezoid(int e, const LocalFrame& f, int dir, double hI, double hJ) {
    const Vec3 base[3] = {PointAlong(e, 0), PointAlong(e, 1), ElementMidpoint(e)};
    // The third entry is the midpoint, where the slanted top has the mean height; heights 1 and
    // -0.5 give 0.25 there.
    const double h[3] = {hI, hJ, (hI + hJ) * 0.5};
    // The local direction and the local x axis in global components.
    const Vec3 up = ToGlobal(f, dir == 1 ? Vec3{0, 1, 0} : Vec3{0, 0, 1});
    const Vec3 along = ToGlobal(f, Vec3{1, 0, 0});
    auto moved = [&](const Vec3& p, double height, double sideways) {
        return ScreenPosition(p + (up * height + along * sideways));
    };
    ScreenPoint top[3];
    FillWith(gr::WideDotFill);
    for (int i = 0; i < 3; ++i) {
        const ScreenPoint b = ScreenPosition(base[i]);
        top[i] = moved(base[i], h[i], 0);
        // The head's tip is on the element and its two corners lie 0.3 of the height away, 0.1 to
        // either side. A negative height turns the head to the other side with the tip still on
        // the element; a zero height shrinks it to a point.
        const gr::Point head[3] = {Corner(b), Corner(moved(base[i], 0.3 * h[i], 0.1 * h[i])),
                                   Corner(moved(base[i], 0.3 * h[i], -0.1 * h[i]))};
        gr::FillPoly(head);
        DrawScreenLine(top[i], b);
    }
    DrawScreenLine(top[0], top[1]);
}

bool TrapezoidFigure(int e, const ElementLoads& l) {
    if (!HasTrapezoid(e, l)) return false;
    // The local y and z pairs are drawn as separate trapezoids, each with heights compared only
    // within its own pair.
    const bool y = l.trapY1 != 0 || l.trapY2 != 0, z = l.trapZ1 != 0 || l.trapZ2 != 0;
    const LocalFrame f = LocalAxes(e);
    if (y) {
        const TrapezoidHeights t = TrapezoidSymbolHeights(l.trapY1, l.trapY2);
        Trapezoid(e, f, 1, t.atI * S(), t.atJ * S());
    }
    if (z) {
        const TrapezoidHeights t = TrapezoidSymbolHeights(l.trapZ1, l.trapZ2);
        Trapezoid(e, f, 2, t.atI * S(), t.atJ * S());
    }
    return true;
}

bool UniformFigure(int e, const ElementLoads& l) {
    const double w[4] = {0, l.uniformX, l.uniformY, l.uniformZ};
    bool drew = false;
    for (int k = 1; k <= 3; ++k) {
        if (w[k] == 0) continue;
        const double r = 0.8 * Sign(w[k]) * S();
        // Tails are set back by the signed length so that the arrows end on the element. With S =
        // 2 and a negative load, r is -1.6, the tail stands at +1.6 and the arrow runs back to 0.
        const Vec3 back = Axis(k) * -r;
        const Vec3 tailI = PointAlong(e, 0) + back, tailJ = PointAlong(e, 1) + back;
        DrawArrow3D(tailI, k, r, 0.33);
        DrawArrow3D(tailJ, k, r, 0.33);
        DrawArrow3D(ElementMidpoint(e) + back, k, r, 0.33);
        DrawLine3D(tailI, tailJ);
        drew = true;
    }
    return drew;
}

// ---- the kinds: figure, colour and count of each layer

using NodeFigure = bool (*)(int, const NodeBoundary&);
using ElementFigure = bool (*)(int, const ElementLoads&);

// Either the node pair or the element pair of functions is set and the other is null; painting and
// number lookup choose by that. The `has` test must agree with what the figure draws, or a number
// could be left to a layer that never writes it.
struct Kind {
    Layer layer;
    NodeFigure node;
    ElementFigure element;
    bool (*nodeHas)(const NodeBoundary&);
    bool (*elementHas)(int, const ElementLoads&);
    int DrawingColours::*colour;
    int16_t LoadSummary::*count;
};

// In the order of the full redraw.
const Kind Kinds[] = {
    {Layer::Constraints, ConstraintFigure, nullptr, HasConstraint, nullptr, &DrawingColours::constraints,
     &LoadSummary::constraints},
    {Layer::Springs, SpringFigure, nullptr, HasSpring, nullptr, &DrawingColours::springs, &LoadSummary::springs},
    {Layer::NodalLoads, ForceFigure, nullptr, HasForce, nullptr, &DrawingColours::nodalLoads, &LoadSummary::loads},
    {Layer::NodalMoments, MomentFigure, nullptr, HasMoment, nullptr, &DrawingColours::moments,
     &LoadSummary::moments},
    {Layer::PrescribedDisplacements, DisplacementFigure, nullptr, HasDisplacement, nullptr,
     &DrawingColours::displacements, &LoadSummary::displacements},
    {Layer::TemperatureChanges, nullptr, TemperatureFigure, nullptr, HasTemperature,
     &DrawingColours::temperature, &LoadSummary::temperatures},
    {Layer::TrapezoidalLoads, nullptr, TrapezoidFigure, nullptr, HasTrapezoid,
     &DrawingColours::trapezoidal, &LoadSummary::trapezoidal},
    {Layer::UniformLoads, nullptr, UniformFigure, nullptr, HasUniform, &DrawingColours::uniform,
     &LoadSummary::uniform},
};

// Null for layers without a row, the acceleration among them. PaintLayer dereferences the result
// directly and so may be given table layers only.
const Kind* KindOf(Layer layer) {
    for (const Kind& k : Kinds)
        if (k.layer == layer) return &k;
    return nullptr;
}

// The view window is the drawing area; the device foreground is handed back
// for the window titles and prompts drawn next.
struct InView {
    InView() { SetClientViewport(ViewWindow, false); }
    ~InView() {
        gr::SetColor(CurrentDeviceColours().foreground);
        gr::SetLineStyle(gr::SolidLine, 0, gr::NormalWidth);
    }
};

// LOAD I.D.: the number stays while its own layer shows numbers.
void LoadNumber(bool node, int k, bool on) {
    const DrawingColours& c = CurrentDrawingColours();
    const bool shown = on || Layers()[node ? Layer::NodeNumbers : Layer::ElementNumbers];
    // The number routines hand back the device foreground as drawing colour, so the symbol colour
    // is saved and set again here.
    const int saved = gr::GetColor();
    const int colour = shown ? (node ? c.nodeNumbers : c.elementNumbers) : Background();
    node ? DrawNodeNumberOf(k, colour) : DrawElementNumberOf(k, colour);
    gr::SetColor(saved);
}

bool NodeWithBoundary(int n) {
    const ModelData& m = Model();
    // The guard before each dereference of a node's boundary. The range test has to come first, as
    // it protects the table access after it.
    return n >= 1 && n <= std::min<int>(m.nodeCount, MaxNodes) && m.nodes[n] && m.nodes[n]->boundary;
}

// Both end nodes must exist too, because the element figures take their positions from them.
bool ElementWithLoads(int e) {
    const ModelData& m = Model();
    if (e < 1 || e > std::min<int>(m.elementCount, MaxElements) || !m.elements[e]) return false;
    const ElementRecord& el = *m.elements[e];
    const int nodes = std::min<int>(m.nodeCount, MaxNodes);
    return el.loads && el.nodeI >= 1 && el.nodeI <= nodes && el.nodeJ >= 1 && el.nodeJ <= nodes &&
           m.nodes[el.nodeI] && m.nodes[el.nodeJ];
}

// In a full redraw a later layer that draws the same node's or element's
// number again puts the very same pixels back over whatever came between, so
// the earlier layers leave the number to it.
// Whether a layer from `from` on draws the number of a node or element again.
bool NumberDrawnFrom(const Kind* from, bool node, int item) {
    const ModelData& m = Model();
    for (const Kind* later = from; later < std::end(Kinds); ++later) {
        // A layer that is off or has no loads will not paint, so it cannot be relied on for the
        // number.
        if (!Layers()[later->layer] || m.loadCase.*later->count == 0) continue;
        // The boundary, like the loads below, is dereferenced unchecked; callers must have passed
        // the item through NodeWithBoundary or ElementWithLoads.
        if (node && later->nodeHas && later->nodeHas(*m.nodes[item]->boundary)) return true;
        if (!node && later->elementHas && later->elementHas(item, *m.elements[item]->loads))
            return true;
    }
    return false;
}

// `k` must be a row of Kinds, as the search starts at the row after it; for the last row it is
// empty. If a node has a constraint and a force and both layers are on, the constraint pass skips
// the number and the force pass writes it. Outside a full redraw nothing follows, so the number is
// written at once.
bool NumberDrawnLater(const Kind& k, int item) {
    return FullRedrawRunning() && NumberDrawnFrom(&k + 1, k.node != nullptr, item);
}

void PaintNode(const Kind& k, int n, bool on) {
    if (!NodeWithBoundary(n)) return;
    const ModelData& m = Model();
    BeginSymbols(on, CurrentDrawingColours().*k.colour);
    // The figure call draws as a side effect and has to stay first in the condition: behind the
    // loadId test, symbols would vanish whenever load numbers are off.
    if (k.node(n, *m.nodes[n]->boundary) && Settings().loadId && !NumberDrawnLater(k, n))
        LoadNumber(true, n, on);
}

void PaintElement(const Kind& k, int e, bool on) {
    if (!ElementWithLoads(e)) return;
    BeginSymbols(on, CurrentDrawingColours().*k.colour);
    if (k.element(e, *Model().elements[e]->loads) && Settings().loadId && !NumberDrawnLater(k, e))
        LoadNumber(false, e, on);
}

void PaintLayer(Layer layer) {
    const Kind& k = *KindOf(layer);
    // The summary count spares a walk through all items, so it must be kept in step with the
    // records; a count of 0 hides the layer whatever they hold.
    if (Model().loadCase.*k.count == 0) return;
    const InView view;
    if (k.node) {
        for (int n = 1; n <= std::min<int>(Model().nodeCount, MaxNodes); ++n) PaintNode(k, n, true);
    } else {
        for (int e = 1; e <= std::min<int>(Model().elementCount, MaxElements); ++e)
            PaintElement(k, e, true);
    }
}

}  // namespace

void DrawArrow3D(const Vec3& p, int axis, double length, double head) {
    const Vec3 e = Axis(axis);
    const Vec3 tip = p + e * length;
    // H carries the sign of the length, so the base is always on the tail side of the tip: length
    // -2 with head 0.25 has its tip at -2 and base at -1.5.
    const double H = head * length, W = 0.25 * H;
    const Vec3 base = tip + e * -H;
    const ScreenPoint t = ScreenPosition(tip);
    DrawScreenLine(ScreenPosition(p), t);
    // The two remaining axes, for example 3 and 1 for axis 2. The head is two crossed triangles,
    // so it does not disappear when one of them is seen edge on.
    for (int side : {axis % 3 + 1, (axis + 1) % 3 + 1}) {
        const ScreenPoint a = ScreenPosition(base + Axis(side) * W);
        const ScreenPoint b = ScreenPosition(base + Axis(side) * -W);
        DrawScreenLine(t, a);
        DrawScreenLine(a, b);
        DrawScreenLine(b, t);
    }
}

void DrawArcArrow3D(const Vec3& p, int axis, double radius, double a0, double a1, int points,
                    double head, int fill) {
    // The arc's plane: an increasing angle turns positively about the axis.
    static const Vec3 E1[4] = {{}, {0, 1, 0}, {-1, 0, 0}, {1, 0, 0}};
    // E1 x E2 must equal the axis, which is why axis 2 starts from -X: -X x Z = +Y. Changing one
    // table alone would reverse the sense of rotation.
    static const Vec3 E2[4] = {{}, {0, 0, 1}, {0, 0, 1}, {0, 1, 0}};
    // Fewer than two points would divide by zero in the step below, and other axes would read
    // outside the tables or use their empty first entry.
    if (axis < 1 || axis > 3 || points < 2) return;
    auto at = [&](double c1, double c2) {
        return p + (E1[axis] * c1 + E2[axis] * c2);
    };
    auto onArc = [&](double deg, double& c1, double& c2) {
        c1 = radius * std::cos(DegToRad(deg));
        c2 = radius * std::sin(DegToRad(deg));
    };
    double u0, v0;
    onArc(a0, u0, v0);
    ScreenPoint from = ScreenPosition(at(u0, v0));
    for (int i = 1; i < points; ++i) {
        double u1, v1;
        onArc(a0 + (a1 - a0) * i / (points - 1), u1, v1);
        const ScreenPoint to = ScreenPosition(at(u1, v1));
        DrawScreenLine(from, to);
        from = to;
    }
    double ax, ay;
    onArc(a1, ax, ay);
    gr::Point poly[9];
    poly[0] = ToPixel(at(ax, ay));
    // The head follows the arc back from its end in four steps; the chord from the tip to each
    // step is turned by 15 degrees both ways to give the two edges. From 0 to 180 with head 0.33 a
    // step is 14.85 degrees, so the last is at 120.6.
    const double c = std::cos(DegToRad(15)), s = std::sin(DegToRad(15));
    for (int i = 1; i <= 4; ++i) {
        double u, v;
        onArc(a1 - i * (a1 - a0) * head / 4, u, v);
        const double du = u - ax, dv = v - ay;
        poly[i] = ToPixel(at(ax + du * c - dv * s, ay + du * s + dv * c));
        // Filled from the far end so that the corners run round the outline: 0 is the tip, 1 to 4
        // lead back along one edge and 5 to 8 return along the other.
        poly[9 - i] = ToPixel(at(ax + du * c + dv * s, ay - du * s + dv * c));
    }
    gr::SetFillStyle(fill, gr::GetColor());
    gr::FillPoly(poly);
}

TrapezoidHeights TrapezoidSymbolHeights(double w1, double w2) {
    // The symbol stands on the side the load comes from.
    auto sg = [](double w) { return w <= 0 ? 1.0 : -1.0; };
    // An end without load has height 0 and the other full height, which makes the figure a
    // triangle.
    if (w1 == 0) return {0, w2 == 0 ? 0 : sg(w2)};
    if (w2 == 0) return {sg(w1), 0};
    const double m1 = std::fabs(w1), m2 = std::fabs(w2);
    // The larger intensity gets full height and the smaller half, whatever their ratio: 10 and -4
    // give -1 and 0.5. Equal magnitudes both get 1.
    return {sg(w1) * (m1 >= m2 ? 1.0 : 0.5), sg(w2) * (m2 >= m1 ? 1.0 : 0.5)};
}

// These wrappers take no arguments because the layer painters are called without any.
void DrawConstraints() { PaintLayer(Layer::Constraints); }
void DrawSprings() { PaintLayer(Layer::Springs); }
void DrawNodalLoads() { PaintLayer(Layer::NodalLoads); }
void DrawMoments() { PaintLayer(Layer::NodalMoments); }
void DrawPrescribedDisplacements() { PaintLayer(Layer::PrescribedDisplacements); }
void DrawTemperatures() { PaintLayer(Layer::TemperatureChanges); }
void DrawTrapezoidalLoads() { PaintLayer(Layer::TrapezoidalLoads); }
void DrawUniformLoads() { PaintLayer(Layer::UniformLoads); }

void DrawAcceleration() {
    const LoadSummary& a = Model().loadCase;
    const double w[4] = {0, a.accelerationX, a.accelerationY, a.accelerationZ};
    if (w[1] == 0 && w[2] == 0 && w[3] == 0) return;
    const InView view;
    BeginSymbols(true, CurrentDrawingColours().acceleration);
    // Drawn at the view's origin, not at a node, and three times as long as a force arrow.
    for (int k = 1; k <= 3; ++k)
        if (w[k] != 0) DrawArrow3D(View().origin, k, Sign(w[k]) * 3 * S(), 0.4);
}

// The figure is worked out from the record as it stands, so an old symbol has to be erased before
// the record changes. Whether the layer is shown is not asked here; a layer without a node figure
// is ignored.
void DrawNodeLoadSymbol(Layer layer, int node, bool on) {
    const Kind* k = KindOf(layer);
    if (!k || !k->node) return;
    const InView view;
    PaintNode(*k, node, on);
}

void DrawElementLoadSymbol(Layer layer, int element, bool on) {
    const Kind* k = KindOf(layer);
    if (!k || !k->element) return;
    const InView view;
    PaintElement(*k, element, on);
}

// Calling this again just stores the same routines in the same slots. The order of painting comes
// from Redraw, not from here.
void InstallLoadSymbolLayers() {
    SetLayerPainter(Layer::Constraints, DrawConstraints);
    SetLayerPainter(Layer::Springs, DrawSprings);
    SetLayerPainter(Layer::NodalLoads, DrawNodalLoads);
    SetLayerPainter(Layer::NodalMoments, DrawMoments);
    SetLayerPainter(Layer::PrescribedDisplacements, DrawPrescribedDisplacements);
    SetLayerPainter(Layer::TemperatureChanges, DrawTemperatures);
    SetLayerPainter(Layer::TrapezoidalLoads, DrawTrapezoidalLoads);
    SetLayerPainter(Layer::UniformLoads, DrawUniformLoads);
    SetLayerPainter(Layer::Acceleration, DrawAcceleration);
}

bool LoadNumberFollows(bool node, int item) {
    if (!FullRedrawRunning() || !Settings().loadId) return false;
    if (node && !NodeWithBoundary(item)) return false;
    if (!node && !ElementWithLoads(item)) return false;
    // Searches from the first row, because the number layers are drawn before all load layers; the
    // checks above make the dereference inside valid.
    return NumberDrawnFrom(Kinds, node, item);
}

// The symbol size itself is left alone; the size prompt then offers 1.
void ResetLoadDisplay() { LoadDisplayFactor() = 1.0; }
