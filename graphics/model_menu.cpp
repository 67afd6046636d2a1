// The MODEL display menu: layer switches, information loops, shrink, view
// space and origin.
#include <algorithm>
#include <string>
#include <vector>

#include "graphics/info_loop.h"
#include "graphics/model_draw.h"
#include "graphics/startup.h"
#include "graphics/view.h"
#include "graphics/view_prompt.h"
#include "ui/line_editor_graphics.h"
#include "model/records.h"
#include "platform/graph.h"
#include "platform/keys.h"
#include "ui/console.h"
#include "ui/graphic_window.h"
#include "ui/graphic_window_device.h"
#include "ui/menu.h"
#include "ui/prompts.h"

namespace {

std::string Sci(double x) { return RealToSci(x, 4, 2); }

// Type 0 is a truss and 1 a beam; other values still give a printable text.
const char* TypeName(int type) {
    return type == 0 ? "Truss" : type == 1 ? "Beam" : "Unknown";
}

void ShowNodeInfo(int n) {
    const Vec3 p = NodePosition(n);
    DrawText(5, MessageRow(30), "   X : " + Sci(p.x));
    DrawText(5, MessageRow(40), "   Y : " + Sci(p.y));
    DrawText(5, MessageRow(50), "   Z : " + Sci(p.z));
}

void ShowElementInfo(int e) {
    // A number within the count can have no record; then nothing is written, as the next line
    // would otherwise dereference a null pointer.
    if (!Model().elements[e]) return;
    const ElementRecord& el = *Model().elements[e];
    DrawText(5, MessageRow(30), " Node1 : " + std::to_string(el.nodeI));
    DrawText(5, MessageRow(40), " Node2 : " + std::to_string(el.nodeJ));
    DrawText(5, MessageRow(50), " Length:" + Sci(ElementLength(e)));
    DrawText(5, MessageRow(60), " Angle :" + Sci(el.rotation));
    DrawText(5, MessageRow(70), " MatGeo: " + std::to_string(el.material) + " - " + std::to_string(el.geometry));
    DrawText(5, MessageRow(80), std::string(" Type  : ") + TypeName(el.type));
}


// Flips one number layer and, when that turned it on and the automatic information setting is on,
// goes into the loop that asks for numbers and shows their data through ShowNodeInfo or
// ShowElementInfo.
void ToggleNumbers(Layer layer, const std::string& title) {
    // Each layer other than NodeNumbers is treated as the element case, for the count as well as
    // for the loop.
    const bool nodes = layer == Layer::NodeNumbers;
    const int count = nodes ? Model().nodeCount : Model().elementCount;
    if (count <= 0) return;
    TitleMessageWindow(title);
    ShowProcessing();
    SetLayer(layer, !Layers()[layer]);
    // Reads the layer after the flip: turning the numbers off ends here, without an information
    // loop.
    if (!Layers()[layer] || !Settings().autoInfo) return;
    if (nodes)
        InfoLoop(ModelCountLine(), "Node > ", count, GraphicsSession().nodeInfoText, ShowNodeInfo);
    else
        InfoLoop(ModelCountLine(), "Elem > ", count, GraphicsSession().elementInfoText, ShowElementInfo);
}

// Sets the layer flag directly and leaves the drawing to the single Redraw at the end, when the
// factor is known. Turning shrink off skips the question and keeps the factor, which is offered
// again next time.
void ToggleShrink() {
    Layers()[Layer::Shrink] = !Layers()[Layer::Shrink];
    if (Layers()[Layer::Shrink]) {
        TitleMessageWindow("Set Shrink Element");
        const std::optional<double> f =
            AskCurrentReal(GraphicRenderer(), 5, 20, 14, "Factor > ", ShrinkFactor(), 0.001, 1.0);
        if (!f) {
            // Without an answer the flag goes back to off. This function has not redrawn the view
            // since the flip, so no redraw is needed to match it.
            Layers()[Layer::Shrink] = false;
            return;
        }
        ShrinkFactor() = *f;
    }
    ShowProcessing();
    Redraw();
}

// Finds the smallest box along the axes that holds the nodes and writes its low and high corners
// near the bottom of the view window.
void ShowViewSpace() {
    const ModelData& m = Model();
    if (m.nodeCount <= 0) return;
    ShowProcessing();
    // Both corners start at node 1, which is why an empty model must return first. Starting from
    // zero would be wrong for a model away from the origin: with x from 5 to 9 the low x would
    // come out as 0.
    Vec3 lo = NodePosition(1), hi = lo;
    // Node numbers start at 1 and node 1 is already in the box. The upper limit keeps the loop
    // within MaxNodes even if the count is larger.
    for (int n = 2; n <= std::min<int>(m.nodeCount, MaxNodes); ++n) {
        const Vec3 p = NodePosition(n);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    SetClientViewport(ViewWindow, false);
    gr::SetColor(CurrentDeviceColours().foreground);
    DrawText(1, View().height - 20, "xyz1=" + TripleText(lo, 3));
    DrawText(1, View().height - 10, "xyz2=" + TripleText(hi, 3));
}

// The triad is switched off before the origin is asked and on after it, so both steps must stay
// around the question. The layer ends up on even when it was off before.
void SetOrigin() {
    SetLayer(Layer::ModelTriad, false);
    AskViewOrigin();
    SetLayer(Layer::ModelTriad, true);
}

}  // namespace

void ModelMenu() {
    for (;;) {
        // Taken again on each turn, so the entries follow the model's present counts.
        const bool nodes = Model().nodeCount > 0, elements = Model().elementCount > 0;
        const std::vector<CommandEntry> left = {
            {"NodeID", nodes}, {"Property", elements}, {"Shrink", elements}, {"MTriad"}, {"QGoUp"}};
        const std::vector<CommandEntry> right = {{"ElementID", elements}, {"BTriad", elements},
                                                 {"VSpace", nodes},        {"Origin"},
                                                 {"", true, Key::AltN}};
        const int key = RunCommandMenu("MODEL", left, right);
        // The letters are the initials of the entries above, so a new entry needs an initial not
        // yet in use and a case of its own.
        switch (key) {
            case 'N': ToggleNumbers(Layer::NodeNumbers, "Node Info."); break;
            case 'E': ToggleNumbers(Layer::ElementNumbers, "Element Info."); break;
            case 'P': ShowProcessing(); SetLayer(Layer::PropertyLabels, !Layers()[Layer::PropertyLabels]); break;
            case 'B': ShowProcessing(); SetLayer(Layer::BeamTriads, !Layers()[Layer::BeamTriads]); break;
            case 'S': ToggleShrink(); break;
            case 'V': ShowViewSpace(); break;
            case 'M': SetLayer(Layer::ModelTriad, !Layers()[Layer::ModelTriad]); break;
            case 'O': SetOrigin(); break;
            // ToggleNumbers reads this setting, so the change is felt the next time a number layer
            // is switched on.
            case Key::AltN: Settings().autoInfo = !Settings().autoInfo; break;
            // The only way out of the loop; other keys bring the menu back.
            case 'Q': return;
            default: break;
        }
    }
}
