// The ELEMENT menu: elements between existing nodes, their angle, property and
// type, and the edits that delete, carry and tidy them.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "graphics/model_draw.h"
#include "model/records.h"
#include "modelutil/command_pass.h"
#include "modelutil/model_edit.h"
#include "modelutil/node_commands.h"
#include "modelutil/node_geometry.h"
#include "ui/graphic_window.h"
#include "ui/menu.h"

namespace {

// Read afresh at each call, so field limits and full-table tests follow what a running command has
// added or removed.
int Nodes() { return Model().nodeCount; }
int Elements() { return Model().elementCount; }
bool Full() { return Elements() >= MaxElements; }

// Angle, material, geometry and type of new elements, on the rows after the nodes.
struct NewElementTexts {
    std::string angle = "0", material = "1", geometry = "1", type = "1";
};
struct NewElement {
    double angle = 0;
    int32_t material = 1, geometry = 1, type = 1;
};

// These follow the two node labels, so they occupy rows 2 to 5, the rows AskNewElement reads in
// this same order.
const std::vector<std::string> NewElementLabels = {"Angle  > ", "PMat#  > ", "PGeo#  > ",
                                                   "Type   > "};

// The chain stops at the first field left without an answer. Fields already answered keep their
// new values in e, but the caller drops e in that case.
bool AskNewElement(NewElementTexts& t, NewElement& e) {
    return Answered(AskRealField(PassRow(2), t.angle, -180, 180), e.angle) &&
           Answered(AskWholeField(PassRow(3), t.material, 1, 255), e.material) &&
           Answered(AskWholeField(PassRow(4), t.geometry, 1, 255), e.geometry) &&
           Answered(AskWholeField(PassRow(5), t.type, 0, 1), e.type);
}

bool Append(int nodeI, int nodeJ, const NewElement& e) {
    return AppendElement(nodeI, nodeJ, e.type, e.material, e.geometry, e.angle);
}

// The values index the titles array in InputElements, so both must keep the same order.
enum class Pairing { OneToOne, OneToMany, ManyToMany };

// The three generators: one pair, one node to a range, two ranges item by item.
void InputElements(Pairing pairing) {
    static const char* const titles[] = {"Input Elements 1-1", "Input Elements 1-n",
                                         "Input Elements n-n"};
    // Needs at least one node to refer to and one free element slot.
    if (!BeginCommand(titles[int(pairing)], Nodes() > 0 && !Full(),
                      {Layer::NodeNumbers, Layer::ElementNumbers}))
        return;
    std::vector<std::string> labels = NewElementLabels;
    switch (pairing) {
        case Pairing::OneToOne: labels.insert(labels.begin(), {"Node1  > ", "Node2  > "}); break;
        case Pairing::OneToMany: labels.insert(labels.begin(), {"Node1  > ", "Node2s > "}); break;
        case Pairing::ManyToMany: labels.insert(labels.begin(), {"Node1s > ", "Node2s > "}); break;
    }
    std::string first, second;
    // Declared outside the loop, so the answers of one pass are offered again in the next.
    NewElementTexts texts;
    for (;;) {
        // A pass that filled the table ends the command here instead of asking for an element that
        // cannot be stored.
        if (Full()) return;
        StartPass(labels);
        int32_t node = 0;
        Range from{}, to{};
        NewElement e;
        // Only n-n reads a range in the first field; the other two pairings read a single node
        // number, and from stays empty.
        const bool ok = pairing == Pairing::ManyToMany
                            ? Answered(AskRangeField(PassRow(0), first, Nodes()), from)
                            : Answered(AskWholeField(PassRow(0), first, 1, Nodes()), node);
        if (!ok) return;
        if (pairing == Pairing::OneToOne) {
            // The single second node is kept as a range of one, so the loop below serves all three
            // pairings.
            if (!Answered(AskWholeField(PassRow(1), second, 1, Nodes()), to.start)) return;
            to.count = 1;
        } else if (!Answered(AskRangeField(PassRow(1), second, Nodes()), to)) {
            return;
        }
        if (!AskNewElement(texts, e)) return;
        ShowProcessing();
        // Two ranges are paired item by item up to the shorter one: 3 first nodes against 5 second
        // nodes give 3 elements, and the last two second nodes are left out.
        const int32_t count = pairing == Pairing::ManyToMany ? std::min(from.count, to.count)
                                                             : to.count;
        for (int32_t k = 1; k <= count; ++k) {
            const int i = pairing == Pairing::ManyToMany ? RangeItem(from, k) : node;
            const int j = pairing == Pairing::OneToOne ? to.start : RangeItem(to, k);
            // A pair with the same node twice counts as done without creating anything: node 3 to
            // the range 1 to 5 gives 4 elements. A full table or a refused append ends the whole
            // command, and the elements already made stay.
            if (Full() || !Append(i, j, e)) return;
        }
    }
}

// The per-element commands: a range of elements, then their own inputs. When
// fits refuses an element of the range, nothing is applied and the pass opens again.
void EditElements(const std::string& title, std::vector<Layer> autoLayers,
                  std::vector<std::string> labels, std::function<bool()> ask,
                  std::function<void(int)> apply, std::function<bool(int)> fits = {}) {
    RangePass pass;
    pass.title = title;
    pass.autoLayers = std::move(autoLayers);
    pass.items = Elements;
    pass.labels = std::move(labels);
    pass.askValues = std::move(ask);
    pass.fits = std::move(fits);
    // The apply functions return nothing, so this wrapper answers true for each element.
    pass.apply = [apply](int e) {
        apply(e);
        return true;
    };
    RunRangePass(pass);
}

// Node tables of the carrying commands, indexed by node number.
struct CarryTables {
    // marks[n] holds n when a selected element uses node n, otherwise 0. copies[n] holds the
    // number of the node created as the copy of n.
    std::array<int16_t, MaxNodes + 1> marks{}, copies{};
};

// Elements of a range carried: their nodes moved once each, or copies of the
// nodes (in node order) and then of the elements.
void CarryElements(const std::string& title, CarryKind kind) {
    CarryTexts texts;
    Carry carry;
    CarryTables tables;
    // Reads carry by reference, so it uses the answers of the current pass, not the values present
    // when the lambda was made.
    const auto carried = [&](int n) { return carry.Apply(NodePosition(n)); };
    RangePass pass = CarryPass(title, kind, "Elems  > ", Layer::ElementNumbers, Elements, texts, carry);
    // Tests the images of both end nodes, so a carry that would give an unusable coordinate is
    // caught before any node is changed.
    pass.fits = [&](int e) {
        const ElementRecord& el = *Model().elements[e];
        return Finite(carried(el.nodeI)) && Finite(carried(el.nodeJ));
    };
    pass.applyRange = [&](const Range& r) {
        // The tables outlive a pass, so marks left from the previous selection would carry nodes
        // that are not selected now.
        tables = CarryTables{};
        for (int32_t k = 1; k <= r.count; ++k) {
            const ElementRecord& el = *Model().elements[RangeItem(r, k)];
            // Marking by node number makes shared nodes count once: elements 1-2 and 2-3 mark 1, 2
            // and 3, so node 2 is moved once and not twice.
            tables.marks[el.nodeI] = el.nodeI;
            tables.marks[el.nodeJ] = el.nodeJ;
        }
        for (int n = 1; n <= MaxNodes; ++n) {
            if (!tables.marks[n]) continue;
            const Vec3 image = carried(n);
            if (!carry.copy) {
                // Elements refer to nodes by number, so an unselected element that shares this
                // node is stretched along with it.
                SetNodePoint(n, image);
                continue;
            }
            // Stopping here leaves the node copies made so far in the model, with no copied
            // element yet.
            if (Nodes() >= MaxNodes || !AppendNode(image)) return false;
            // The appended node is the last one, so the count is its number. With 10 nodes and 3
            // and 7 marked, copies[3] is 11 and copies[7] is 12, and an element 3-7 is copied as
            // 11-12.
            tables.copies[n] = int16_t(Nodes());
        }
        if (!carry.copy) {
            // SetNodePoint changes only the stored position, so the picture is redrawn once after
            // all nodes have moved.
            Redraw();
            return true;
        }
        for (int32_t k = 1; k <= r.count; ++k) {
            // The reference stays valid during the append: the new record goes into a later slot
            // and no existing record moves.
            const ElementRecord& el = *Model().elements[RangeItem(r, k)];
            if (Full() || !AppendElement(tables.copies[el.nodeI], tables.copies[el.nodeJ], el.type,
                                         el.material, el.geometry, el.rotation))
                return false;
        }
        return true;
    };
    RunRangePass(pass);
}

}  // namespace

