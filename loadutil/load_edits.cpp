/*
 * Changes the current load case in the model and keeps its counters and symbols in step. The node
 * and element setters find the item's block, then erase, edit and redraw through one shared
 * helper, and items without a block are skipped. Load factors instead walk all values of a kind
 * with a visitor, first to test a factor and then to apply it. That walk draws nothing and leaves
 * the counters alone, so the caller redraws.
 */
#include "loadutil/load_edits.h"

#include <algorithm>
#include <cmath>

#include "graphics/load_symbols.h"
#include "graphics/model_draw.h"
#include "model/load_file.h"

namespace {

// Null for a number outside 1 to the node count, for an empty slot and for a node without a
// boundary block. The count is capped at MaxNodes so that it cannot lead past the table.
NodeBoundary* BoundaryOf(int n) {
    ModelData& m = Model();
    if (n < 1 || n > std::min<int>(m.nodeCount, MaxNodes) || !m.nodes[n]) return nullptr;
    return m.nodes[n]->boundary.get();
}

ElementLoads* LoadsOf(int e) {
    ModelData& m = Model();
    if (e < 1 || e > std::min<int>(m.elementCount, MaxElements) || !m.elements[e]) return nullptr;
    return m.elements[e]->loads.get();
}

// The counter follows each component from none to some and back.
void Recount(double before, double after, int16_t& counter) {
    // Going from 0 to 5 adds one, 5 to 7 changes nothing, and 7 to 0 takes one away.
    if (before != 0 && after == 0) --counter;
    if (before == 0 && after != 0) ++counter;
}

void ReplaceComponents(DirArray& stored, const DirArray& values, int first, int last,
                       int16_t& counter) {
    for (int d = first; d <= last; ++d) {
        // Must come before the store, as it compares the old value with the new.
        Recount(stored[d], values[d], counter);
        stored[d] = values[d];
    }
}

// Erases the symbol of the layer at node or element k, edits, and draws the new
// symbol when its layer is shown.
template <class Block, class Edit>
void EditAndRedraw(Block* block, int k, Layer layer, void (*draw)(Layer, int, bool), Edit edit) {
    if (!block) return;
    // The drawing function gets only the layer and the number, not the values, so the old symbol
    // has to go before the edit replaces them.
    draw(layer, k, false);
    edit(*block, CurrentLoadCounts());
    if (Layers()[layer]) draw(layer, k, true);
}

template <class Edit>
void EditNode(int n, Layer layer, Edit edit) {
    EditAndRedraw(BoundaryOf(n), n, layer, DrawNodeLoadSymbol, edit);
}

template <class Edit>
void EditElement(int e, Layer layer, Edit edit) {
    EditAndRedraw(LoadsOf(e), e, layer, DrawElementLoadSymbol, edit);
}

// Zero only when every value is zero: loads of 5 and -5 give 10, where a plain sum would cancel
// and look like no load.
double AbsSum(std::initializer_list<double> v) {
    double s = 0;
    for (double x : v) s += std::fabs(x);
    return s;
}

}  // namespace

LoadCounts& CurrentLoadCounts() { return Model().loadCase; }

bool ConstraintPattern(const std::string& text, ConstraintFlags& flags) {
    const ParsedConstraint p = ParseConstraintCode(text);
    if (!p.valid) return false;
    ConstraintFlags f{};
    for (int d = 1; d <= 6; ++d) f[d] = p.directions[d] ? 1 : 0;
    // Assigned only after the text has proved valid; "13" sets entries 1 and 3 and clears the
    // rest.
    flags = f;
    return true;
}

void SetNodeConstraints(int n, const ConstraintFlags& flags) {
    EditNode(n, Layer::Constraints, [&](NodeBoundary& b, LoadCounts& c) {
        for (int d = 1; d <= 6; ++d) {
            Recount(b.constrained[d] != 0, flags[d] != 0, c.constraints);
            b.constrained[d] = flags[d] != 0;
        }
    });
}

void SetNodeSprings(int n, const DirArray& values) {
    EditNode(n, Layer::Springs, [&](NodeBoundary& b, LoadCounts& c) {
        ReplaceComponents(b.spring, values, 1, 6, c.springs);
    });
}

void SetNodeForces(int n, double fx, double fy, double fz) {
    EditNode(n, Layer::NodalLoads, [&](NodeBoundary& b, LoadCounts& c) {
        // Forces share the load array with moments. Limiting the range to 1..3 keeps the moments
        // in 4..6, and the leading 0 only fills the unused slot 0.
        ReplaceComponents(b.load, DirArray{0, fx, fy, fz}, 1, 3, c.loads);
    });
}

void SetNodeMoments(int n, double mx, double my, double mz) {
    EditNode(n, Layer::NodalMoments, [&](NodeBoundary& b, LoadCounts& c) {
        ReplaceComponents(b.load, DirArray{0, 0, 0, 0, mx, my, mz}, 4, 6, c.moments);
    });
}

void SetNodeDisplacements(int n, const DirArray& values) {
    EditNode(n, Layer::PrescribedDisplacements, [&](NodeBoundary& b, LoadCounts& c) {
        ReplaceComponents(b.displacement, values, 1, 6, c.displacements);
    });
}

