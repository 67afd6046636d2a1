// Layers of the model picture and the full redraw in its fixed order.
#include "graphics/model_draw.h"

#include <cmath>

#include "graphics/load_symbols.h"
#include "graphics/view.h"
#include "model/records.h"
#include "platform/graph.h"
#include "ui/graphic_window.h"
#include "ui/graphic_window_device.h"

namespace {

void ActivateView() { SetClientViewport(ViewWindow, false); }

// A layer hands the device foreground back as the drawing colour: window
// titles and prompts drawn next are filled and written in it.
struct ForegroundAfterwards {
    // Being a destructor, this also runs when a routine returns early.
    ~ForegroundAfterwards() { gr::SetColor(CurrentDeviceColours().foreground); }
};

bool ElementDrawable(const ModelData& m, int e) {
    // The range is tested before the array is indexed, and the pointer before the node numbers are
    // read. The item painters rely on this to skip gaps in the numbering.
    if (e < 1 || e > MaxElements) return false;
    const ElementRecord* el = m.elements[e].get();
    return el && el->nodeI >= 1 && el->nodeI <= m.nodeCount && el->nodeJ >= 1 &&
           el->nodeJ <= m.nodeCount && m.nodes[el->nodeI] && m.nodes[el->nodeJ];
}

// The stored count is capped at the array limit, so loops that use it stay within the fixed
// arrays.
int ElementCount(const ModelData& m) { return std::min<int>(m.elementCount, MaxElements); }
int NodeCount(const ModelData& m) { return std::min<int>(m.nodeCount, MaxNodes); }

// Text centred on a model point, only when it lies wholly inside the window.
void LabelAt(const Vec3& p, const std::string& text) {
    const Pixel px = Project(View(), p);
    if (!LabelFits(View(), px.x, px.y, gr::TextWidth(text) / 2, gr::TextHeight(text) / 2)) return;
    gr::OutTextXY(px.x, px.y, text);
}

void CentredText() { gr::SetTextJustify(gr::CenterText, gr::CenterText); }
void PlainText() { gr::SetTextJustify(gr::LeftText, gr::TopText); }

}  // namespace


void SetLayerPainter(Layer layer, LayerPainter painter) { GraphicsSession().painters[int(layer)] = painter; }

bool ElementDrawable(int e) { return ElementDrawable(Model(), e); }

std::string PropertyLabel(int type, int material, int geometry) {
    // Type 1 with material 2 and geometry 3 gives "B-2-3". Other types give an empty string, which
    // PropertyLabelItem takes as nothing to draw.
    if (type != 0 && type != 1) return "";
    return std::string(type == 0 ? "T-" : "B-") + std::to_string(material) + "-" +
           std::to_string(geometry);
}

void ClearLayers() {
    // Only the switches change; nothing is repainted until the caller asks for it.
    Layers() = DisplayLayers{};
    Layers()[Layer::ModelTriad] = true;
}

