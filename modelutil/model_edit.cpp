/*
 * Edits the node and element tables while keeping their numbers running from 1 to the count
 * without gaps. Appending fills the slot after the last; removing slides the later records down
 * and, for nodes, lowers the references held by elements. Both then refresh the model's counts.
 * Only the item concerned is drawn or erased, so the labels of items that changed number need a
 * redraw by the caller.
 */
#include "modelutil/model_edit.h"

#include <algorithm>
#include <utility>

#include "graphics/model_draw.h"
#include "model/model_files.h"
#include "model/records.h"
#include "modelutil/node_geometry.h"
#include "ui/graphic_window_device.h"

bool LoadFilePresent() { return CurrentFamily().loadExists; }

namespace {

// Erasing here means drawing the same item again in this colour.
int Background() { return CurrentDeviceColours().background; }

// The creation counts and the band figure follow every edit, so a release or a
// write at any moment sees the model as it is.
void KeepCountsTrue() {
    ModelData& m = Model();
    m.nodesCreated = m.nodeCount;
    m.elementsCreated = m.elementCount;
    m.largestNodeDifference = int16_t(LargestNodeDifference());
    m.modelComplete = true;
}

void DrawNode(int n, bool on) {
    const DrawingColours& c = CurrentDrawingColours();
    DrawNodeMarkOf(n, on ? c.nodeMarks : Background());
    if (Layers()[Layer::NodeNumbers]) DrawNodeNumberOf(n, on ? c.nodeNumbers : Background());
}

void DrawElement(int e, bool on) {
    const DrawingColours& c = CurrentDrawingColours();
    const int bg = Background();
    DrawElementLineOf(e, on ? c.elementLines : bg);
    if (Layers()[Layer::ElementNumbers]) DrawElementNumberOf(e, on ? c.elementNumbers : bg);
    if (Layers()[Layer::PropertyLabels]) DrawPropertyLabelOf(e, on ? c.propertyLabels : bg);
    if (Layers()[Layer::BeamTriads]) DrawBeamTriadOf(e, on ? c.beamTriads : bg);
}

// Gives null for a number outside 1 to the count and for an empty slot, so callers need a single
// test.
ElementRecord* ElementAt(int e) {
    if (e < 1 || e > std::min<int>(Model().elementCount, MaxElements)) return nullptr;
    return Model().elements[e].get();
}

}  // namespace

bool AppendNode(const Vec3& p) {
    ModelData& m = Model();
    if (m.nodeCount >= MaxNodes) return false;
    // The node gets a boundary block only when the model has a load file; a refused block leaves
    // the table and count untouched.
    NodePtr node = CreateNode(p, {.loads = LoadFilePresent()});
    if (!node) return false;
    m.nodes[++m.nodeCount] = std::move(node);
    KeepCountsTrue();
    DrawNode(m.nodeCount, true);
    return true;
}

bool NodeInUse(int n) {
    const ModelData& m = Model();
    for (int e = 1; e <= std::min<int>(m.elementCount, MaxElements); ++e) {
        const ElementRecord* el = m.elements[e].get();
        if (el && (el->nodeI == n || el->nodeJ == n)) return true;
    }
    return false;
}

// References to n itself are not changed, so an element still using n would end up on the node
// that follows. CompressRange checks for use first, and MergeNode relinks first.
void RemoveNode(int n) {
    ModelData& m = Model();
    if (n < 1 || n > std::min<int>(m.nodeCount, MaxNodes)) return;
    // Drawing finds the node by number, so it must be erased while its record is still in the
    // slot.
    DrawNode(n, false);
    NodePtr removed = std::move(m.nodes[n]);
    // Removing 3 of 5 puts the old 4 in slot 3 and the old 5 in slot 4, and leaves slot 5 empty.
    // The loop after it turns an element 4-5 into 3-4.
    for (int i = n; i < m.nodeCount; ++i) m.nodes[i] = std::move(m.nodes[i + 1]);
    --m.nodeCount;
    for (int e = 1; e <= std::min<int>(m.elementCount, MaxElements); ++e) {
        ElementRecord* el = m.elements[e].get();
        if (!el) continue;
        if (el->nodeI > n) --el->nodeI;
        if (el->nodeJ > n) --el->nodeJ;
    }
    removed.reset();
    KeepCountsTrue();
}

// An element that joined the two nodes ends with keep at both ends and stays in the table.
void MergeNode(int keep, int drop) {
    ModelData& m = Model();
    for (int e = 1; e <= std::min<int>(m.elementCount, MaxElements); ++e) {
        ElementRecord* el = m.elements[e].get();
        if (!el) continue;
        if (el->nodeI == drop) el->nodeI = int16_t(keep);
        if (el->nodeJ == drop) el->nodeJ = int16_t(keep);
    }
    RemoveNode(drop);
}