void SetElementTemperature(int e, double t) {
    EditElement(e, Layer::TemperatureChanges, [&](ElementLoads& l, LoadCounts& c) {
        Recount(l.deltaT, t, c.temperatures);
        l.deltaT = t;
    });
}

void SetElementTrapezoid(int e, double y1, double y2, double z1, double z2) {
    EditElement(e, Layer::TrapezoidalLoads, [&](ElementLoads& l, LoadCounts& c) {
        // The four values count as one load, so the counter moves only when the element goes
        // between no trapezoid and some.
        Recount(AbsSum({l.trapY1, l.trapY2, l.trapZ1, l.trapZ2}), AbsSum({y1, y2, z1, z2}),
                c.trapezoidal);
        l.trapY1 = y1;
        l.trapY2 = y2;
        l.trapZ1 = z1;
        l.trapZ2 = z2;
    });
}

void SetElementUniform(int e, double x, double y, double z) {
    EditElement(e, Layer::UniformLoads, [&](ElementLoads& l, LoadCounts& c) {
        Recount(AbsSum({l.uniformX, l.uniformY, l.uniformZ}), AbsSum({x, y, z}), c.uniform);
        l.uniformX = x;
        l.uniformY = y;
        l.uniformZ = z;
    });
}

// From (0,0,0) to (3,4,0) with a force of 10 the length is 5 and the result (6,8,0). A negative
// force points from P2 to P1.
Vec3 VectorForce(const Vec3& p1, const Vec3& p2, double f) {
    Vec3 d = p2 - p1;
    // Points far apart: the halves' difference keeps the direction within the reals.
    if (!std::isfinite(d.x) || !std::isfinite(d.y) || !std::isfinite(d.z)) d = p2 / 2 - p1 / 2;
    // hypot neither overflows for distant nor vanishes for very close points.
    const double length = std::hypot(d.x, d.y, d.z);
    // Written as a negated test so that a NaN length is refused along with zero.
    if (!(length > 0) || !std::isfinite(length)) return {};
    // Dividing first keeps the components of the unit vector within 1, so the product cannot
    // exceed the size of the force.
    return f * (d / length);
}

// Relies on the counters being current; acceleration has none and is tested by value.
bool FactorKindPresent(FactorKind kind) {
    const LoadCounts& c = CurrentLoadCounts();
    switch (kind) {
        case FactorKind::Forces: return c.loads > 0;
        case FactorKind::Moments: return c.moments > 0;
        case FactorKind::Displacements: return c.displacements > 0;
        case FactorKind::Trapezoidal: return c.trapezoidal > 0;
        case FactorKind::Uniform: return c.uniform > 0;
        case FactorKind::Temperature: return c.temperatures > 0;
        case FactorKind::Acceleration:
            return c.accelerationX != 0 || c.accelerationY != 0 || c.accelerationZ != 0;
    }
    return false;
}

namespace {

// Every value a factor of the kind multiplies.
template <class Visit>
void EachValue(FactorKind kind, Visit visit) {
    ModelData& m = Model();
    for (int n = 1; n <= std::min<int>(m.nodeCount, MaxNodes); ++n) {
        NodeBoundary* b = BoundaryOf(n);
        if (!b) continue;
        if (kind == FactorKind::Forces)
            for (int d = 1; d <= 3; ++d) visit(b->load[d]);
        if (kind == FactorKind::Moments)
            for (int d = 4; d <= 6; ++d) visit(b->load[d]);
        if (kind == FactorKind::Displacements)
            for (int d = 1; d <= 6; ++d) visit(b->displacement[d]);
    }
    for (int e = 1; e <= std::min<int>(m.elementCount, MaxElements); ++e) {
        ElementLoads* l = LoadsOf(e);
        if (!l) continue;
        if (kind == FactorKind::Trapezoidal)
            for (double* v : {&l->trapY1, &l->trapY2, &l->trapZ1, &l->trapZ2}) visit(*v);
        if (kind == FactorKind::Uniform)
            for (double* v : {&l->uniformX, &l->uniformY, &l->uniformZ}) visit(*v);
        if (kind == FactorKind::Temperature) visit(l->deltaT);
    }
    // Outside the loops, because the load case has one acceleration and it must be scaled once,
    // not once per item.
    if (kind == FactorKind::Acceleration) {
        LoadCounts& c = CurrentLoadCounts();
        for (double* v : {&c.accelerationX, &c.accelerationY, &c.accelerationZ}) visit(*v);
    }
}

}  // namespace

// Tries the products without storing them. A load of 1e300 with a factor of 1e50 overflows to
// infinity, so the factor is refused.
bool FactorKeepsFinite(FactorKind kind, double factor) {
    bool finite = std::isfinite(factor);
    EachValue(kind, [&](double& v) { finite = finite && std::isfinite(v * factor); });
    return finite;
}

// Expects factors that FactorKeepsFinite has accepted, as nothing is checked here.
void ScaleLoadCase(const std::array<double, FactorKinds>& factors) {
    for (int k = 0; k < FactorKinds; ++k)
        EachValue(FactorKind(k), [&](double& v) { v *= factors[size_t(k)]; });
}