namespace {

// Single items, drawn in the colour already set, inside the active view.
void NodeMarkItem(const ModelData& m, int n) {
    if (n < 1 || n > NodeCount(m) || !m.nodes[n]) return;
    const Pixel p = Project(View(), m.nodes[n]->position);
    gr::Rectangle(p.x - 1, p.y - 1, p.x + 1, p.y + 1);
}

void ElementLineItem(const ModelData& m, int e, int colour) {
    if (!ElementDrawable(m, e)) return;
    if (colour == CurrentDeviceColours().background) NoteErasure();
    const Vec3 a = NodePosition(m.elements[e]->nodeI);
    const Vec3 b = NodePosition(m.elements[e]->nodeJ);
    if (Layers()[Layer::Shrink]) {
        NoteErasure();
        gr::SetColor(CurrentDeviceColours().background);
        DrawLine3D(a, b);
        const Vec3 p = PointAlong(e, ShrinkFactor()), q = PointAlong(e, 1 - ShrinkFactor());
        gr::SetColor(colour);
        DrawLine3D(p, q);
        return;
    }
    gr::SetColor(colour);
    DrawLine3D(a, b);
}

void NodeNumberItem(const ModelData& m, int n) {
    if (n >= 1 && n <= NodeCount(m) && m.nodes[n]) LabelAt(NodePosition(n), std::to_string(n));
}

void ElementNumberItem(const ModelData& m, int e) {
    // The label sits at 0.4 of the length, clear of the triad at the midpoint and the property
    // label at 0.25. DrawHighlightedElementNumber uses the same fraction and has to match it to
    // cover this number.
    if (ElementDrawable(m, e)) LabelAt(PointAlong(e, 0.4), std::to_string(e));
}

void PropertyLabelItem(const ModelData& m, int e) {
    if (!ElementDrawable(m, e)) return;
    const ElementRecord& el = *m.elements[e];
    const std::string label = PropertyLabel(el.type, el.material, el.geometry);
    if (!label.empty()) LabelAt(PointAlong(e, 0.25), label);
}

void BeamTriadItem(const ModelData& m, int e) {
    // A zero-length element has no axes to show; its frame cannot tell, as the
    // axes rule gives a zero vector the frame of a vertical element.
    if (!ElementDrawable(m, e) || !(ElementLength(e) > 0.0)) return;
    const LocalFrame f = LocalAxes(e);
    if (!std::isfinite(f.det)) return;
    const double L = 0.06 * (View().x1 - View().x0);
    static const char letters[3] = {'x', 'y', 'z'};
    const Vec3 mid = ElementMidpoint(e);
    const Vec3 local = ToLocal(f, mid);
    for (int k = 0; k < 3; ++k) {
        Vec3 p = local;
        p[k] += L;
        DrawAxis3D(mid, ToGlobal(f, p), letters[k]);
    }
}

// The number layers leave a number that a load layer writes again later in a
// full redraw (LOAD I.D.) to that layer: the same pixels come back on top.
void NodeNumberLayerItem(const ModelData& m, int n) {
    if (!LoadNumberFollows(true, n)) NodeNumberItem(m, n);
}
void ElementNumberLayerItem(const ModelData& m, int e) {
    if (!LoadNumberFollows(false, e)) ElementNumberItem(m, e);
}

using ItemPainter = void (*)(const ModelData&, int);
// Labels are centred on their points; marks, lines and triads draw as they are.
enum class TextPlacement { Plain, Centred };

// Items first..last in `colour`, the view active, the foreground handed back.
void PaintItems(ItemPainter paint, int first, int last, int colour, TextPlacement text) {
    const bool centred = text == TextPlacement::Centred;
    if (colour == CurrentDeviceColours().background) NoteErasure();
    const ForegroundAfterwards restore;
    ActivateView();
    gr::SetColor(colour);
    if (centred) CentredText();
    for (int i = first; i <= last; ++i) paint(Model(), i);
    if (centred) PlainText();
}

// A layer's items in its colour.
void PaintLayer(ItemPainter paint, int count, int colour, TextPlacement text) {
    PaintItems(paint, 1, count, colour, text);
}

void PaintItem(ItemPainter paint, int item, int colour, TextPlacement text) {
    PaintItems(paint, item, item, colour, text);
}

}  // namespace

void DrawNodeMarks() {
    gr::SetLineStyle(gr::SolidLine, 0, gr::NormalWidth);
    PaintLayer(NodeMarkItem, NodeCount(Model()), CurrentDrawingColours().nodeMarks,
               TextPlacement::Plain);
}

// Does not go through PaintLayer because the lines have no switch of their own; Layer::Shrink
// changes their shape, not whether they are drawn.
void DrawElements() {
    const ForegroundAfterwards restore;
    ActivateView();
    const ModelData& m = Model();
    gr::SetLineStyle(gr::SolidLine, 0, CurrentDrawingColours().elementThickness);
    for (int e = 1; e <= ElementCount(m); ++e)
        ElementLineItem(m, e, CurrentDrawingColours().elementLines);
}