void CompressRange(int first, int last) {
    last = std::min<int>(last, Model().nodeCount);
    for (int n = std::max(first, 1); n <= last;) {
        if (NodeInUse(n)) {
            ++n;
            continue;
        }
        RemoveNode(n);
        --last;  // the node that moved into number n is looked at next
    }
}

// There is no range check, so n must be a valid slot number; an empty slot is ignored. Nothing is
// drawn.
void SetNodePoint(int n, const Vec3& p) {
    if (NodeRecord* r = Model().nodes[n].get()) r->position = p;
}

void MergeOverlappedNodes(int first, int last, const Vec3& tolerance) {
    last = std::min<int>(last, Model().nodeCount);
    for (int i = std::max(first, 1); i <= last; ++i) {
        for (int j = i + 1; j <= last;) {
            // The comparison is with node i, whose position a merge does not change, so the
            // tolerance does not creep along a chain of nodes. After a merge j stays, because the
            // next node has slid into that number.
            if (!WithinTolerance(NodePosition(i), NodePosition(j), tolerance)) {
                ++j;
                continue;
            }
            MergeNode(i, j);
            --last;
        }
    }
}

bool AppendElement(int nodeI, int nodeJ, int type, int material, int geometry, double angle) {
    // Reported as success so that a caller's loop goes on to its next pair.
    if (nodeI == nodeJ) return true;
    ModelData& m = Model();
    if (m.elementCount >= MaxElements) return false;
    if (nodeI < 1 || nodeJ < 1 || nodeI > m.nodeCount || nodeJ > m.nodeCount) return false;
    ElementPtr el =
        CreateElement(nodeI, nodeJ, type, material, geometry, angle, {.loads = LoadFilePresent()});
    if (!el) return false;
    m.elements[++m.elementCount] = std::move(el);
    KeepCountsTrue();
    DrawElement(m.elementCount, true);
    return true;
}

// No record refers to an element by number, so closing the gap needs no relinking, unlike
// RemoveNode.
void RemoveElement(int e) {
    ModelData& m = Model();
    if (!ElementAt(e)) return;
    DrawElement(e, false);
    ElementPtr removed = std::move(m.elements[e]);
    for (int i = e; i < m.elementCount; ++i) m.elements[i] = std::move(m.elements[i + 1]);
    --m.elementCount;
    removed.reset();
    KeepCountsTrue();
}

namespace {

// Direction does not matter: 3-7 and 7-3 are the same pair.
bool SameEnds(const ElementRecord& a, const ElementRecord& b) {
    return (a.nodeI == b.nodeI && a.nodeJ == b.nodeJ) || (a.nodeI == b.nodeJ && a.nodeJ == b.nodeI);
}

}  // namespace

// Of two elements on the same nodes the lower number stays. i advances only when nothing was
// removed, since a removal brings the next element into number i.
void RemoveOverlappedElements(int first, int last) {
    last = std::min<int>(last, Model().elementCount);
    for (int a = std::max(first, 1); a <= last; ++a) {
        for (int i = a + 1; i <= last;) {
            const ElementRecord* ea = ElementAt(a);
            const ElementRecord* ei = ElementAt(i);
            if (ea && ei && (SameEnds(*ea, *ei) || ei->nodeI == ei->nodeJ)) {
                RemoveElement(i);
                --last;
            } else {
                ++i;
            }
        }
    }
}

void SetRotationShown(int e, double angle) {
    if (!ElementAt(e)) return;
    // The old triad must be erased before the angle changes, or it would be drawn over in the
    // wrong place. The layer is not tested here.
    DrawBeamTriadOf(e, Background());
    SetElementRotation(e, angle);
    DrawBeamTriadOf(e, CurrentDrawingColours().beamTriads);
}

void SetPropertiesShown(int e, int material, int geometry) {
    if (!ElementAt(e)) return;
    DrawPropertyLabelOf(e, Background());
    SetElementProperties(e, material, geometry);
    DrawPropertyLabelOf(e, CurrentDrawingColours().propertyLabels);
}

// A type change redraws the property label, with the same erase, change and draw order.
void SetTypeShown(int e, int type) {
    if (!ElementAt(e)) return;
    DrawPropertyLabelOf(e, Background());
    SetElementType(e, type);
    DrawPropertyLabelOf(e, CurrentDrawingColours().propertyLabels);
}
