// The LOAD display menu and its information screens.
#include "graphics/load_menu.h"

#include <iterator>
#include <string>
#include <vector>

#include "graphics/graphics_session.h"
#include "graphics/info_loop.h"
#include "graphics/load_symbols.h"
#include "graphics/model_draw.h"
#include "graphics/view.h"
#include "model/records.h"
#include "platform/keys.h"
#include "ui/console.h"
#include "ui/graphic_window.h"
#include "ui/line_editor_graphics.h"
#include "ui/menu.h"
#include "ui/prompts.h"

namespace {

// Runs the LOAD menu: each pass builds the entries from what the load case holds, takes one key
// and carries it out. A key of the Screens table switches that layer; when it comes on and
// autoInfo is set, InfoLoop asks for a node or element number and calls the row's show function,
// which reads the model record and writes its lines. The acceleration belongs to the whole model,
// so it has its own routine without a number prompt. Typed numbers, the symbol size and its factor
// live outside the menu and survive leaving it.
std::string Sci(double x) { return RealToSci(x, 4, 2); }

const char* const DirectionLabels[7] = {"",        "   X : ", "   Y : ", "   Z : ",
                                        "  RX : ", "  RY : ", "  RZ : "};

// An item without a record or boundary reads as one shared empty boundary, so the caller gets a
// valid reference either way. The index itself is not checked: n must lie within the node table,
// which the prompt's range 1..count provides.
const NodeBoundary& BoundaryOf(int n) {
    static const NodeBoundary none;
    const NodeRecord* r = Model().nodes[n].get();
    return r && r->boundary ? *r->boundary : none;
}

const ElementLoads& LoadsOf(int e) {
    static const ElementLoads none;
    const ElementRecord* r = Model().elements[e].get();
    return r && r->loads ? *r->loads : none;
}

// Lines from y = 30 down in steps of 10.
void ShowLines(const std::vector<std::string>& lines) {
    for (size_t i = 0; i < lines.size(); ++i) DrawText(5, MessageRow(30 + 10 * int(i)), lines[i]);
}

// Labels restart at X whatever `first` is, because the label index is d - first + 1: for moments,
// values[4] takes label 1 and shows as X, not RX.
void ShowDirections(const DirArray& values, int first, int last) {
    std::vector<std::string> lines;
    for (int d = first; d <= last; ++d) lines.push_back(DirectionLabels[d - first + 1] + Sci(values[d]));
    ShowLines(lines);
}

void ShowConstraints(int n) {
    std::vector<std::string> lines;
    for (int d = 1; d <= 6; ++d)
        lines.push_back(std::string(DirectionLabels[d]) + (BoundaryOf(n).constrained[d] ? "Fixed" : "Free"));
    ShowLines(lines);
}
void ShowSprings(int n) { ShowDirections(BoundaryOf(n).spring, 1, 6); }
void ShowForces(int n) { ShowDirections(BoundaryOf(n).load, 1, 3); }
void ShowMoments(int n) { ShowDirections(BoundaryOf(n).load, 4, 6); }
void ShowDisplacements(int n) { ShowDirections(BoundaryOf(n).displacement, 1, 6); }
void ShowTemperature(int e) { DrawText(5, MessageRow(40), "     : " + Sci(LoadsOf(e).deltaT)); }
void ShowTrapezoid(int e) {
    const ElementLoads& l = LoadsOf(e);
    ShowLines({"  Y1 : " + Sci(l.trapY1), "  Y2 : " + Sci(l.trapY2), "  Z1 : " + Sci(l.trapZ1),
               "  Z2 : " + Sci(l.trapZ2)});
}
void ShowUniform(int e) {
    const ElementLoads& l = LoadsOf(e);
    ShowLines({"   X : " + Sci(l.uniformX), "   Y : " + Sci(l.uniformY), "   Z : " + Sci(l.uniformZ)});
}

// One row per load kind. The key is also the first letter of the menu entry, and `count` points to
// the member of the load summary that tells whether the kind is present.
struct InfoScreen {
    char key;
    Layer layer;
    const char* title;
    bool nodes;                  // node-based kind, else element-based
    int16_t LoadSummary::*count;
    const char* countLabel;
    void (*show)(int);
};

const InfoScreen Screens[] = {
    {'C', Layer::Constraints, "Constraint Info.", true, &LoadSummary::constraints, " | ncons=", ShowConstraints},
    {'S', Layer::Springs, "Spring Info.", true, &LoadSummary::springs, " | nspri=", ShowSprings},
    {'L', Layer::NodalLoads, "Load Info.", true, &LoadSummary::loads, " | nload=", ShowForces},
    {'M', Layer::NodalMoments, "Moment Info.", true, &LoadSummary::moments, " | nmome=", ShowMoments},
    {'D', Layer::PrescribedDisplacements, "Displaced Info.", true, &LoadSummary::displacements,
     " | ndisp=", ShowDisplacements},
    {'T', Layer::TemperatureChanges, "Temperature Info.", false, &LoadSummary::temperatures,
     " | ntemp=", ShowTemperature},
    {'P', Layer::TrapezoidalLoads, "Trapezoidal Info.", false, &LoadSummary::trapezoidal,
     " | ntrap=", ShowTrapezoid},
    {'G', Layer::UniformLoads, "G. Uniform Load Info.", false, &LoadSummary::uniform, " | nunif=",
     ShowUniform},
};

// Null for keys outside the table, such as A, F and Q. The menu's own lambda dereferences the
// result unchecked, so it may pass only keys that have a row.
const InfoScreen* ScreenOf(int key) {
    for (const InfoScreen& s : Screens)
        if (s.key == key) return &s;
    return nullptr;
}

// The previous answer of a screen's prompt, kept in the session.
std::string& PreviousAnswer(const InfoScreen& s) {
    // The row's position is its slot, so `s` must refer into Screens itself and not to a copy; the
    // L row, for example, uses slot 2. A new row needs a slot of its own.
    return GraphicsSession().loadInfoTexts[&s - Screens];
}

bool HasAcceleration() {
    const LoadSummary& a = Model().loadCase;
    return a.accelerationX != 0 || a.accelerationY != 0 || a.accelerationZ != 0;
}

bool KindPresent(const InfoScreen& s) {
    const int items = s.nodes ? Model().nodeCount : Model().elementCount;
    return items > 0 && Model().loadCase.*s.count > 0;
}

void RunInfoScreen(const InfoScreen& s) {
    if (!KindPresent(s)) return;
    TitleMessageWindow(s.title);
    ShowProcessing();
    // The same key switches the layer on and off again. Switching off takes a full redraw inside
    // SetLayer, and the next line then leaves without asking for a number.
    SetLayer(s.layer, !Layers()[s.layer]);
    if (!Layers()[s.layer] || !Settings().autoInfo) return;
    // Shows the numbers the user is about to type. The LayerNote held by LoadMenu puts this layer
    // back once the command is over.
    if (Settings().autoId) SetLayer(s.nodes ? Layer::NodeNumbers : Layer::ElementNumbers, true);
    const int items = s.nodes ? Model().nodeCount : Model().elementCount;
    const std::string countLine = std::string(s.nodes ? "nn=" : "ne=") + WholeToText(items) +
                                  s.countLabel + WholeToText(Model().loadCase.*s.count) + "      ";
    InfoLoop(countLine, s.nodes ? "Node > " : "Elem > ", items, PreviousAnswer(s), s.show);
}

void AccelerationInfo() {
    if (!HasAcceleration()) return;
    TitleMessageWindow("Acceleration Info.");
    ShowProcessing();
    SetLayer(Layer::Acceleration, !Layers()[Layer::Acceleration]);
    if (!Layers()[Layer::Acceleration] || !Settings().autoInfo) return;
    const LoadSummary& a = Model().loadCase;
    ActivateMessageWindow(true);
    DrawText(5, MessageRow(5), "nn=" + WholeToText(Model().nodeCount) + " | ne=" +
                       WholeToText(Model().elementCount) + "      ");
    ShowLines({"  X : " + Sci(a.accelerationX), "  Y : " + Sci(a.accelerationY),
               "  Z : " + Sci(a.accelerationZ)});
    PromptAnyKey(false, "Press a key . . .");
}

}  // namespace