void DrawNodeNumbers() {
    PaintLayer(NodeNumberLayerItem, NodeCount(Model()), CurrentDrawingColours().nodeNumbers,
               TextPlacement::Centred);
}

void DrawElementNumbers() {
    PaintLayer(ElementNumberLayerItem, ElementCount(Model()), CurrentDrawingColours().elementNumbers,
               TextPlacement::Centred);
}

void DrawPropertyLabels() {
    PaintLayer(PropertyLabelItem, ElementCount(Model()), CurrentDrawingColours().propertyLabels,
               TextPlacement::Centred);
}

void DrawBeamTriads() {
    PaintLayer(BeamTriadItem, ElementCount(Model()), CurrentDrawingColours().beamTriads,
               TextPlacement::Plain);
}

void DrawNodeMarkOf(int n, int colour) {
    gr::SetLineStyle(gr::SolidLine, 0, gr::NormalWidth);
    PaintItem(NodeMarkItem, n, colour, TextPlacement::Plain);
}

void DrawNodeNumberOf(int n, int colour) {
    PaintItem(NodeNumberItem, n, colour, TextPlacement::Centred);
}

void DrawElementLineOf(int e, int colour) {
    const ForegroundAfterwards restore;
    ActivateView();
    gr::SetLineStyle(gr::SolidLine, 0, CurrentDrawingColours().elementThickness);
    ElementLineItem(Model(), e, colour);
}

void DrawElementNumberOf(int e, int colour) {
    PaintItem(ElementNumberItem, e, colour, TextPlacement::Centred);
}
void DrawPropertyLabelOf(int e, int colour) {
    PaintItem(PropertyLabelItem, e, colour, TextPlacement::Centred);
}
void DrawBeamTriadOf(int e, int colour) {
    PaintItem(BeamTriadItem, e, colour, TextPlacement::Plain);
}

void DrawModelTriad() {
    const ForegroundAfterwards restore;
    ActivateView();
    const ViewState& v = View();
    gr::SetColor(CurrentDrawingColours().modelTriad);
    int style, thickness;
    uint16_t pattern;
    gr::GetLineStyle(style, pattern, thickness);
    gr::SetLineStyle(gr::SolidLine, 0, gr::ThickWidth);
    const double L = 0.11 * (v.x1 - v.x0);
    const Vec3& o = v.origin;
    // Only the one coordinate moves: adding 0 to the others would turn a -0 into +0.
    DrawAxis3D(o, {o.x + L, o.y, o.z}, 'X');
    DrawAxis3D(o, {o.x, o.y + L, o.z}, 'Y');
    DrawAxis3D(o, {o.x, o.y, o.z + L}, 'Z');
    gr::SetLineStyle(style, pattern, thickness);
}

namespace {

void DrawOwnLayer(Layer layer) {
    switch (layer) {
        case Layer::ModelTriad: DrawModelTriad(); break;
        case Layer::NodeNumbers: DrawNodeNumbers(); break;
        case Layer::ElementNumbers: DrawElementNumbers(); break;
        case Layer::BeamTriads: DrawBeamTriads(); break;
        case Layer::PropertyLabels: DrawPropertyLabels(); break;
        case Layer::Shrink: DrawElements(); break;
        default:
            if (const LayerPainter paint = GraphicsSession().painters[int(layer)]) {
                const ForegroundAfterwards restore;
                ActivateView();
                paint();
            }
            break;
    }
}

}  // namespace

// A layer switched on is painted over the picture; one switched off (and the
// shrink, which changes every line) takes a full redraw, since painting it
// again in the paper colour would also wipe whatever it crossed.
void SetLayer(Layer layer, bool on) {
    if (Layers()[layer] == on) return;
    Layers()[layer] = on;
    if (on && layer != Layer::Shrink)
        DrawOwnLayer(layer);
    else
        Redraw();
}

