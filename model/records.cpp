#include "model/records.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/math_helpers.h"

NodePtr CreateNode(const Vec3& position, RecordBlocks blocks) {
    NodePtr node = MakeBlock<NodeRecord>();
    if (!node) return nullptr;
    node->position = position;
    if (blocks.loads && !(node->boundary = MakeBlock<NodeBoundary>())) return nullptr;
    if (blocks.results && !(node->result = MakeBlock<NodeResult>())) return nullptr;
    return node;
}

ElementPtr CreateElement(int nodeI, int nodeJ, int type, int material, int geometry,
                         double rotation, RecordBlocks blocks) {
    ElementPtr el = MakeBlock<ElementRecord>();
    if (!el) return nullptr;
    el->nodeI = static_cast<int16_t>(nodeI);
    el->nodeJ = static_cast<int16_t>(nodeJ);
    el->type = type;
    el->material = material;
    el->geometry = geometry;
    el->rotation = rotation;
    if (blocks.loads && !(el->loads = MakeBlock<ElementLoads>())) return nullptr;
    if (blocks.results && !(el->result = MakeBlock<ElementResult>())) return nullptr;
    return el;
}

void ReleaseNode(int n) {
    if (n < 1 || n > MaxNodes) return;
    NodePtr& slot = Model().nodes[n];
    if (!slot) return;
    slot->result.reset();
    slot->boundary.reset();
    slot.reset();
}

void ReleaseElement(int e) {
    if (e < 1 || e > MaxElements) return;
    ElementPtr& slot = Model().elements[e];
    if (!slot) return;
    slot->result.reset();
    slot->loads.reset();
    slot.reset();
}

void ReleaseAll() {
    // Every slot is swept, not only those below the counts, so nothing a caller
    // left behind outlives the model; for a partly read model this frees exactly
    // the records that were created.
    for (int e = 1; e <= MaxElements; ++e) ReleaseElement(e);
    for (int n = 1; n <= MaxNodes; ++n) ReleaseNode(n);
    ModelData& m = Model();
    m.nodeCount = 0;
    m.elementCount = 0;
    m.nodesCreated = 0;
    m.elementsCreated = 0;
}

// The pointer is borrowed from the slot and dangles once ReleaseElement empties it.
static ElementRecord* ElementAt(int e) {
    if (e < 1 || e > MaxElements) return nullptr;
    return Model().elements[e].get();
}

void SetElementType(int e, int type) {
    if (ElementRecord* el = ElementAt(e)) el->type = type;
}

void SetElementProperties(int e, int material, int geometry) {
    if (ElementRecord* el = ElementAt(e)) {
        el->material = material;
        el->geometry = geometry;
    }
}

void SetElementRotation(int e, double rotation) {
    if (ElementRecord* el = ElementAt(e)) el->rotation = rotation;
}

Vec3 NodePosition(int n) {
    if (n < 1 || n > MaxNodes || !Model().nodes[n]) return {};
    return Model().nodes[n]->position;
}

Vec3 ElementVector(int e) {
    const ElementRecord* el = ElementAt(e);
    if (!el) return {};
    return NodePosition(el->nodeJ) - NodePosition(el->nodeI);
}

double ElementLength(int e) { return Length(ElementVector(e)); }

Vec3 ElementMidpoint(int e) {
    const ElementRecord* el = ElementAt(e);
    if (!el) return {};
    Vec3 a = NodePosition(el->nodeI), b = NodePosition(el->nodeJ);
    return (a + b) * 0.5;
}

Vec3 PointAlong(int e, double f) {
    const ElementRecord* el = ElementAt(e);
    if (!el) return {};
    Vec3 a = NodePosition(el->nodeI), b = NodePosition(el->nodeJ);
    return a + f * (b - a);
}

Vec3 DisplacedPosition(int n, double s) {
    Vec3 p = NodePosition(n);
    if (n < 1 || n > MaxNodes || !Model().nodes[n] || !Model().nodes[n]->result) return p;
    const DirArray& d = Model().nodes[n]->result->displacement;
    return p + s * Vec3{d[1], d[2], d[3]};
}

static double Det3(const Mat3& r) {
    return r[0][0] * (r[1][1] * r[2][2] - r[1][2] * r[2][1]) -
           r[0][1] * (r[1][0] * r[2][2] - r[1][2] * r[2][0]) +
           r[0][2] * (r[1][0] * r[2][1] - r[1][1] * r[2][0]);
}

LocalFrame LocalAxesOf(const Vec3& d, double rotationDeg) {
    const double alpha = rotationDeg * Pi / 180.0;
    const double c = std::cos(alpha), s = std::sin(alpha);
    const double len = Length(d);
    LocalFrame f;
    if (d.x != 0.0 || d.z != 0.0) {
        const double u = std::sqrt(d.x * d.x + d.z * d.z);
        f.r[0] = d / len;
        f.r[1] = {(-d.x * d.y * c - len * d.z * s) / (len * u), u * c / len,
                  (-d.y * d.z * c + len * d.x * s) / (len * u)};
        f.r[2] = {(d.x * d.y * s - len * d.z * c) / (len * u), -u * s / len,
                  (d.y * d.z * s + len * d.x * c) / (len * u)};
    } else {
        const double g = d.y >= 0.0 ? 1.0 : -1.0;
        f.r[0] = {0, g, 0};
        f.r[1] = {s, 0, g * c};
        f.r[2] = {c, 0, -g * s};
    }
    f.det = Det3(f.r);
    return f;
}

LocalFrame LocalAxes(int e) {
    const ElementRecord* el = ElementAt(e);
    return LocalAxesOf(ElementVector(e), el ? el->rotation : 0.0);
}

Vec3 ToLocal(const LocalFrame& f, const Vec3& v) { return f.r * v; }

// Cramer's rule: each component is the determinant with one column replaced by v.
Vec3 ToGlobal(const LocalFrame& f, const Vec3& v) {
    Vec3 w;
    for (int col = 0; col < 3; ++col) {
        Mat3 m = f.r;
        for (int i = 0; i < 3; ++i) m[i][col] = v[i];
        w[col] = Det3(m) / f.det;
    }
    return w;
}

// The frame is rebuilt on each call; for several vectors of one element, take LocalAxes once and
// use the overload on the frame.
Vec3 ToLocal(int e, const Vec3& v) { return ToLocal(LocalAxes(e), v); }
Vec3 ToGlobal(int e, const Vec3& v) { return ToGlobal(LocalAxes(e), v); }

int LargestNodeDifference() {
    int largest = 0;
    const ModelData& m = Model();
    for (int e = 1; e <= m.elementCount && e <= MaxElements; ++e) {
        const ElementRecord* el = m.elements[e].get();
        // An element from node 3 to node 9 counts 6; with no elements the result stays 0. The
        // value is returned, not stored in the model's own field.
        if (el) largest = std::max(largest, std::abs(el->nodeI - el->nodeJ));
    }
    return largest;
}

bool NodeCarriesBeam(int n) {
    const ModelData& m = Model();
    for (int e = 1; e <= m.elementCount && e <= MaxElements; ++e) {
        const ElementRecord* el = m.elements[e].get();
        if (el && el->type == 1 && (el->nodeI == n || el->nodeJ == n)) return true;
    }
    return false;
}
