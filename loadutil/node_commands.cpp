// Nodal input commands: constraints, springs, forces, vector loads, moments and
// prescribed displacements.
#include <memory>

#include "loadutil/load_commands.h"
#include "loadutil/load_edits.h"
#include "model/records.h"
#include "graphics/edit_prompts.h"
#include "ui/flags.h"
#include "ui/graphic_window.h"
#include "ui/line_editor_graphics.h"
#include "ui/prompts.h"

namespace {

const std::vector<std::string> SixLabels = {"     X = ", "     Y = ", "     Z = ",
                                            "    RX = ", "    RY = ", "    RZ = "};
const std::vector<std::string> ForceLabels = {"     X = ", "     Y = ", "     Z = "};
const std::vector<std::string> MomentLabels = {"    RX = ", "    RY = ", "    RZ = "};

DirArray Directions(const std::vector<double>& v) {
    DirArray a{};
    for (size_t i = 0; i < v.size() && i < 6; ++i) a[i + 1] = v[i];
    return a;
}

// A node command whose values are reals at x = 70, each "0" at first.
struct RealValues {
    std::vector<std::string> texts;
    std::vector<double> values;
};

PassCommand NodeCommand(const char* title, const char* heading, Layer layer, const char* label,
                        const int16_t& counter, const std::vector<std::string>& labels) {
    return MakePassCommand(title, heading, layer, true, label, counter, labels);
}

void RunRealCommand(PassCommand c, double low, double high,
                    void (*apply)(int, const std::vector<double>&)) {
    auto v = std::make_shared<RealValues>();
    v->texts.assign(c.labels.size(), "0");
    c.askValues = [v, low, high] { return AskRealColumn(v->texts, v->values, low, high); };
    c.apply = [v, apply](int n) { apply(n, v->values); };
    RunPassCommand(c);
}

}  // namespace

void InputConstraints() {
    PassCommand c = NodeCommand("Input Constraints", "Constraint Pattern >", Layer::Constraints,
                                " | ncons=", CurrentLoadCounts().constraints, {});
    auto text = std::make_shared<std::string>("123456");
    auto flags = std::make_shared<ConstraintFlags>();
    c.askValues = [text, flags] {
        for (;;) {
            // A refused pattern opens the line again with the text as typed.
            std::string result;
            EditLineOn(GraphicRenderer(), 5, MessageRow(30), 14, "    C = ", *text, result, false);
            if (EscPressed) return false;
            if (ConstraintPattern(result, *flags)) return true;
        }
    };
    c.apply = [flags](int n) { SetNodeConstraints(n, *flags); };
    RunPassCommand(c);
}

void InputSprings() {
    RunRealCommand(NodeCommand("Input Springs", "Spring Pattern >", Layer::Springs, " | nspri=",
                               CurrentLoadCounts().springs, SixLabels),
                   0, 1e50, [](int n, const std::vector<double>& v) { SetNodeSprings(n, Directions(v)); });
}

void InputLoads() {
    RunRealCommand(NodeCommand("Input Loads", "Load Pattern >", Layer::NodalLoads, " | nload=",
                               CurrentLoadCounts().loads, ForceLabels),
                   -1e50, 1e50,
                   [](int n, const std::vector<double>& v) { SetNodeForces(n, v[0], v[1], v[2]); });
}

void InputMoments() {
    RunRealCommand(NodeCommand("Input Moments", "Moment Pattern >", Layer::NodalMoments, " | nmome=",
                               CurrentLoadCounts().moments, MomentLabels),
                   -1e50, 1e50,
                   [](int n, const std::vector<double>& v) { SetNodeMoments(n, v[0], v[1], v[2]); });
}

void InputDisplacedNodes() {
    RunRealCommand(NodeCommand("Input Displaced Nodes", "Displaced Pattern >",
                               Layer::PrescribedDisplacements, " | ndisp=",
                               CurrentLoadCounts().displacements, SixLabels),
                   -1e50, 1e50,
                   [](int n, const std::vector<double>& v) { SetNodeDisplacements(n, Directions(v)); });
}

void InputVectorLoads() {
    PassCommand c = NodeCommand("Input Vector Loads", "Vector Load Pattern >", Layer::NodalLoads,
                                " | nload=", CurrentLoadCounts().loads,
                                {" Point1= ", " Point2= ", " Load  = "});
    struct Texts {
        std::string p1, p2, load = "0";
        Vec3 force;
    };
    auto t = std::make_shared<Texts>();
    c.askValues = [t] {
        const int nodes = Model().nodeCount;
        const std::optional<Vec3> a = AskPoint(70, MessageRow(30), 14, "", t->p1, 1, nodes);
        if (!a) return false;
        const std::optional<Vec3> b = AskPoint(70, MessageRow(40), 14, "", t->p2, 1, nodes);
        if (!b) return false;
        const std::optional<double> value = AskReal(GraphicRenderer(), 70, MessageRow(50), 14, "", t->load, 0, 1e50);
        if (!value) return false;
        t->force = VectorForce(*a, *b, *value);
        return true;
    };
    c.apply = [t](int n) { SetNodeForces(n, t->force.x, t->force.y, t->force.z); };
    RunPassCommand(c);
}
