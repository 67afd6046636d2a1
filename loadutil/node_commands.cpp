// Nodal input commands: constraints, springs, forces, vector loads, moments and
// prescribed displacements.
#include "loadutil/load_commands.h"
#include "loadutil/load_edits.h"
#include "model/records.h"
#include "ui/flags.h"
#include "ui/graphic_window.h"
#include "ui/line_editor_graphics.h"

namespace {

const std::vector<std::string> SixLabels = {"     X = ", "     Y = ", "     Z = ",
                                            "    RX = ", "    RY = ", "    RZ = "};
const std::vector<std::string> ForceLabels = {"     X = ", "     Y = ", "     Z = "};
const std::vector<std::string> MomentLabels = {"    RX = ", "    RY = ", "    RZ = "};

// Shifts the 0-based input values into the 1-based slots of a DirArray, so {5, 0, 0, 0, 0, 2}
// gives a[1] = 5 and a[6] = 2. Slot 0 and the slots without a value stay 0, and values past the
// sixth are dropped.
DirArray Directions(const std::vector<double>& v) {
    DirArray a{};
    for (size_t i = 0; i < v.size() && i < 6; ++i) a[i + 1] = v[i];
    return a;
}

}  // namespace

void InputConstraints() {
    RangePass pass = LoadPass("Input Constraints", "Constraint Pattern >", Layer::Constraints,
                              LoadItems::Nodes, " | ncons=", CurrentLoadCounts().constraints, {});
    std::string text = "123456";
    // The two lambdas share flags by reference: askValues fills it and apply stores it on each
    // node it is called for. Both locals outlive the pass because RunRangePass is called before
    // this function returns.
    ConstraintFlags flags{};
    pass.askValues = [&] {
        for (;;) {
            // A refused pattern opens the line again with the text as typed.
            std::string result;
            EditLineOn(GraphicRenderer(), 5, PassRow(1), 14, "    C = ", text, result, false);
            // Esc is tested before the pattern is parsed, so an abandoned line never reaches
            // ConstraintPattern.
            if (EscPressed) return false;
            if (ConstraintPattern(result, flags)) return true;
        }
    };
    pass.apply = [&](int n) {
        SetNodeConstraints(n, flags);
        return true;
    };
    RunRangePass(pass);
}

void InputSprings() {
    // The lower limit is 0 here, while the force, moment and displacement columns pass -1e50.
    RunRealColumn(LoadPass("Input Springs", "Spring Pattern >", Layer::Springs, LoadItems::Nodes,
                           " | nspri=", CurrentLoadCounts().springs, SixLabels),
                  0, 1e50, [](int n, const std::vector<double>& v) { SetNodeSprings(n, Directions(v)); });
}

void InputLoads() {
    // The lambda reads v[0] to v[2] without a size check, so the column must deliver three values,
    // one for each entry of ForceLabels.
    RunRealColumn(LoadPass("Input Loads", "Load Pattern >", Layer::NodalLoads, LoadItems::Nodes,
                           " | nload=", CurrentLoadCounts().loads, ForceLabels),
                  -1e50, 1e50,
                  [](int n, const std::vector<double>& v) { SetNodeForces(n, v[0], v[1], v[2]); });
}

void InputMoments() {
    RunRealColumn(LoadPass("Input Moments", "Moment Pattern >", Layer::NodalMoments, LoadItems::Nodes,
                           " | nmome=", CurrentLoadCounts().moments, MomentLabels),
                  -1e50, 1e50,
                  [](int n, const std::vector<double>& v) { SetNodeMoments(n, v[0], v[1], v[2]); });
}

void InputDisplacedNodes() {
    RunRealColumn(LoadPass("Input Displaced Nodes", "Displaced Pattern >",
                           Layer::PrescribedDisplacements, LoadItems::Nodes, " | ndisp=",
                           CurrentLoadCounts().displacements, SixLabels),
                  -1e50, 1e50,
                  [](int n, const std::vector<double>& v) { SetNodeDisplacements(n, Directions(v)); });
}

void InputVectorLoads() {
    // Uses the same layer and count as InputLoads and stores through SetNodeForces too, so a
    // vector load is kept as ordinary nodal force components; the two points are not stored with
    // the node.
    RangePass pass = LoadPass("Input Vector Loads", "Vector Load Pattern >", Layer::NodalLoads,
                              LoadItems::Nodes, " | nload=", CurrentLoadCounts().loads,
                              {" Point1= ", " Point2= ", " Load  = "});
    std::string p1, p2, load = "0";
    Vec3 force;
    pass.askValues = [&] {
        // Each unanswered question ends the round at once, so force is computed only from three
        // complete answers and apply never sees a half-entered vector.
        const std::optional<Vec3> a = AskPointField(PassRow(1), p1);
        if (!a) return false;
        const std::optional<Vec3> b = AskPointField(PassRow(2), p2);
        if (!b) return false;
        // The load is a magnitude from 0 to 1e50; its direction has to come from the two points.
        const std::optional<double> value = AskRealField(PassRow(3), load, 0, 1e50);
        if (!value) return false;
        force = VectorForce(*a, *b, *value);
        return true;
    };
    pass.apply = [&](int n) {
        SetNodeForces(n, force.x, force.y, force.z);
        return true;
    };
    RunRangePass(pass);
}
