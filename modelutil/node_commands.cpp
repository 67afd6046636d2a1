// The NODE menu: nodes one by one, along lines, arcs and ellipses, and the
// edits of existing nodes.
#include "modelutil/node_commands.h"

#include <functional>
#include <string>
#include <vector>

#include "graphics/model_draw.h"
#include "model/records.h"
#include "modelutil/command_pass.h"
#include "modelutil/model_edit.h"
#include "modelutil/node_geometry.h"
#include "ui/graphic_window.h"
#include "ui/menu.h"

namespace {

// The count is read afresh at each call, because commands add and remove nodes between one prompt
// and the next.
int Nodes() { return Model().nodeCount; }
bool Full() { return Nodes() >= MaxNodes; }

// Refused lets the caller open another pass, while Stop ends the command.
enum class Outcome { Done, Refused, Stop };

// N nodes at the graded fractions of a curve. Refused (nothing added) when a point
// would not be finite; Stop when the table is full or a record could not be made.
Outcome AppendGraded(int32_t n, double w, const std::function<Vec3(double)>& at) {
    // All points are worked out before the first is stored, so a bad one near the end of the curve
    // leaves no half-made row behind.
    std::vector<Vec3> points;
    for (int32_t i = 1; i <= n; ++i) {
        points.push_back(at(GradedFraction(i, n, w)));
        if (!Finite(points.back())) return Outcome::Refused;
    }
    for (const Vec3& p : points) {
        // The prompt holds n to the free room, but a record can still fail to be created; the
        // nodes appended up to then stay.
        if (Full() || !AppendNode(p)) return Outcome::Stop;
    }
    return Outcome::Done;
}

// At least two nodes, one for each end of the curve, and at most the free places of the table at
// this moment.
std::optional<int32_t> AskCount(std::string& text) {
    return AskWholeField(PassRow(0), text, 2, MaxNodes - Nodes());
}

// The weight is the ratio of each interval to the one before it: 1 spaces evenly, while 2 with
// three nodes gives the fractions 0, 1/3 and 1. It must stay above zero because GradedFraction
// takes its logarithm.
std::optional<double> AskWeight(int row, std::string& text) {
    return AskRealField(row, text, 0.01, 100);
}

// Nodes of a range moved (then one full redraw) or copied after the nodes.
void CarryNodes(const std::string& title, CarryKind kind) {
    CarryTexts texts;
    Carry carry;
    // The answers are looked up in carry when a node is worked on, not when this lambda is made,
    // so carry has to outlive the pass.
    const auto carried = [&](int n) { return carry.Apply(NodePosition(n)); };
    RangePass pass = CarryPass(title, kind, "Nodes  > ", Layer::NodeNumbers, Nodes, texts, carry);
    pass.fits = [&](int n) { return Finite(carried(n)); };
    pass.apply = [&](int n) {
        // A copy leaves node n alone and takes the next number; a move keeps number n, and with it
        // the elements that end there.
        if (carry.copy) return !Full() && AppendNode(carried(n));
        SetNodePoint(n, carried(n));
        return true;
    };
    // SetNodePoint draws nothing, so moved nodes show only after this redraw, whereas AppendNode
    // has already drawn each copy.
    pass.after = [&] {
        if (!carry.copy) Redraw();
    };
    RunRangePass(pass);
}

}  // namespace

void InputNode() {
    if (!BeginCommand("Input Node", !Full(), {Layer::NodeNumbers})) return;
    std::string text;
    for (;;) {
        StartPass({});
        const std::optional<Vec3> p = AskPoint(5, PassRow(0), 14, "x,y,z > ", text, 1, Nodes());
        if (!p) return;
        ShowProcessing();
        // Testing for a full table after the append keeps another prompt from opening once the
        // last place is taken.
        if (!AppendNode(*p) || Full()) return;
    }
}

void NodesByLine() {
    if (!BeginCommand("Input Nodes by Line", !Full(), {Layer::NodeNumbers})) return;
    // These texts live outside the loop, so what one pass leaves in them is at hand for the next.
    std::string count, first, second, weight = "1";
    for (;;) {
        StartPass({"N_Node > ", "Point1 > ", "Point2 > ", "W_fact > "});
        int32_t n = 0;
        Vec3 p1, p2;
        double w = 1;
        // The first prompt left without an answer ends the command before this pass has added
        // anything.
        if (!Answered(AskCount(count), n) || !Answered(AskPointField(PassRow(1), first), p1) ||
            !Answered(AskPointField(PassRow(2), second), p2) || !Answered(AskWeight(PassRow(3), weight), w))
            return;
        ShowProcessing();
        const Vec3 d = p2 - p1;
        // Fraction 0 gives Point1 and fraction 1 gives Point2. After Refused the loop simply opens
        // the next pass.
        if (AppendGraded(n, w, [&](double t) { return p1 + d * t; }) == Outcome::Stop) return;
    }
}

