/*
 * Builds a banded linear system from a model and its loads and, once that is solved, turns the
 * solution X into displacements, reactions, element end loads and stresses. SizeModel comes first
 * because the other steps index its arrays, and temperatures must be set before AssembleElement,
 * which reads the thermal force. Distributed element loads go into the right-hand side F and are
 * also kept in AnalysisModel, because RecoverElement must account for the same loads again. The
 * result functions read X and the constraint and spring marks, not the band.
 */
#include "analysis/assembly.h"

#include <cmath>
#include <cstdlib>
#include <string>

// Node, element and equation numbers start at 1, so each array has an unused slot 0. With six
// equations per node, 10 nodes give 61 spring entries, used from 1 to 60. Loads of an earlier
// model are cleared, but materials, geometries and acceleration are left as they are.
void SizeModel(AnalysisModel& m, int nodeCount, int elementCount, int largestDifference) {
    m.nodeCount = nodeCount;
    m.elementCount = elementCount;
    m.largestDifference = largestDifference;
    m.coords.assign(size_t(nodeCount) + 1, Vec3{});
    m.elements.assign(size_t(elementCount) + 1, RunElement{});
    m.thermalForce.assign(size_t(elementCount) + 1, 0.0);
    m.trapezoid.assign(size_t(elementCount) + 1, {});
    m.hasTrapezoid.assign(size_t(elementCount) + 1, 0);
    m.uniform.assign(size_t(elementCount) + 1, Vec3{});
    m.hasUniform.assign(size_t(elementCount) + 1, 0);
    m.springStiffness.assign(6 * size_t(nodeCount) + 1, 0.0);
}

bool ValidNode(const AnalysisModel& m, int n) { return n >= 1 && n <= m.nodeCount; }
bool ValidElement(const AnalysisModel& m, int e) { return e >= 1 && e <= m.elementCount; }

// The node difference bounds how far from the diagonal the element's stiffness reaches: with a
// largest difference of 3, an element from node 4 to node 8 is refused. Property numbers index
// tables of 256 entries.
bool ElementFits(const AnalysisModel& m, const RunElement& el) {
    return ValidNode(m, el.nodeI) && ValidNode(m, el.nodeJ) &&
           std::abs(el.nodeI - el.nodeJ) <= m.largestDifference && el.type >= 0 && el.type <= 1 &&
           el.material >= 1 && el.material <= 255 && el.geometry >= 1 && el.geometry <= 255;
}

ElementQuantities QuantitiesOf(const AnalysisModel& m, int e) {
    const RunElement& el = m.elements[e];
    return ComputeQuantities(m.coords[el.nodeI], m.coords[el.nodeJ], el.angle, m.materials[el.material],
                             m.geometries[el.geometry]);
}

bool SetTemperature(AnalysisModel& m, int e, double deltaT) {
    if (!ValidElement(m, e)) return false;
    const RunElement& el = m.elements[e];
    // Replaces an earlier value for the element instead of adding to it. F is untouched until
    // AssembleElement runs.
    m.thermalForce[e] = ThermalForce(m.materials[el.material], m.geometries[el.geometry], deltaT);
    return true;
}

namespace {
// Adds instead of assigning, because elements that share a node and repeated loads meet in the
// same equations.
void AddLoads(BandSystem& s, const DofMap& map, const Vector12& v) {
    for (int i = 0; i < 12; ++i) s.F(map[i]) += v[i];
}
}  // namespace

bool AssembleElement(BandSystem& s, const AnalysisModel& m, int e) {
    if (!ValidElement(m, e) || !ElementFits(m, m.elements[e])) return false;
    const RunElement& el = m.elements[e];
    const Material& mat = m.materials[el.material];
    const Geometry& geo = m.geometries[el.geometry];
    ElementQuantities q = QuantitiesOf(m, e);
    Matrix12 ke = el.type == 0 ? TrussStiffness(q, mat, geo) : BeamStiffness(q);
    DofMap map = ElementDofs(el.nodeI, el.nodeJ);
    if (!AddElement(s, ke, ThermalLoads(q, m.thermalForce[e]), map)) return false;
    // The acceleration load is not stored per element; HalfForceOf computes it again from
    // m.acceleration.
    AddLoads(s, map, HalfForceLoads(q, el.type, AccelerationHalfForce(q, mat, geo, m.acceleration)));
    return true;
}

bool AddTrapezoid(BandSystem& s, AnalysisModel& m, int e, const std::array<double, 4>& w) {
    // Only beams take trapezoids; a truss is refused before F changes.
    if (!ValidElement(m, e) || !ElementFits(m, m.elements[e]) || m.elements[e].type != 1) return false;
    const RunElement& el = m.elements[e];
    ElementQuantities q = QuantitiesOf(m, e);
    AddLoads(s, ElementDofs(el.nodeI, el.nodeJ), TrapezoidLoads(q, w[0], w[1], w[2], w[3]));
    // Repeated loads add up here as they do in F: values of 2 and 3 leave 5, so the recovery sees
    // the total.
    for (int k = 0; k < 4; ++k) m.trapezoid[e][k] += w[k];
    m.hasTrapezoid[e] = 1;
    return true;
}

