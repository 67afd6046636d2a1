/*
 * Colours each element by the size of one stress or load component and draws a legend beside it.
 * The absolute extreme is split into eight equal bands; each end value picks a band, and each half
 * of the element is drawn in the colour of its end. RegisterResultPainters ties one painter to
 * each layer, and DrawResultDiagram takes its kind and component from that painter. The tables
 * here and the result arrays share one component order, so a change to it must be made in all of
 * them.
 */
#include "plotutil/result_diagram.h"

#include <cmath>
#include <string>
#include <utility>

#include "graphics/result_palette.h"
#include "graphics/view.h"
#include "model/records.h"
#include "platform/graph.h"
#include "plotutil/displaced_shape.h"
#include "ui/console.h"
#include "ui/graphic_window.h"
#include "ui/graphic_window_device.h"

namespace {

// Indexed by component, in the same order as LoadLayers and both title tables.
constexpr Layer StressLayers[ResultComponents] = {Layer::StressAxial,   Layer::StressShearY,
                                                  Layer::StressShearZ,  Layer::StressTorsion,
                                                  Layer::StressMomentY, Layer::StressMomentZ};
constexpr Layer LoadLayers[ResultComponents] = {Layer::LoadAxial,   Layer::LoadShearY,
                                                Layer::LoadShearZ,  Layer::LoadTorsion,
                                                Layer::LoadMomentY, Layer::LoadMomentZ};
constexpr const char* StressTitles[ResultComponents] = {
    "Abs.St.Axial", "Abs.St.Shear Y", "Abs.St.Shear Z", "Abs.St.Torsion", "Abs.St.Moment Y",
    "Abs.St.Moment Z"};
constexpr const char* LoadTitles[ResultComponents] = {
    "Abs.Ld.Axial", "Abs.Ld.Shear Y", "Abs.Ld.Shear Z", "Abs.Ld.Torsion", "Abs.Ld.Moment Y",
    "Abs.Ld.Moment Z"};

// A component out of range is moved to the nearest valid one, so the table lookups stay in bounds.
int Clamped(int component) { return component < 0 ? 0 : component >= ResultComponents ? ResultComponents - 1 : component; }

// Decimals are cut, so a legend figure can be slightly smaller in size than the value it stands
// for; 12345.678 shows as " 1.234E+04".
std::string Sci(double x) { return RealToSci(x, 3, 2); }

// Band q in its colour and style, thick; no band in the foreground, solid, normal.
void UseBand(int q) {
    const ResultPalette& p = CurrentResultPalette();
    // Bands count from 1 and the palette arrays from 0, so band 0 must leave before the index q -
    // 1 is formed.
    if (q == 0) {
        gr::SetColor(CurrentDeviceColours().foreground);
        gr::SetLineStyle(gr::SolidLine, 0, gr::NormalWidth);
        return;
    }
    gr::SetColor(p.bandColour[q - 1]);
    gr::SetLineStyle(p.bandStyle[q - 1], 0, gr::ThickWidth);
}

// Draws at the undisplaced positions. Elements without results get zeros from ResultValues and so
// appear in the foreground colour. The last band's colour and line style stay set;
// DrawResultDiagram resets them.
void DrawHalves(ResultKind kind, int component, double delta) {
    const ModelData& m = Model();
    for (int e = 1; e <= std::min<int>(m.elementCount, MaxElements); ++e) {
        if (!ElementDrawable(e)) continue;
        double vI, vJ;
        ResultValues(kind, component, e, vI, vJ);
        const Vec3 a = NodePosition(m.elements[e]->nodeI), b = NodePosition(m.elements[e]->nodeJ);
        const Vec3 mid = ElementMidpoint(e);
        UseBand(ResultBand(vI, delta));
        DrawLine3D(a, mid);
        UseBand(ResultBand(vJ, delta));
        DrawLine3D(b, mid);
    }
}

void LegendText(int x, int y, int colour, const std::string& text) {
    DrawTextAlignedColored(x, y, gr::LeftText, gr::TopText, colour, text);
}

void DrawLegend(ResultKind kind, int component, double delta) {
    const ResultPalette& p = CurrentResultPalette();
    const int cw = DigitWidth(), hw = gr::TextWidth("A") / 2;
    const int lh = gr::TextHeight("A") + 2, hh = gr::TextHeight("A") / 2;
    gr::SetFillStyle(gr::SolidFill, CurrentDeviceColours().background);
    // The filled box gives the legend a plain ground. Its 13 line heights hold 4 header rows and 8
    // band rows, with the half-line offset at the top.
    gr::Bar(1, 1, 16 * cw, 13 * lh);
    const std::array<std::string, 4> header = LegendHeader(kind, component);
    for (int k = 0; k < 4; ++k) LegendText(hw, hh + k * lh, p.bandColour[7], header[size_t(k)]);
    for (int q = 1; q <= 8; ++q) {
        // Rows 0 to 3 belong to the header, so band 1 lands on row 4 and band 8 on row 11.
        const int y = (q + 3) * lh + hh;
        UseBand(q);
        // The sample line runs at half the text height, level with the middle of the limit beside
        // it.
        gr::Line(hw, y + hh, 4 * cw + 2 * hw, y + hh);
        LegendText(5 * cw + hw, y, p.bandColour[q - 1], BandLimitText(q, delta));
    }
}

// Kind and component are template arguments, so each layer gets a painter that can be called
// without parameters.
template <ResultKind K, int C> void PaintDiagram() { DrawResultDiagram(K, C); }
template <int... C> void RegisterDiagrams(std::integer_sequence<int, C...>) {
    (SetLayerPainter(StressLayers[C], PaintDiagram<ResultKind::Stress, C>), ...);
    (SetLayerPainter(LoadLayers[C], PaintDiagram<ResultKind::Load, C>), ...);
}

}  // namespace