namespace {

// Arc and ellipse share their prompts but for the radius and the sweep.
void NodesByCurve(bool ellipse) {
    const char* title = ellipse ? "Input Nodes by Ellipse" : "Input Nodes by Arc";
    if (!BeginCommand(title, !Full(), {Layer::NodeNumbers})) return;
    std::string count, centre, plane, radius, sweep, weight = "1";
    for (;;) {
        StartPass({"N_Node > ", "Center > ", "Plane  > ", ellipse ? "Radii  > " : "Radius > ",
                   "Sweep  > ", "W_fact > "});
        int32_t n = 0;
        Vec3 p0, angles;
        double a = 0, b = 0, a0 = 0, a1 = 0, rho = 0, w = 1;
        if (!Answered(AskCount(count), n) || !Answered(AskPointField(PassRow(1), centre), p0) ||
            !Answered(AskPointField(PassRow(2), plane), angles))
            return;
        if (ellipse) {
            // Both radii 0 leave the ray nothing to meet: the field opens again.
            RealPair radii{};
            do {
                if (!Answered(AskPairField(PassRow(3), radius), radii)) return;
            } while (!EllipseRadiiUsable(radii[0], radii[1]));
            Vec3 s{};
            if (!Answered(AskTripleField(PassRow(4), sweep), s)) return;
            // The third number turns the ellipse within its own plane; an arc takes only the two
            // angles.
            a = radii[0], b = radii[1], a0 = s[0], a1 = s[1], rho = s[2];
        } else {
            RealPair s{};
            // The lower limit keeps the radius above zero, so no repeat loop like that of the
            // ellipse radii is needed.
            if (!Answered(AskRealField(PassRow(3), radius, 1E-15, 1E15), a) ||
                !Answered(AskPairField(PassRow(4), sweep), s))
                return;
            a0 = s[0], a1 = s[1];
        }
        if (!Answered(AskWeight(PassRow(5), weight), w)) return;
        ShowProcessing();
        // The fraction t runs over the sweep: 0 to 360 with five nodes and weight 1 gives 0, 90,
        // 180, 270 and 360 degrees, so the last node lands on the first.
        const Outcome added = AppendGraded(n, w, [&](double t) {
            return ellipse ? EllipsePoint(p0, angles, a, b, a0, a1, rho, t)
                           : ArcPoint(p0, angles, a, a0, a1, t);
        });
        if (added == Outcome::Stop) return;
    }
}

}  // namespace

void NodesByArc() { NodesByCurve(false); }
void NodesByEllipse() { NodesByCurve(true); }

void DeleteNodes() {
    // Nodes in use are passed over without a word.
    DeleteByRange("Delete Nodes", "Nodes  > ", Layer::NodeNumbers, Nodes, [](int n) {
        // Each removal lowers the count and the numbers above n, so n is held against the present
        // count.
        if (n < 1 || n > Nodes() || NodeInUse(n)) return false;
        RemoveNode(n);
        return true;
    });
}

void MoveNodes() { CarryNodes("Move Nodes", CarryKind::Move); }
void MirrorNodes() { CarryNodes("Mirror Nodes", CarryKind::Mirror); }
void RotateNodes() { CarryNodes("Rotate Nodes", CarryKind::Rotate); }

void CombineNodes() {
    if (!BeginCommand("Combine Nodes", Nodes() > 0, {Layer::NodeNumbers})) return;
    std::string first, second;
    for (;;) {
        StartPass({"Node1  > ", "Node2  > "});
        int32_t keep = 0, drop = 0;
        // Merging a node with itself would remove a node its elements still end on, so equal
        // numbers open both fields again.
        do {
            if (!Answered(AskWholeField(PassRow(0), first, 1, Nodes()), keep) ||
                !Answered(AskWholeField(PassRow(1), second, 1, Nodes()), drop))
                return;
        } while (keep == drop);
        ShowProcessing();
        // The survivor can change its number: Node1 = 5 and Node2 = 2 keep the point of node 5,
        // which is then number 4.
        MergeNode(keep, drop);
        Redraw();
    }
}

void OverlappedNodes() {
    if (!BeginCommand("Overlapped Nodes", Nodes() > 0, {Layer::NodeNumbers})) return;
    std::string start = "1", end = std::to_string(Nodes()), delta;
    for (;;) {
        StartPass({"Start  > ", "End    > ", "Delta  > "});
        const std::optional<Interval> i = AskInterval(Nodes(), start, end);
        if (!i) return;
        // The tolerance is a half-width for each axis, not a distance.
        const std::optional<Vec3> tolerance = AskPointField(PassRow(2), delta);
        if (!tolerance) return;
        ShowProcessing();
        MergeOverlappedNodes(i->start, i->end, *tolerance);
        Redraw();
    }
}

void CompressNodes() {
    if (!BeginCommand("Compress Nodes", Nodes() > 0, {Layer::NodeNumbers})) return;
    std::string start = "1", end = std::to_string(Nodes());
    // Removing the unused nodes once leaves nothing for a second pass over the same interval, so
    // there is no loop here.
    StartPass({"Start  > ", "End    > "});
    const std::optional<Interval> i = AskInterval(Nodes(), start, end);
    if (!i) return;
    ShowProcessing();
    CompressRange(i->start, i->end);
    Redraw();
}

void NodeMenu() {
    for (;;) {
        // The first letter of an entry is its key in the switch below. GMove and SCombine carry an
        // extra letter, as M and C already stand for Mirror and Compress.
        const std::vector<CommandEntry> left = {{"Node"},   {"Arc"},      {"Delete"},
                                                {"Mirror"}, {"SCombine"}, {"Compress"}};
        const std::vector<CommandEntry> right = {{"Line"},   {"Ellipse"},  {"GMove"},
                                                 {"Rotate"}, {"XOverlap"}, {"QGoUp"}};
        const int key = RunCommandMenu("NODE", left, right);
        if (key == 'Q') return;
        const LayerNote note({Layer::NodeNumbers, Layer::ElementNumbers});
        switch (key) {
            case 'N': InputNode(); break;
            case 'L': NodesByLine(); break;
            case 'A': NodesByArc(); break;
            case 'E': NodesByEllipse(); break;
            case 'D': DeleteNodes(); break;
            case 'G': MoveNodes(); break;
            case 'M': MirrorNodes(); break;
            case 'R': RotateNodes(); break;
            case 'S': CombineNodes(); break;
            case 'X': OverlappedNodes(); break;
            case 'C': CompressNodes(); break;
            default: break;
        }
    }
}