// Unlike a trapezoid, a uniform load may also act on a truss; HalfForceLoads is given the type to
// tell them apart.
bool AddUniform(BandSystem& s, AnalysisModel& m, int e, const Vec3& w) {
    if (!ValidElement(m, e) || !ElementFits(m, m.elements[e])) return false;
    const RunElement& el = m.elements[e];
    ElementQuantities q = QuantitiesOf(m, e);
    AddLoads(s, ElementDofs(el.nodeI, el.nodeJ), HalfForceLoads(q, el.type, UniformHalfForce(q, w)));
    m.uniform[e] += w;
    m.hasUniform[e] = 1;
    return true;
}

bool ConstrainCode(BandSystem& s, const AnalysisModel& m, int node, long code) {
    if (!ValidNode(m, node) || code < 0) return false;
    std::string digits = std::to_string(code);
    if (digits == "0") return true;
    // All digits are checked before one is applied, so a bad code changes nothing: 126 constrains
    // directions 1, 2 and 6, while 170 is refused before direction 1 is touched.
    for (char ch : digits)
        if (ch < '1' || ch > '6') return false;
    for (char ch : digits) ApplyConstraint(s, node, ch - '0');
    return true;
}

bool AddSpring(BandSystem& s, AnalysisModel& m, int node, double stiffness, int direction) {
    if (!ValidNode(m, node) || direction < 1 || direction > 6) return false;
    // The stiffness is recorded only if ApplySpring reports true. Otherwise the step still
    // succeeds: the return value says only that the node and direction fit.
    if (ApplySpring(s, node, stiffness, direction)) m.springStiffness[Equation(node, direction)] = stiffness;
    return true;
}

// The limit itself is kept and a NaN passes through, since the comparison is then false.
double CutOff(double v) { return std::fabs(v) < ResultCutOff ? 0.0 : v; }

bool AnyNonZero(const Six& v) {
    for (double x : v)
        if (x != 0) return true;
    return false;
}

Six NodeDisplacements(const BandSystem& s, int node) {
    Six v;
    for (int d = 1; d <= 6; ++d) v[d - 1] = CutOff(s.X(Equation(node, d)));
    return v;
}

// A constraint acts as a very stiff spring, so the reaction is the small remaining displacement
// times the penalty, with opposite sign. It needs the raw X: NodeDisplacements could have cut that
// displacement to zero.
Six ConstraintReactions(const BandSystem& s, int node) {
    Six v{};
    for (int d = 1; d <= 6; ++d) {
        int e = Equation(node, d);
        if (s.Constrained(e)) v[d - 1] = -s.X(e) * ConstraintPenalty;
    }
    return v;
}

Six SpringReactions(const BandSystem& s, const AnalysisModel& m, int node) {
    Six v{};
    for (int d = 1; d <= 6; ++d) {
        int e = Equation(node, d);
        // The spring pushes against the motion: stiffness 200 and displacement 0.01 give -2.
        if (s.Sprung(e)) v[d - 1] = -m.springStiffness[e] * s.X(e);
    }
    return v;
}