void SetLoadDisplaySize() {
    TitleMessageWindow("Set Load Display Size");
    // The factor is the product of all scalings since it was last 1. Its reciprocal is offered as
    // the default, so after a factor of 4 the prompt suggests 0.25; a factor of 0 would divide by
    // zero and offers 1 instead.
    const double current = LoadDisplayFactor();
    const double back = current != 0 ? 1.0 / current : 1.0;
    const std::optional<double> answer =
        AskCurrentReal(GraphicRenderer(), 5, 20, 14, "Factor > ", back, 0.01, 100.0);
    if (!answer) return;
    const double f = *answer;
    ShowProcessing();
    // Dividing by `current` avoids the rounding of the reciprocal: 49 * (1 / 49) comes out just
    // below 1 in double arithmetic, and the leftover would show in the next default.
    if (f == back && current != 0) {
        // The offered default brings the factor back to exactly 1.
        LoadSymbolSize() /= current;
        LoadDisplayFactor() = 1.0;
    } else {
        // Size and factor must change together, or the offered default would no longer undo the
        // scaling. Typing 2 and then 3 gives factor 6 and a default of 1/6.
        LoadSymbolSize() *= f;
        LoadDisplayFactor() *= f;
    }
    // The old symbols go with a full redraw, not by painting them in the paper
    // colour, which would also wipe the lines and marks under them.
    Redraw();
}

void LoadMenu() {
    for (;;) {
        // Evaluated on every pass, so entries follow the load counts as they are now.
        auto on = [](char key) { return KindPresent(*ScreenOf(key)); };
        const std::vector<CommandEntry> left = {{"Constraint", on('C')}, {"Load", on('L')},
                                                {"Displaced", on('D')},  {"PTrapezoid", on('P')},
                                                {"Acceler.", HasAcceleration()}, {"QGoUp"}};
        const std::vector<CommandEntry> right = {
            {"Spring", on('S')},    {"Moment", on('M')}, {"TempDelta", on('T')},
            {"GUnifLoad", on('G')}, {"FactorD"},         {"", true, Key::AltL},
            {"", true, Key::AltN}};
        // Lives for one pass only. Its destructor, which also runs on the return for Q, restores
        // the two number layers and redraws if something was erased meanwhile; declared outside
        // the loop, it would leave the numbers on until the menu ends.
        const LayerNote note({Layer::NodeNumbers, Layer::ElementNumbers});
        const int key = RunCommandMenu("LOAD", left, right);
        // Table keys are finished here and fall to the default case of the switch; the switch
        // handles only keys without a row.
        if (const InfoScreen* s = ScreenOf(key)) RunInfoScreen(*s);
        switch (key) {
            case 'A': AccelerationInfo(); break;
            case 'F': SetLoadDisplaySize(); break;
            case Key::AltL: Settings().loadId = !Settings().loadId; break;
            case Key::AltN: Settings().autoInfo = !Settings().autoInfo; break;
            default: break;
        }
        if (key == 'Q') return;
    }
}
