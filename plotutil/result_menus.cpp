/*
 * Runs a result menu as a loop: each pass rebuilds the entries from the results at hand, waits for
 * one key and carries it out, until Q returns to the caller. A component key toggles its diagram
 * through the display layer flags, which are shared by both result kinds, so stress and load
 * diagrams displace each other. The information screens draw into the view and are followed by a
 * full redraw.
 */
#include "plotutil/result_menus.h"

#include <vector>

#include "graphics/model_draw.h"
#include "plotutil/animation.h"
#include "plotutil/displaced_shape.h"
#include "plotutil/result_diagram.h"
#include "plotutil/result_info.h"
#include "ui/graphic_window.h"
#include "ui/menu.h"

namespace {

// Component commands in diagram order: axial, shear y, shear z, torsion, moment y, moment z.
constexpr char ComponentKeys[ResultComponents] = {'L', 'S', 'V', 'T', 'Y', 'Z'};

// A signed maximum of exactly zero means there is nothing to draw for the component; a negative
// one still counts.
bool Available(ResultKind kind, int component) { return ResultExtreme(kind, component).value != 0; }

// Switches the chosen diagram and every other one off, or the chosen one on
// over the picture as it stands.
void ToggleDiagram(ResultKind kind, int component) {
    ShowProcessing();
    const Layer layer = ResultLayer(kind, component);
    // Read before the layers are cleared, since clearing resets this flag too and a second choice
    // could then never switch the diagram off.
    const bool wasOn = Layers()[layer];
    ClearResultLayers();
    Layers()[layer] = !wasOn;
    if (Layers()[layer])
        DrawResultDiagram(kind, component);
    else
        Redraw();
}

void RedrawAfterInfo() {
    ShowProcessing();
    Redraw();
}

}  // namespace

void ResultMenu(ResultKind kind) {
    for (;;) {
        // Taken again on each pass, because D may have changed it and the Animation entry depends
        // on it.
        const bool shape = DisplacementsShown();
        const auto entry = [kind](const char* label, int c) {
            return CommandEntry{label, Available(kind, c)};
        };
        const std::vector<CommandEntry> left = {{"Displace", shape}, {"NodeInfo."},
                                                entry("LAxial", 0),  entry("VShearZ", 2),
                                                entry("YMomentY", 4), {"QGoUp"}};
        const std::vector<CommandEntry> right = {{"Animation", shape}, {"ElemInfo."},
                                                 entry("SShearY", 1),   entry("TTorsion", 3),
                                                 entry("ZMomentZ", 5)};
        const char* title = kind == ResultKind::Stress ? "POST PROCESS STRESS" : "POST PROCESS LOAD";
        const int key = RunCommandMenu(title, left, right);
        switch (key) {
            case 'D': ToggleDisplacedShape(); break;
            case 'A': Animate(); break;
            case 'N':
                NodeDisplacementInfo();
                RedrawAfterInfo();
                break;
            case 'E':
                if (kind == ResultKind::Stress)
                    ElementStressInfo();
                else
                    ElementLoadInfo();
                RedrawAfterInfo();
                break;
            case 'Q': return;
            default:
                // V matches index 2, shear z. A key that matches none changes nothing and the menu
                // is run again.
                for (int c = 0; c < ResultComponents; ++c)
                    if (key == ComponentKeys[c]) ToggleDiagram(kind, c);
                break;
        }
    }
}