namespace {
// Combinations of the two ends' translations and rotations in global axes; the load functions
// project them onto the element axes in q.R.
struct EndMotion {
    Vec3 dU, sumTheta, halfTheta, diffTheta;
};

EndMotion MotionOf(const BandSystem& s, const RunElement& el) {
    EndMotion mo;
    for (int k = 0; k < 3; ++k) {
        double uI = s.X(Equation(el.nodeI, k + 1)), uJ = s.X(Equation(el.nodeJ, k + 1));
        double tI = s.X(Equation(el.nodeI, k + 4)), tJ = s.X(Equation(el.nodeJ, k + 4));
        mo.dU[k] = uI - uJ;
        mo.sumTheta[k] = tI + tJ;
        mo.halfTheta[k] = tI + 0.5 * tJ;
        mo.diffTheta[k] = tI - tJ;
    }
    return mo;
}

// Must gather the same acceleration and uniform loads that the build put into F, or the recovered
// end loads would not balance them.
Vec3 HalfForceOf(const AnalysisModel& m, int e, const ElementQuantities& q) {
    const RunElement& el = m.elements[e];
    Vec3 h = AccelerationHalfForce(q, m.materials[el.material], m.geometries[el.geometry], m.acceleration);
    if (m.hasUniform[e]) {
        h += UniformHalfForce(q, m.uniform[e]);
    }
    return h;
}

// P is positive when the ends move towards each other. The load is shared equally by the ends: P =
// 10, N = 0 and ha = 2 give 8 and -12, whose sum of -4 balances the full load of 4. The cross
// shears come from the load alone.
EndPair TrussLoads(const ElementQuantities& q, const EndMotion& mo, double N, const Vec3& h) {
    double ha = Dot(q.R[0], h), hy = Dot(q.R[1], h), hz = Dot(q.R[2], h);
    double P = q.EAL * Dot(q.R[0], mo.dU);
    EndPair p;
    p.endI = {P + N - ha, -hy, -hz, 0, 0, 0};
    p.endJ = {-P - N - ha, -hy, -hz, 0, 0, 0};
    return p;
}

EndPair BeamLoads(const ElementQuantities& q, const EndMotion& mo, double N, const Vec3& h,
                  const std::array<double, 4>* trap) {
    const Vec3 &x = q.R[0], &y = q.R[1], &z = q.R[2];
    double ha = Dot(x, h), hy = Dot(y, h), hz = Dot(z, h);
    // Collects the equivalent end loads of all cross loads, to be subtracted from the stiffness
    // forces below. The axial part ha stays outside it.
    Vector12 fe{};
    if (trap) {
        AddDistributedLocal(fe, q.L, 1, (*trap)[0], (*trap)[1]);
        AddDistributedLocal(fe, q.L, 2, (*trap)[2], (*trap)[3]);
    }
    // Turns half the total force back into a load per length, applied as a trapezoid with equal
    // ends: hy = 6 on a length of 4 gives 3.
    double wy = 2 * hy / q.L, wz = 2 * hz / q.L;
    AddDistributedLocal(fe, q.L, 1, wy, wy);
    AddDistributedLocal(fe, q.L, 2, wz, wz);
    double Pa = q.EAL * Dot(x, mo.dU);
    double Vy = q.kbz * Dot(y, mo.dU) + q.sz * Dot(z, mo.sumTheta);
    double Vz = q.kby * Dot(z, mo.dU) + q.sy * Dot(y, mo.sumTheta);
    double Tx = q.GJL * Dot(x, mo.diffTheta);
    double My = q.cy * Dot(y, mo.halfTheta) + q.sy * Dot(z, mo.dU);
    double Mz = q.cz * Dot(z, mo.halfTheta) + q.sz * Dot(y, mo.dU);
    EndPair p;
    p.endI = {Pa - fe[0] + N - ha, Vy - fe[1], Vz - fe[2], Tx - fe[3], My - fe[4], Mz - fe[5]};
    // End J follows from equilibrium of the unloaded beam: Vy = 5, length 4 and Mz = 12 leave a
    // moment of 8. Vy and Vz are used before fe is taken off, since fe has its own end J terms.
    p.endJ = {-Pa - fe[6] - N - ha, -Vy - fe[7], -Vz - fe[8], -Tx - fe[9], -My - Vz * q.L - fe[10],
              Vy * q.L - Mz - fe[11]};
    return p;
}

// Opposite signs at the two ends give one internal force the same stress sign at both: axial loads
// of 10 and -10 on an area of 2 give -5 twice, so compression is negative.
EndPair StressesOf(const EndPair& l, const Geometry& g, bool beam) {
    EndPair st;
    st.endI[0] = -l.endI[0] / g.area;
    st.endJ[0] = l.endJ[0] / g.area;
    st.endI[1] = l.endI[1] / g.area;
    st.endJ[1] = -l.endJ[1] / g.area;
    st.endI[2] = l.endI[2] / g.area;
    st.endJ[2] = -l.endJ[2] / g.area;
    // A truss keeps zeros for the rest, and its torsion constant and inertias are not used as
    // divisors.
    if (!beam) return st;
    st.endI[3] = -l.endI[3] * g.recoveryT / g.torsion;
    st.endJ[3] = l.endJ[3] * g.recoveryT / g.torsion;
    // Bending about one axis is largest away from it along the other, hence recoveryZ with
    // inertiaY and recoveryY with inertiaZ.
    st.endI[4] = -l.endI[4] * g.recoveryZ / g.inertiaY;
    st.endJ[4] = l.endJ[4] * g.recoveryZ / g.inertiaY;
    st.endI[5] = -l.endI[5] * g.recoveryY / g.inertiaZ;
    st.endJ[5] = l.endJ[5] * g.recoveryY / g.inertiaZ;
    return st;
}
}  // namespace

// Checks no numbers itself: the element must have passed AssembleElement and the system must be
// solved.
ElementResults RecoverElement(const BandSystem& s, const AnalysisModel& m, int e) {
    const RunElement& el = m.elements[e];
    ElementQuantities q = QuantitiesOf(m, e);
    EndMotion mo = MotionOf(s, el);
    Vec3 h = HalfForceOf(m, e, q);
    ElementResults r;
    if (el.type == 0) {
        r.loads = TrussLoads(q, mo, m.thermalForce[e], h);
    } else {
        r.loads = BeamLoads(q, mo, m.thermalForce[e], h, m.hasTrapezoid[e] ? &m.trapezoid[e] : nullptr);
    }
    r.stresses = StressesOf(r.loads, m.geometries[el.geometry], el.type == 1);
    return r;
}
