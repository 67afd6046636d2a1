/*
 * Writes results as text in the message window, either for one node or element or, for number 0,
 * as a list of maxima. Each public command gives ResultInfo its title, prompt, item count, stored
 * answer and a callback; the prompt loop calls back with the number to show. The callback
 * activates the message window before any text is written, and the items concerned are highlighted
 * after the text. The answers live in the plot session, one for each command.
 */
#include "plotutil/result_info.h"

#include <string>

#include "graphics/info_loop.h"
#include "graphics/model_draw.h"
#include "graphics/result_palette.h"
#include "model/records.h"
#include "plotutil/plot_session.h"
#include "ui/console.h"
#include "ui/graphic_window.h"

namespace {

constexpr const char* NodeLabels[6] = {"DX", "DY", "DZ", "RX", "RY", "RZ"};
constexpr const char* ElementLabels[6] = {"AX", "SY", "SZ", "TO", "MY", "MZ"};

std::string Sci(double x) { return RealToSci(x, 3, 2); }
// Rows 0 to 5 lie at y = 15 to 65, below the heading at y = 5.
int RowY(int k) { return 15 + 10 * k; }

void HighlightNode(int n) {
    DrawHighlightedNodeNumber(n, CurrentResultPalette().labelColour, CurrentDrawingColours().nodeNumbers);
}
void HighlightElement(int e) {
    DrawHighlightedElementNumber(e, CurrentResultPalette().labelColour,
                                 CurrentDrawingColours().elementNumbers);
}

void ShowNode(int n) {
    const ModelData& m = Model();
    if (n > 0) {
        DrawText(5, 5, "Node " + std::to_string(n));
        // The number is used as an index without a check here, so it must stay within the 0..count
        // range given to the prompt loop.
        const NodeRecord* node = m.nodes[n].get();
        // Displacements are numbered from 1 and labels from 0, hence the d - 1.
        for (int d = 1; d <= 6; ++d) {
            // A node without a record or a result block is shown with zeros.
            const double v = node && node->result ? node->result->displacement[d] : 0;
            DrawText(5, RowY(d - 1), std::string(NodeLabels[d - 1]) + ":" + Sci(v));
        }
        HighlightNode(n);
        return;
    }
    DrawText(5, 5, "Max. Node Displacements");
    const ResultExtremes& x = PlotExtremes();
    for (int d = 1; d <= 6; ++d)
        DrawText(5, RowY(d - 1), std::string(NodeLabels[d - 1]) + " :" + Sci(x.node[d].value) +
                                     " /N." + std::to_string(x.node[d].number));
    // Highlighting waits until all lines are written, so no text depends on the drawing state it
    // leaves. Components without a node are skipped, and a node holding several maxima is
    // highlighted once for each.
    for (int d = 1; d <= 6; ++d)
        if (x.node[d].number > 0) HighlightNode(x.node[d].number);
}

void ShowElement(ResultKind kind, int e) {
    if (e > 0) {
        DrawText(5, 5, "Element " + std::to_string(e));
        const ElementRecord* el = Model().elements[e].get();
        // A truss carries no torsion and no bending: its lines stop after the shears.
        const int rows = el && el->type == 1 ? 6 : 3;
        for (int c = 0; c < rows; ++c) {
            double vI, vJ;
            // An element without results yields zeros here, so its lines still appear.
            ResultValues(kind, c, e, vI, vJ);
            DrawText(5, RowY(c), std::string(ElementLabels[c]) + ":" + Sci(vI) + "|" + Sci(vJ));
        }
        HighlightElement(e);
        return;
    }
    DrawText(5, 5, kind == ResultKind::Stress ? "Max. Element Stresses" : "Max. Element Loads");
    for (int c = 0; c < ResultComponents; ++c) {
        const Extreme& x = ResultExtreme(kind, c);
        DrawText(5, RowY(c), std::string(ElementLabels[c]) + " :" + Sci(x.value) + " /E." +
                                 std::to_string(x.number));
    }
    for (int c = 0; c < ResultComponents; ++c)
        if (ResultExtreme(kind, c).number > 0) HighlightElement(ResultExtreme(kind, c).number);
}

// Asks 0..count and shows the item (0: the maxima) on a cleared window until Esc.
void ResultInfo(const std::string& title, const std::string& prompt, int count,
                std::string& answer, void (*show)(int)) {
    TitleMessageWindow(title);
    InfoLoop(ModelCountLine(), prompt, count, answer, show, 30, 0);
}

}  // namespace

void ResetResultInfoAnswers() {
    PlotSessionState& s = PlotSession();
    // The start values are taken from a default-built state, so they are defined in one place. The
    // whole session is not reset, because that would also change the displacement factor.
    const PlotSessionState fresh;
    s.nodeAnswer = fresh.nodeAnswer;
    s.stressAnswer = fresh.stressAnswer;
    s.loadAnswer = fresh.loadAnswer;
}

void NodeDisplacementInfo() {
    ResultInfo("Node Displacement Info.", "Node > ", Model().nodeCount, PlotSession().nodeAnswer,
               [](int n) {
                   ActivateMessageWindow(true);
                   ShowNode(n);
               });
}

void ElementStressInfo() {
    ResultInfo("Element Stress Info.", "Elem > ", Model().elementCount, PlotSession().stressAnswer,
               [](int e) {
                   // The callback is a plain function pointer and cannot capture the result kind,
                   // so stresses and loads each have their own lambda.
                   ActivateMessageWindow(true);
                   ShowElement(ResultKind::Stress, e);
               });
}

void ElementLoadInfo() {
    ResultInfo("Element Load Info.", "Elem > ", Model().elementCount, PlotSession().loadAnswer,
               [](int e) {
                   ActivateMessageWindow(true);
                   ShowElement(ResultKind::Load, e);
               });
}