void InputElementsOneToOne() { InputElements(Pairing::OneToOne); }
void InputElementsOneToMany() { InputElements(Pairing::OneToMany); }
void InputElementsManyToMany() { InputElements(Pairing::ManyToMany); }

void AngleOfElements() {
    std::string text = "0";
    double angle = 0;
    EditElements(
        "Set Element Angle", {Layer::ElementNumbers, Layer::BeamTriads}, {"Elems  > ", "Angle  > "},
        [&] { return Answered(AskRealField(PassRow(1), text, -180, 180), angle); },
        [&](int e) { SetRotationShown(e, angle); });
}

// The angle is worked out for each element separately, since it depends on the element as well as
// on the chosen node. The fits test runs the same calculation first, so an element without a
// finite angle refuses the range before any rotation is set.
void ThirdNodeOfElements() {
    std::string nodeText;
    int32_t node = 0;
    char towards = 'Y';
    EditElements(
        "Set Element 3rd-Node", {Layer::ElementNumbers, Layer::BeamTriads},
        {"Elems  > ", "3-Node > ", "ToFrom > "},
        [&] {
            return Answered(AskWholeField(PassRow(1), nodeText, 1, Nodes()), node) &&
                   AskYesNoField(PassRow(2), towards);
        },
        [&](int e) { SetRotationShown(e, ThirdNodeAngle(e, node, towards == 'Y')); },
        [&](int e) { return std::isfinite(ThirdNodeAngle(e, node, towards == 'Y')); });
}

