/*
 * Draws the elements as straight lines between displaced end nodes and manages the factor that
 * scales the displacements. The suggested factor comes from the result extremes and the longest
 * drawable element; the prompt offers it, and ToggleDisplacedShape stores the answer in the plot
 * session. DrawDisplacedShape reads the stored factor, while the animation passes its own to
 * DrawDisplacedElements.
 */
#include "plotutil/displaced_shape.h"

#include <cmath>

#include "analysis/plot_file.h"
#include "graphics/model_draw.h"
#include "graphics/result_palette.h"
#include "graphics/view.h"
#include "model/records.h"
#include "platform/graph.h"
#include "plotutil/plot_session.h"
#include "ui/console.h"
#include "ui/graphic_window.h"
#include "ui/graphic_window_device.h"
#include "ui/line_editor_graphics.h"
#include "ui/prompts.h"

namespace {

// The largest X, Y and Z displacements of the results read.
Vec3 TranslationExtremes() {
    // Each axis has its own extreme, possibly from a different node, so this vector need not be
    // the displacement of any one node.
    const ResultExtremes& x = PlotExtremes();
    return {x.node[1].value, x.node[2].value, x.node[3].value};
}

// Gives 0 when no element can be drawn, which makes the suggested factor 0 as well.
double LongestElement() {
    const ModelData& m = Model();
    double longest = 0;
    for (int e = 1; e <= std::min<int>(m.elementCount, MaxElements); ++e)
        if (ElementDrawable(e)) longest = std::max(longest, ElementLength(e));
    return longest;
}
}  // namespace

double& DisplacedFactor() { return PlotSession().displacedFactor; }
// Takes the start value from a fresh state object, so the default is written in one place and the
// prompt answers are left alone.
void ResetDisplacedFactor() { PlotSession().displacedFactor = PlotSessionState{}.displacedFactor; }

// With a displacement of (0.03, 0.04, 0) and a longest element of 8, d is 0.05 and the factor 40,
// so 0.05 is drawn as 2.
double SuggestedFactorOf(const Vec3& displacement, double longest) {
    const double d = Length(displacement);
    return d == 0 ? 0 : 0.25 * longest / d;
}

double SuggestedFactor() { return SuggestedFactorOf(TranslationExtremes(), LongestElement()); }

bool DisplacementsShown() { return Length(TranslationExtremes()) != 0; }

void DrawDisplacedElements(double s) {
    const ModelData& m = Model();
    for (int e = 1; e <= std::min<int>(m.elementCount, MaxElements); ++e) {
        // This test must come before the element pointer is dereferenced.
        if (!ElementDrawable(e)) continue;
        const ElementRecord& el = *m.elements[e];
        const Vec3 a = DisplacedPosition(el.nodeI, s), b = DisplacedPosition(el.nodeJ, s);
        DrawLine3D(a, b);
    }
}

void DrawDisplacedShape() {
    const ResultPalette& p = CurrentResultPalette();
    // The view is not cleared, so the shape is laid over the picture already there.
    SetClientViewport(ViewWindow, false);
    gr::SetColor(p.displacedColour);
    gr::SetLineStyle(p.displacedStyle, 0, gr::NormalWidth);
    DrawDisplacedElements(DisplacedFactor());
    gr::SetLineStyle(gr::SolidLine, 0, gr::NormalWidth);
    gr::SetColor(CurrentDeviceColours().foreground);
}

// Returns the answer without storing it, so each caller decides whether the layer's factor
// changes.
std::optional<double> AskDisplacedFactor() {
    return AskCurrentReal(GraphicRenderer(), 5, 20, 14, "Factor > ", SuggestedFactor(),
                          DisplacedFactorMin, DisplacedFactorMax);
}

void ToggleDisplacedShape() {
    bool& on = Layers()[Layer::DisplacedShape];
    on = !on;
    if (on) {
        TitleMessageWindow("Show Displaced Model");
        const std::optional<double> f = AskDisplacedFactor();
        // The layer was switched on before the question, so a cancelled prompt must switch it off
        // again. Nothing has been drawn yet, and no redraw is needed.
        if (!f) {
            on = false;
            return;
        }
        DisplacedFactor() = *f;
    }
    ShowProcessing();
    // Off takes a full redraw: the shape drawn again in the paper colour would
    // also wipe the elements it crosses.
    if (on)
        DrawDisplacedShape();
    else
        Redraw();
}