// A band includes its upper limit but not its lower one. With delta 10, a value of -25 falls in
// band 3, 10 in band 1, and 0 or 81 in none.
int ResultBand(double value, double delta) {
    const double v = std::fabs(value);
    // Written as a negated test so that a NaN delta is turned away along with zero and negative
    // ones.
    if (!(delta > 0)) return 0;
    for (int q = 1; q <= 8; ++q)
        if ((q - 1) * delta < v && v <= q * delta) return q;
    return 0;
}

Layer ResultLayer(ResultKind kind, int component) {
    return (kind == ResultKind::Stress ? StressLayers : LoadLayers)[Clamped(component)];
}

const char* DiagramTitle(ResultKind kind, int component) {
    return (kind == ResultKind::Stress ? StressTitles : LoadTitles)[Clamped(component)];
}

const Extreme& ResultExtreme(ResultKind kind, int component) {
    const ResultExtremes& x = PlotExtremes();
    return (kind == ResultKind::Stress ? x.stress : x.load)[size_t(Clamped(component))];
}

void ResultValues(ResultKind kind, int component, int e, double& endI, double& endJ) {
    // Both outputs are set before the checks, so callers get zeros for a missing element or
    // result.
    endI = endJ = 0;
    if (e < 1 || e > MaxElements || !Model().elements[e] || !Model().elements[e]->result) return;
    const ElementResult& r = *Model().elements[e]->result;
    const auto& v = kind == ResultKind::Stress ? r.stress : r.load;
    endI = v[size_t(2 * Clamped(component))];
    endJ = v[size_t(2 * Clamped(component) + 1)];
}

// Finds the end of the extreme's element with the larger absolute value; on a tie it is node J.
// Returns 0 when that element cannot be drawn.
int LegendNode(ResultKind kind, int component) {
    const int e = ResultExtreme(kind, component).number;
    if (!ElementDrawable(e)) return 0;
    double vI, vJ;
    ResultValues(kind, component, e, vI, vJ);
    const ElementRecord& el = *Model().elements[e];
    return std::fabs(vI) > std::fabs(vJ) ? el.nodeI : el.nodeJ;
}

// The array order is the order of the legend's first four rows.
std::array<std::string, 4> LegendHeader(ResultKind kind, int component) {
    const Extreme& max = ResultExtreme(kind, component);
    return {DiagramTitle(kind, component), "Max :" + Sci(max.value),
            "Elem: " + std::to_string(max.number),
            "Node: " + std::to_string(LegendNode(kind, component))};
}

// Shows the band's upper limit, so band 8 carries the size of the extreme itself.
std::string BandLimitText(int q, double delta) { return Sci(q * delta); }

void DrawResultDiagram(ResultKind kind, int component) {
    const Extreme& max = ResultExtreme(kind, component);
    // Dividing by 8 is exact in binary floating point except for extremely small values, so 8 *
    // delta gives the extreme back and it falls in band 8. With an extreme of 0 no band applies.
    const double delta = std::fabs(max.value) / 8;
    SetClientViewport(ViewWindow, false);
    DrawHalves(kind, component, delta);
    gr::SetLineStyle(gr::SolidLine, 0, gr::NormalWidth);
    const ResultPalette& p = CurrentResultPalette();
    if (max.number > 0) DrawHighlightedElementNumber(max.number, p.labelColour, p.bandColour[7]);
    // Set again so that the legend does not depend on the viewport the element number leaves
    // behind. The legend comes last because its filled box covers what lies under it.
    SetClientViewport(ViewWindow, false);
    DrawLegend(kind, component, delta);
    gr::SetLineStyle(gr::SolidLine, 0, gr::NormalWidth);
    gr::SetColor(CurrentDeviceColours().foreground);
}

// Changes the layer flags without repainting, and leaves the displaced-shape layer as it is.
void ClearResultLayers() {
    for (int c = 0; c < ResultComponents; ++c) {
        Layers()[StressLayers[c]] = false;
        Layers()[LoadLayers[c]] = false;
    }
}

void RegisterResultPainters() {
    SetLayerPainter(Layer::DisplacedShape, DrawDisplacedShape);
    // The sequence expands at compile time to one stress and one load painter for each component
    // from 0 to ResultComponents - 1.
    RegisterDiagrams(std::make_integer_sequence<int, ResultComponents>{});
}