// Both numbers are written to each element of the range, so changing only one of them means typing
// the present value of the other.
void PropertyOfElements() {
    std::string materialText = "1", geometryText = "1";
    int32_t material = 1, geometry = 1;
    EditElements(
        "Set Element Property", {Layer::ElementNumbers, Layer::PropertyLabels},
        {"Elems  > ", "PMat#  > ", "PGeo#  > "},
        [&] {
            return Answered(AskWholeField(PassRow(1), materialText, 1, 255), material) &&
                   Answered(AskWholeField(PassRow(2), geometryText, 1, 255), geometry);
        },
        [&](int e) { SetPropertiesShown(e, material, geometry); });
}

void TypeOfElements() {
    std::string text = "1";
    int32_t type = 1;
    EditElements(
        "Set Element Type", {Layer::ElementNumbers, Layer::PropertyLabels},
        {"Elems  > ", "Type   > "},
        [&] { return Answered(AskWholeField(PassRow(1), text, 0, 1), type); },
        [&](int e) { SetTypeShown(e, type); });
}

void DeleteElements() {
    // Elements is passed as a function so that the limit can be read again after deletions.
    // RemoveElement reports nothing, so the lambda answers true, and DeleteByRange then allows for
    // the shift after each item.
    DeleteByRange("Delete Elements", "Elems  > ", Layer::ElementNumbers, Elements, [](int e) {
        RemoveElement(e);
        return true;
    });
}

void MoveElements() { CarryElements("Move Elements", CarryKind::Move); }
void MirrorElements() { CarryElements("Mirror Elements", CarryKind::Mirror); }
void RotateElements() { CarryElements("Rotate Elements", CarryKind::Rotate); }

void OverlappedElements() {
    if (!BeginCommand("Overlapped Elements", Elements() > 0, {Layer::ElementNumbers})) return;
    // End first offers the whole table; the limit itself is read again in each pass and so follows
    // the removals.
    std::string start = "1", end = std::to_string(Elements());
    for (;;) {
        StartPass({"Start  > ", "End    > "});
        const std::optional<Interval> i = AskInterval(Elements(), start, end);
        if (!i) return;
        ShowProcessing();
        RemoveOverlappedElements(i->start, i->end);
        Redraw();
    }
}

void ElementMenu() {
    for (;;) {
        // The first letter of each entry is the key tested below: "AEle.1-1" answers to A, "QGoUp"
        // to Q. A new entry needs a letter of its own and a case in the switch.
        const std::vector<CommandEntry> left = {{"AEle.1-1"}, {"CEle.n-n"}, {"GMove"}, {"Rotate"},
                                                {"OAngle"},   {"Property"}, {"QGoUp"}};
        const std::vector<CommandEntry> right = {{"BEle.1-n"}, {"Delete"}, {"Mirror"},
                                                 {"XOverlap"}, {"TAngle"}, {"YType"}};
        const int key = RunCommandMenu("ELEMENT", left, right);
        if (key == 'Q') return;
        // Lives for one turn of the loop, so it covers the chosen command and ends before the menu
        // is shown again.
        const LayerNote note({Layer::NodeNumbers, Layer::ElementNumbers, Layer::BeamTriads,
                              Layer::PropertyLabels});
        switch (key) {
            case 'A': InputElementsOneToOne(); break;
            case 'B': InputElementsOneToMany(); break;
            case 'C': InputElementsManyToMany(); break;
            case 'D': DeleteElements(); break;
            case 'G': MoveElements(); break;
            case 'M': MirrorElements(); break;
            case 'R': RotateElements(); break;
            case 'X': OverlappedElements(); break;
            case 'O': AngleOfElements(); break;
            case 'T': ThirdNodeOfElements(); break;
            case 'P': PropertyOfElements(); break;
            case 'Y': TypeOfElements(); break;
            default: break;
        }
    }
}