namespace {

// Several layers at once, as SetLayer, with at most one full redraw.
void SetLayers(const std::vector<std::pair<Layer, bool>>& states) {
    bool redraw = false;
    for (const auto& [layer, on] : states)
        if (Layers()[layer] != on && (!on || layer == Layer::Shrink)) redraw = true;
    if (!redraw) {
        for (const auto& [layer, on] : states) SetLayer(layer, on);
        return;
    }
    for (const auto& [layer, on] : states) Layers()[layer] = on;
    Redraw();
}

void MendPicture() {
    if (GraphicsSession().damaged) Redraw();
}

}  // namespace

LayerNote::LayerNote(std::initializer_list<Layer> layers) {
    for (Layer l : layers) noted_.push_back({l, Layers()[l]});
}

LayerNote::~LayerNote() {
    SetLayers(noted_);
    MendPicture();
}

bool FullRedrawRunning() { return GraphicsSession().fullRedraw; }

void NoteErasure() {
    GraphicsSessionState& g = GraphicsSession();
    if (!g.fullRedraw) g.damaged = true;
}

void Redraw() {
    struct Running {
        Running() { GraphicsSession().fullRedraw = true; }
        ~Running() { GraphicsSession().fullRedraw = false; }
    } running;
    GraphicsSession().damaged = false;
    SetClientViewport(ViewWindow, true);
    DrawNodeMarks();
    DrawElements();
    static const Layer order[] = {
        Layer::ModelTriad, Layer::NodeNumbers, Layer::ElementNumbers, Layer::BeamTriads,
        Layer::Constraints, Layer::Springs, Layer::NodalLoads, Layer::NodalMoments,
        Layer::PrescribedDisplacements, Layer::TemperatureChanges, Layer::TrapezoidalLoads,
        Layer::UniformLoads, Layer::Acceleration, Layer::PropertyLabels, Layer::DisplacedShape,
        Layer::StressAxial, Layer::StressShearY, Layer::StressShearZ, Layer::StressTorsion,
        Layer::StressMomentY, Layer::StressMomentZ, Layer::LoadAxial, Layer::LoadShearY,
        Layer::LoadShearZ, Layer::LoadTorsion, Layer::LoadMomentY, Layer::LoadMomentZ};
    for (Layer l : order)
        if (Layers()[l]) DrawOwnLayer(l);
    gr::SetColor(CurrentDeviceColours().foreground);
}

namespace {

// Writes a number over a filled bar at a pixel of the view, when it fits.
void HighlightedAt(const Vec3& p, const std::string& text, int color, int barColor) {
    ActivateView();
    const Pixel px = Project(View(), p);
    const int w = gr::TextWidth(text), h = gr::TextHeight(text);
    if (!LabelFits(View(), px.x, px.y, w / 2, h / 2)) return;
    const int saved = gr::GetColor();
    const int left = px.x - w / 2, top = px.y - h / 2;
    gr::SetFillStyle(gr::SolidFill, barColor);
    gr::Bar(left - 1, top - 1, left + w, top + h - 1);
    gr::SetColor(color);
    PlainText();
    gr::OutTextXY(left, top, text);
    gr::SetColor(saved);
}

}  // namespace

void DrawHighlightedNodeNumber(int node, int color, int barColor) {
    const ModelData& m = Model();
    if (node < 1 || node > NodeCount(m) || !m.nodes[node]) return;
    HighlightedAt(NodePosition(node), std::to_string(node), color, barColor);
}

void DrawHighlightedElementNumber(int element, int color, int barColor) {
    const ModelData& m = Model();
    // The range test comes first because the capped count may be lower than the array limit that
    // ElementDrawable checks.
    if (element < 1 || element > ElementCount(m) || !ElementDrawable(m, element)) return;
    HighlightedAt(PointAlong(element, 0.4), std::to_string(element), color, barColor);
}
