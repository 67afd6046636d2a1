/*
 * Generate builds one model from a seed and a Shape, and the four Text functions turn it into the
 * strings of the input files. Inside, a Builder collects nodes and elements under 0-based creation
 * indexes. Generate then shuffles both, converts the element ends to 1-based node numbers, and
 * only after that adds loads, because element loads refer to final positions. The same Rng is
 * passed through the whole generation, so adding, removing or moving a draw changes the rest of
 * the model for a given seed. Values are rounded to their printed form as they are generated,
 * before later steps test or use them.
 */
#pragma once
// Random frame and truss models with every kind of load, written as the text files the
// batch solver reads. Every real is kept exactly as its file text reads back, so the
// reference and the product start from the same numbers.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace crosscheck {

using Vec3 = std::array<double, 3>;

struct XMaterial {
    double young = 0, poisson = 0, thermal = 0, density = 0;
};
// In the reference's bending stresses recoveryZ goes with inertiaY and recoveryY with inertiaZ. A
// truss uses only the area.
struct XGeometry {
    double area = 0, torsion = 0, inertiaY = 0, inertiaZ = 0, recoveryY = 0, recoveryZ = 0, recoveryT = 0;
};
// Type 1 is a beam and type 0 a truss. The ends are 0-based creation indexes while a Builder holds
// the element, and 1-based node numbers once it is in an XModel. The angle is in degrees.
struct XElement {
    int nodeI = 0, nodeJ = 0, type = 1, material = 1, geometry = 1;
    double angle = 0;
};
// Directions 1 to 3 are along X, Y and Z, and 4 to 6 are rotations about them. What the value
// means depends on the list that holds it: stiffness, force, moment or prescribed movement.
struct NodeValue {
    int node = 0;
    double value = 0;
    int direction = 0;
};
// Node and element numbers here are the 1-based ones of the finished model. Trapezoids act along
// the element's local y and z axes, uniforms along the global ones.
struct XLoads {
    std::vector<std::pair<int, double>> temperatures;                // element, deltaT
    std::vector<std::pair<int, std::array<double, 4>>> trapezoids;  // element, Y1 Y2 Z1 Z2
    std::vector<std::pair<int, Vec3>> uniforms;                      // element, X Y Z
    std::vector<std::pair<int, std::string>> constraints;           // node, code digits
    std::vector<NodeValue> springs, forces, moments, displacements;
    Vec3 acceleration{};
};
struct XModel {
    std::string title;
    std::vector<Vec3> nodes;          // node n at [n - 1]
    std::vector<XElement> elements;   // element e at [e - 1]
    // The keys are the property numbers that elements refer to. They are sparse, and the map's
    // ascending order is also the order of the lines in the property files.
    std::map<int, XMaterial> materials;
    std::map<int, XGeometry> geometries;
    XLoads loads;
};

// ---- numbers as the files hold them ----

// Four decimals, at least two exponent digits, a blank where a minus would go.
inline std::string Sci4(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.4E", v);
    std::string s = buf;
    // The blank keeps columns aligned: 0.5 gives " 5.0000E-01" and -0.5 gives "-5.0000E-01", both
    // 11 characters.
    if (s[0] != '-') s = " " + s;
    return s;
}
// Rounds to five significant digits, so 1234567 becomes 1234600. Applying it again changes
// nothing, which lets a coordinate copied from a written node stay exactly equal to it.
inline double AsWritten(double v) { return std::strtod(Sci4(v).c_str(), nullptr); }

// The width is a minimum: a longer number is not cut but pushes the rest of its line to the right.
inline std::string Int(int v, int width) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%*d", width, v);
    return buf;
}
// The count must not be negative, since the conversion to size_t would turn it into a huge length.
inline std::string Blanks(int n) { return std::string(size_t(n), ' '); }

// ---- deterministic random numbers (same sequence on every platform) ----

struct Rng {
    uint64_t state;
    // The added 1 gives seed 0 the state 1. A state of 0 would stay 0 through the shifts and xors
    // below.
    explicit Rng(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t Next() {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1Dull;
    }
    // The top 53 bits fill a double's mantissa exactly, so the result is at least 0 and strictly
    // below 1.
    double Unit() { return double(Next() >> 11) * 0x1.0p-53; }
    double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    // Both ends are included, and hi must not be below lo: with hi equal to lo - 1 the divisor
    // would be zero.
    int Int(int lo, int hi) { return lo + int(Next() % uint64_t(hi - lo + 1)); }
    bool Chance(double p) { return Unit() < p; }
    // The range gives the magnitude and the coin toss the sign, so with a positive lo the result
    // cannot be zero.
    double Signed(double lo, double hi) { return AsWritten((Chance(0.5) ? -1 : 1) * Range(lo, hi)); }
};

// ---- generation ----

struct Shape {
    bool trussOnly = false;  // pin-jointed tetrahedra on a fixed base
    int treeNodes = 6;       // beam tree (or truss base and apexes when trussOnly)
    // An upper limit, as an apex for which no good position turns up is left out. This and
    // extraElements have no effect when trussOnly is set.
    int apexNodes = 2;       // nodes held by three trusses only
    // Also an upper limit: a node that lands too close to another is dropped without a new try.
    int anchoredNodes = 1;   // nodes on one truss, held in X, Y and Z
    // A draw that picks the same node twice adds nothing, so fewer may appear. About half of those
    // added are trusses, and two elements may join the same pair of nodes.
    int extraElements = 3;   // further elements between beam nodes, closing loops
    bool shuffleLines = false;  // load lines out of number order, as a hand edit leaves them
};

namespace detail {

inline Vec3 Sub(const Vec3& a, const Vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline double Norm(const Vec3& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }
inline Vec3 Cross(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
inline double Dot(const Vec3& a, const Vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline Vec3 Written(const Vec3& p) { return {AsWritten(p[0]), AsWritten(p[1]), AsWritten(p[2])}; }

// An empty list passes, and a distance exactly equal to the gap is accepted.
inline bool FarFromAll(const std::vector<Vec3>& pts, const Vec3& p, double gap) {
    for (const Vec3& q : pts)
        if (Norm(Sub(p, q)) < gap) return false;
    return true;
}

// A new tree node from its parent: often along a global axis, so the vertical rule and
// the zero projections of the global uniform loads are exercised.
inline Vec3 Offspring(Rng& r, const Vec3& parent) {
    double len = r.Range(20, 120), sign = r.Chance(0.5) ? -1 : 1;
    double kind = r.Unit();
    Vec3 p = parent;
    // Only Y changes, and the parent is already rounded, so dx and dz of the new element are
    // exactly 0. That is the test by which the reference picks its separate axes for vertical
    // elements.
    if (kind < 0.2) p[1] += sign * len;
    else if (kind < 0.3) p[0] += sign * len;
    else if (kind < 0.4) p[2] += sign * len;
    else {
        Vec3 d{r.Range(-1, 1), r.Range(-1, 1), r.Range(-1, 1)};
        double n = Norm(d);
        // A very short direction would be scaled up by a large factor, so a fixed one replaces it.
        // The length must be taken again after the replacement, or the division below would use
        // the old one.
        if (n < 0.1) d = {1, 0.5, 0.25}, n = Norm(d);
        for (int k = 0; k < 3; ++k) p[k] += d[k] / n * len;
    }
    // Rounding here means that the callers' distance checks see the coordinates the file will
    // hold.
    return Written(p);
}

// Three unit directions from p to the bases, far enough from coplanar to be well conditioned.
inline bool WellHeld(const Vec3& p, const Vec3& a, const Vec3& b, const Vec3& c) {
    Vec3 u[3] = {Sub(a, p), Sub(b, p), Sub(c, p)};
    for (Vec3& v : u) {
        double n = Norm(v);
        // Rejects a base closer than 5 before the division, so the unit vectors are well defined.
        if (n < 5) return false;
        for (double& x : v) x /= n;
    }
    // The triple product of unit vectors is 1 when they are mutually perpendicular and 0 when they
    // lie in one plane, where three trusses could not resist a force across that plane.
    return std::fabs(Dot(u[0], Cross(u[1], u[2]))) > 0.25;
}

// Draws exactly 0 in about 30% of cases and exactly 90 in about 10%; the rest are spread between
// -180 and 180 degrees.
inline double Angle(Rng& r) {
    double k = r.Unit();
    if (k < 0.3) return 0;
    if (k < 0.4) return 90;
    return AsWritten(r.Range(-180, 180));
}

// Holds references to the generator and the shape, which must outlive it, and its own copies of
// the id lists, which must therefore be filled first. The vectors pos and beamNode run in parallel
// and grow only through AddNode.
struct Builder {
    Rng& r;
    const Shape& s;
    std::vector<Vec3> pos;            // in creation order
    std::vector<bool> beamNode;       // carries a beam
    std::vector<XElement> elements;   // ends in creation order (0-based)
    std::vector<int> matIds, geoIds;

    // Both nodes must already be in the builder and both id lists must be non-empty. The element
    // is returned, not stored, so the caller has to append it.
    XElement Make(int a, int b, int type) {
        XElement e;
        e.nodeI = a, e.nodeJ = b, e.type = type;
        e.material = matIds[size_t(r.Int(0, int(matIds.size()) - 1))];
        e.geometry = geoIds[size_t(r.Int(0, int(geoIds.size()) - 1))];
        e.angle = Angle(r);
        if (r.Chance(0.5)) std::swap(e.nodeI, e.nodeJ);
        // AddLoads reads this mark to decide whether a node may receive rotational loads. It uses
        // a and b, so the swap above does not matter.
        if (type == 1) beamNode[size_t(a)] = beamNode[size_t(b)] = true;
        return e;
    }
    int AddNode(const Vec3& p) {
        pos.push_back(p);
        beamNode.push_back(false);
        return int(pos.size()) - 1;
    }
    // Three distinct earlier nodes and a point well held by trusses to them.
    bool AddApex(int firstBase, int lastBase) {
        // The limit keeps an awkward set of base nodes from looping forever. Nothing is stored
        // until a point passes all the checks, so a false return leaves the builder as it was. The
        // range needs at least three nodes, or every try fails on a repeated index.
        for (int tries = 0; tries < 50; ++tries) {
            int a = r.Int(firstBase, lastBase), b = r.Int(firstBase, lastBase), c = r.Int(firstBase, lastBase);
            if (a == b || b == c || a == c) continue;
            Vec3 n = Cross(Sub(pos[size_t(b)], pos[size_t(a)]), Sub(pos[size_t(c)], pos[size_t(a)]));
            // This is twice the triangle's area: corners (0,0,0), (60,0,0) and (0,0,60) give 3600.
            // A value near zero means that the corners are almost in line and the normal has no
            // reliable direction.
            double nn = Norm(n);
            if (nn < 1) continue;
            Vec3 p;
            // The apex lies 30 to 80 from the centroid along the normal, on either side, and is
            // then moved by up to 10 along each axis. That movement can spoil the geometry, so the
            // point is checked afterwards, once rounded.
            double h = r.Range(30, 80) * (r.Chance(0.5) ? 1 : -1);
            for (int k = 0; k < 3; ++k)
                p[k] = (pos[size_t(a)][k] + pos[size_t(b)][k] + pos[size_t(c)][k]) / 3 + n[k] / nn * h + r.Range(-10, 10);
            p = Written(p);
            if (!FarFromAll(pos, p, 5) || !WellHeld(p, pos[size_t(a)], pos[size_t(b)], pos[size_t(c)])) continue;
            int id = AddNode(p);
            // Type 0 leaves the apex unmarked as a beam node, so it later gets loads in X, Y and Z
            // only.
            for (int base : {a, b, c}) elements.push_back(Make(id, base, 0));
            return true;
        }
        return false;
    }
};

// Creates one to three materials and as many geometries, each under a distinct number from 1 to
// 255. A number already taken is drawn again, so the id lists match the map keys and are never
// empty, as Make requires.
inline void AddProperties(Rng& r, XModel& m, std::vector<int>& matIds, std::vector<int>& geoIds) {
    int nm = r.Int(1, 3), ng = r.Int(1, 3);
    while (int(matIds.size()) < nm) {
        int id = r.Int(1, 255);
        if (m.materials.count(id)) continue;
        m.materials[id] = {AsWritten(r.Range(1E6, 3E7)), AsWritten(r.Range(0.1, 0.45)),
                           AsWritten(r.Range(1E-6, 2E-5)), AsWritten(r.Range(0.05, 0.3))};
        matIds.push_back(id);
    }
    while (int(geoIds.size()) < ng) {
        int id = r.Int(1, 255);
        if (m.geometries.count(id)) continue;
        m.geometries[id] = {AsWritten(r.Range(0.5, 10)), AsWritten(r.Range(0.1, 20)), AsWritten(r.Range(0.1, 20)),
                            AsWritten(r.Range(0.1, 20)), AsWritten(r.Range(0.5, 3)),  AsWritten(r.Range(0.5, 3)),
                            AsWritten(r.Range(0.5, 3))};
        geoIds.push_back(id);
    }
}

inline void BuildFrame(Builder& b) {
    b.AddNode(Written({b.r.Range(-100, 100), b.r.Range(-100, 100), b.r.Range(-100, 100)}));
    while (int(b.pos.size()) < b.s.treeNodes) {
        int parent = b.r.Int(0, int(b.pos.size()) - 1);
        Vec3 p = Offspring(b.r, b.pos[size_t(parent)]);
        // A rejected point costs nothing but the draws: the next pass picks a parent and a
        // position afresh, until the wanted number of nodes is placed.
        if (!FarFromAll(b.pos, p, 8)) continue;
        int id = b.AddNode(p);
        // A beam to an earlier node keeps the tree connected, so the support at node 0 holds all
        // of it.
        b.elements.push_back(b.Make(parent, id, 1));
    }
    // Counted before any apex is added, so that the extra elements and the apex trusses attach
    // only to the beam tree.
    int tree = int(b.pos.size());
    for (int k = 0; k < b.s.extraElements && tree > 2; ++k) {
        int a = b.r.Int(0, tree - 1), c = b.r.Int(0, tree - 1);
        if (a != c) b.elements.push_back(b.Make(a, c, b.r.Chance(0.5) ? 1 : 0));
    }
    for (int k = 0; k < b.s.apexNodes && tree >= 3; ++k) b.AddApex(0, tree - 1);
}

inline void BuildTruss(Builder& b) {
    // A fixed triangle, then tetrahedra stacked on any three nodes so far.
    Vec3 o{b.r.Range(-50, 50), b.r.Range(-50, 50), b.r.Range(-50, 50)};
    // The three corners must be the first nodes created, because AddLoads puts the truss supports
    // on indexes 0, 1 and 2.
    b.AddNode(Written(o));
    b.AddNode(Written({o[0] + b.r.Range(60, 120), o[1], o[2] + b.r.Range(-20, 20)}));
    b.AddNode(Written({o[0] + b.r.Range(-20, 20), o[1] + b.r.Range(-10, 10), o[2] + b.r.Range(60, 120)}));
    b.elements.push_back(b.Make(0, 1, 0));
    b.elements.push_back(b.Make(1, 2, 0));
    b.elements.push_back(b.Make(2, 0, 0));
    // At least one apex is attempted however small treeNodes is. If no position is found the truss
    // simply stays smaller, and what stands is still complete.
    while (int(b.pos.size()) < std::max(4, b.s.treeNodes))
        if (!b.AddApex(0, int(b.pos.size()) - 1)) break;
}

inline void AddAnchored(Builder& b) {
    // Fixed before the loop so that anchored nodes hang on the main structure and not on each
    // other. One truss resists movement only along its own line, so these nodes rely on the X, Y
    // and Z constraints that AddLoads gives them.
    int held = int(b.pos.size());
    for (int k = 0; k < b.s.anchoredNodes; ++k) {
        int to = b.r.Int(0, held - 1);
        Vec3 p = Offspring(b.r, b.pos[size_t(to)]);
        if (!FarFromAll(b.pos, p, 5)) continue;
        int id = b.AddNode(p);
        b.elements.push_back(b.Make(to, id, 0));
    }
}

// Walks from the back, swapping each place with a random one at or before it; four entries take
// three draws. The order depends only on Rng, whereas std::shuffle may give different results with
// different standard libraries.
template <class T>
void Shuffle(Rng& r, std::vector<T>& v) {
    for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[size_t(r.Int(0, int(i) - 1))]);
}

// Directions 1, 2 and 4 become "124"; each must be a single digit.
inline std::string Digits(const std::vector<int>& dirs) {
    std::string s;
    for (int d : dirs) s += char('0' + d);
    return s;
}

// Loads on the model in creation order; `number` maps creation index to node number.
inline void AddLoads(Rng& r, const Builder& b, const std::vector<int>& number, int anchoredFrom, XLoads& L) {
    const int nodes = int(b.pos.size());
    // Indexed by creation index and then by direction 1 to 6, so slot 0 is unused. It is filled by
    // the constraints and read when displacements are chosen, so constraints must come first for
    // each node.
    std::vector<std::array<bool, 7>> fixed(size_t(nodes), std::array<bool, 7>{});
    auto constrain = [&](int n, const std::vector<int>& dirs) {
        // An empty choice would otherwise write a constraint line without any code digits.
        if (dirs.empty()) return;
        for (int d : dirs) fixed[size_t(n)][size_t(d)] = true;
        L.constraints.push_back({number[size_t(n)], Digits(dirs)});
    };
    // Support: node 0 fully fixed (the truss base in X, Y and Z at all three corners).
    if (b.s.trussOnly) {
        constrain(0, {1, 2, 3});
        constrain(1, {1, 2, 3});
        constrain(2, {1, 2, 3});
    } else if (r.Chance(0.3)) {
        constrain(0, {1, 2, 4});  // one code split over two lines
        constrain(0, {3, 5, 6});
    } else {
        constrain(0, {1, 2, 3, 4, 5, 6});
    }
    for (int n = anchoredFrom; n < nodes; ++n) constrain(n, {1, 2, 3});
    // Node 0 and the anchored nodes are outside this loop, so they carry no springs, forces,
    // moments or prescribed displacements.
    for (int n = 1; n < anchoredFrom; ++n) {
        // A node with trusses only has no real rotational stiffness; the reference puts just 1E-50
        // on that diagonal. A moment there would produce an enormous rotation, so such nodes stop
        // at direction 3.
        int top = b.beamNode[size_t(n)] ? 6 : 3;
        // Corners 1 and 2 of a truss base already have their constraints, and a second line would
        // repeat their directions.
        if (n > 2 || !b.s.trussOnly) {
            if (r.Chance(0.2)) {
                std::vector<int> dirs;
                for (int d = 1; d <= top; ++d)
                    if (r.Chance(0.3)) dirs.push_back(d);
                constrain(n, dirs);
            }
        }
        for (int d = 1; d <= top; ++d)
            if (r.Chance(0.06)) L.springs.push_back({number[size_t(n)], AsWritten(r.Range(100, 1E5)), d});
        for (int d = 1; d <= 3; ++d)
            if (r.Chance(0.25)) L.forces.push_back({number[size_t(n)], r.Signed(10, 1000), d});
        // For a truss-only node top is 3, so this loop does not run.
        for (int d = 4; d <= top; ++d)
            if (r.Chance(0.15)) L.moments.push_back({number[size_t(n)], r.Signed(100, 1E4), d});
        // A constrained direction is skipped, so no direction is both held and given a
        // displacement. Translations range up to 0.1 and rotations up to 0.01.
        for (int d = 1; d <= top; ++d)
            if (!fixed[size_t(n)][size_t(d)] && r.Chance(0.05))
                L.displacements.push_back({number[size_t(n)], d <= 3 ? r.Signed(1E-3, 0.1) : r.Signed(1E-4, 1E-2), d});
    }
    for (size_t e = 0; e < b.elements.size(); ++e) {
        // The number is the element's place in the list, so the list must already be in its final
        // order.
        int id = int(e) + 1;
        if (r.Chance(0.25)) L.temperatures.push_back({id, r.Signed(10, 100)});
        if (b.elements[e].type == 1 && r.Chance(0.3)) {
            // One sign serves both ends of each axis, so the load may taper but does not reverse
            // along the element.
            double sy = r.Chance(0.5) ? -1 : 1, sz = r.Chance(0.5) ? -1 : 1;
            std::array<double, 4> w{};
            if (r.Chance(0.7)) w[0] = AsWritten(sy * r.Range(0, 20)), w[1] = AsWritten(sy * r.Range(0, 20));
            if (r.Chance(0.6)) w[2] = AsWritten(sz * r.Range(0, 20)), w[3] = AsWritten(sz * r.Range(0, 20));
            // Both axes are skipped in about 12% of cases (0.3 x 0.4). The load then becomes a
            // triangle rising from 0 to 5 along local y, so that the line is not all zeros.
            if (w[0] == 0 && w[1] == 0 && w[2] == 0 && w[3] == 0) w[1] = AsWritten(sy * 5);
            L.trapezoids.push_back({id, w});
        }
        if (r.Chance(0.25)) {
            Vec3 w{};
            for (double& x : w)
                if (r.Chance(0.6)) x = r.Signed(0.1, 10);
            // Reached only when all three components were skipped, about 6% of the time (0.4
            // cubed), as a drawn one is at least 0.1 in size. The value -1.5 prints exactly, so it
            // needs no rounding.
            if (w[0] == 0 && w[1] == 0 && w[2] == 0) w[2] = -1.5;
            L.uniforms.push_back({id, w});
        }
    }
    for (double& a : L.acceleration)
        if (r.Chance(0.4)) a = r.Signed(1, 400);
}

// Load lines by number and direction, as a saved file has them, or in any order, as a
// hand edit may leave them.
inline void OrderLines(Rng& r, XLoads& L, bool shuffle) {
    if (shuffle) {
        Shuffle(r, L.temperatures), Shuffle(r, L.trapezoids), Shuffle(r, L.uniforms), Shuffle(r, L.constraints);
        Shuffle(r, L.springs), Shuffle(r, L.forces), Shuffle(r, L.moments), Shuffle(r, L.displacements);
        return;
    }
    // An element has at most one entry in each of these lists, so the element number alone settles
    // the order.
    std::sort(L.temperatures.begin(), L.temperatures.end());
    std::sort(L.trapezoids.begin(), L.trapezoids.end());
    std::sort(L.uniforms.begin(), L.uniforms.end());
    // A node may have two constraint lines, such as "124" and "356". Only the node is compared,
    // and the stable sort keeps such lines in the order they were added.
    std::stable_sort(L.constraints.begin(), L.constraints.end(),
                     [](const auto& p, const auto& q) { return p.first < q.first; });
    // A node and direction occur at most once in each list, so this order has no ties and a plain
    // sort is enough.
    auto byNode = [](const NodeValue& p, const NodeValue& q) {
        return p.node != q.node ? p.node < q.node : p.direction < q.direction;
    };
    for (auto* v : {&L.springs, &L.forces, &L.moments, &L.displacements}) std::sort(v->begin(), v->end(), byNode);
}

}  // namespace detail

// A stable model: a beam tree fixed at its first node (or a truss of stacked tetrahedra
// on a fixed triangle), truss-only nodes on three braces or on one brace and a support,
// node numbers shuffled so the band varies.
inline XModel Generate(uint64_t seed, const Shape& shape) {
    // The same generator runs through all the steps below.
    Rng r(seed);
    XModel m;
    m.title = "Cross-check model " + std::to_string(seed);
    std::vector<int> matIds, geoIds;
    detail::AddProperties(r, m, matIds, geoIds);
    detail::Builder b{r, shape, {}, {}, {}, matIds, geoIds};
    if (shape.trussOnly) detail::BuildTruss(b);
    else detail::BuildFrame(b);
    // Taken between the two building steps: nodes from this index on are the anchored ones, which
    // AddLoads supports and leaves otherwise unloaded.
    int anchoredFrom = int(b.pos.size());
    detail::AddAnchored(b);

    // Node numbers: a random permutation of creation order.
    const int nodes = int(b.pos.size());
    std::vector<int> number(static_cast<size_t>(nodes));
    for (int k = 0; k < nodes; ++k) number[size_t(k)] = k + 1;
    detail::Shuffle(r, number);
    m.nodes.resize(size_t(nodes));
    // If number[0] is 3, the first node created is stored at m.nodes[2] and appears in the file as
    // node 3.
    for (int k = 0; k < nodes; ++k) m.nodes[size_t(number[size_t(k)] - 1)] = b.pos[size_t(k)];
    detail::Shuffle(r, b.elements);  // element order independent of creation
    // Loads refer to creation indexes through `number`; elements are renumbered in place.
    for (XElement& e : b.elements) {
        // From here on the ends are node numbers and must not be used to index b.pos or
        // b.beamNode, which stay in creation order.
        e.nodeI = number[size_t(e.nodeI)];
        e.nodeJ = number[size_t(e.nodeJ)];
    }
    m.elements = b.elements;
    detail::AddLoads(r, b, number, anchoredFrom, m.loads);
    detail::OrderLines(r, m.loads, shape.shuffleLines);
    return m;
}

// ---- files ----

inline int LargestDifference(const XModel& m) {
    int d = 0;
    for (const XElement& e : m.elements) d = std::max(d, std::abs(e.nodeI - e.nodeJ));
    return d;
}

// Lines end in CR LF, so the string should be written in binary mode; text mode on Windows would
// add a second CR.
inline std::string ModelText(const XModel& m) {
    const std::string nl = "\r\n";
    std::string t = m.title + nl + nl;
    t += Int(int(m.nodes.size()), 4) + Blanks(10) + "TOTAL NUMBER OF NODES" + nl;
    t += Int(int(m.elements.size()), 4) + Blanks(10) + "TOTAL NUMBER OF ELEMENTS" + nl;
    t += Int(LargestDifference(m), 4) + Blanks(10) + "LARGEST DIFFERENCE BETWEEN 2 NODES" + nl + nl;
    t += "X/Y/Z COORDINATES OF NODES" + nl;
    for (size_t n = 0; n < m.nodes.size(); ++n) {
        const Vec3& p = m.nodes[n];
        t += Sci4(p[0]) + "  " + Sci4(p[1]) + "  " + Sci4(p[2]);
        // Node numbers are implied by line order, with a running count on each tenth line and on
        // the last: 23 nodes show 10, 20 and 23.
        if ((n + 1) % 10 == 0 || n + 1 == m.nodes.size()) t += Int(int(n + 1), 8);
        t += nl;
    }
    t += nl + "TYPE   ELEMENT NODES   ROTATION ANGLE   MATERIAL   GEOMETRY" + nl;
    for (size_t e = 0; e < m.elements.size(); ++e) {
        const XElement& x = m.elements[e];
        t += Int(x.type, 2) + Blanks(5) + Int(x.nodeI, 4) + "  " + Int(x.nodeJ, 4) + Blanks(5) + Sci4(x.angle) +
             Blanks(7) + Int(x.material, 3) + Blanks(8) + Int(x.geometry, 3);
        if ((e + 1) % 10 == 0 || e + 1 == m.elements.size()) t += Int(int(e + 1), 8);
        t += nl;
    }
    return t + nl;
}

inline std::string LoadText(const XModel& m) {
    const std::string nl = "\r\n";
    const XLoads& L = m.loads;
    int codeChars = 0;
    // The constraint total counts code digits, not lines, so a node written as "124" and "356"
    // adds 6, the same as one line "123456".
    for (const auto& c : L.constraints) codeChars += int(c.second.size());
    std::string t = m.title + nl + nl;
    const std::pair<int, const char*> counts[] = {
        {codeChars, "TOTAL NUMBER OF CONSTRAINTS"},
        {int(L.springs.size()), "TOTAL NUMBER OF SPRINGS"},
        {int(L.temperatures.size()), "TOTAL NUMBER OF DELTA TEMPERATURES"},
        {int(L.forces.size()), "TOTAL NUMBER OF LOADS"},
        {int(L.trapezoids.size()), "TOTAL NUMBER OF TRAPEZOIDAL LOADED ELEMENTS"},
        {int(L.uniforms.size()), "TOTAL NUMBER OF GLOBAL UNIFORM LOADED ELEMENTS"},
        {int(L.moments.size()), "TOTAL NUMBER OF MOMENTS"},
        {int(L.displacements.size()), "TOTAL NUMBER OF DISPLACED NODES"},
    };
    // The totals follow a different order from the sections below, so a change to one list does
    // not carry over to the other. An empty section still gets its heading.
    for (const auto& c : counts) t += Int(c.first, 4) + Blanks(10) + c.second + nl;
    t += Sci4(L.acceleration[0]) + Blanks(4) + "ACCELERATION X" + nl;
    t += Sci4(L.acceleration[1]) + Blanks(4) + "ACCELERATION Y" + nl;
    t += Sci4(L.acceleration[2]) + Blanks(4) + "ACCELERATION Z" + nl;

    t += nl + "ELEMENT   DELTA_TEMPERATURE" + nl;
    for (const auto& x : L.temperatures) t += Int(x.first, 4) + Blanks(5) + Sci4(x.second) + nl;
    t += nl + "ELEMENT   TRAP_Y1       TRAP_Y2       TRAP_Z1       TRAP_Z2" + nl;
    for (const auto& x : L.trapezoids)
        t += Int(x.first, 4) + Blanks(5) + Sci4(x.second[0]) + "   " + Sci4(x.second[1]) + "   " + Sci4(x.second[2]) +
             "   " + Sci4(x.second[3]) + nl;
    t += nl + "ELEMENT   UNIFORM_X     UNIFORM_Y     UNIFORM_Z" + nl;
    for (const auto& x : L.uniforms)
        t += Int(x.first, 4) + Blanks(5) + Sci4(x.second[0]) + "   " + Sci4(x.second[1]) + "   " + Sci4(x.second[2]) + nl;
    t += nl + "NODE      RESTRAINT_DIRECTION(1-X/2-Y/3-Z/4-RX/5-RY/6-RZ)" + nl;
    for (const auto& x : L.constraints) t += Int(x.first, 4) + Blanks(6) + x.second + nl;
    // Appends to t through the captured reference, so the order of the four calls below is the
    // order of the sections in the file.
    auto values = [&](const char* heading, const std::vector<NodeValue>& v) {
        t += nl + heading + nl;
        for (const NodeValue& x : v) t += Int(x.node, 4) + Blanks(5) + Sci4(x.value) + Int(x.direction, 11) + nl;
    };
    values("NODE      SPRING_STIFFNESS    DIRECTION(1-X/2-Y/3-Z/4-RX/5-RY/6-RZ)", L.springs);
    values("NODE      LOAD                DIRECTION(1-X/2-Y/3-Z)", L.forces);
    values("NODE      MOMENT              DIRECTION(4-RX/5-RY/6-RZ)", L.moments);
    values("NODE      DISPLACE/ROTATE     DIRECTION(1-X/2-Y/3-Z/4-RX/5-RY/6-RZ)", L.displacements);
    return t + nl;
}

inline std::string MaterialText(const XModel& m) {
    std::string t = "3D Beam Element Material Property Table\r\n"
                    "Mat.No.: Young's Modulus  Poisson's Ratio  Thermal Coeff.   Density     Comment\r\n";
    for (const auto& [id, x] : m.materials)
        t += Int(id, 4) + "     " + Sci4(x.young) + "      " + Sci4(x.poisson) + "      " + Sci4(x.thermal) + "      " +
             Sci4(x.density) + "  Random\r\n";
    return t;
}

inline std::string GeometryText(const XModel& m) {
    std::string t = "3D Beam Cross Section Geometry Property Table\r\n"
                    "Geo.No.: X-Area      J-Inertia   YY-Inertia  ZZ-Inertia  Y-Recovery  Z-Recovery  T-Recovery  Comment\r\n";
    for (const auto& [id, g] : m.geometries) {
        t += Int(id, 4) + "    ";
        // The order must match the column headings above, since nothing else ties a value to its
        // column.
        for (double v : {g.area, g.torsion, g.inertiaY, g.inertiaZ, g.recoveryY, g.recoveryZ, g.recoveryT})
            t += " " + Sci4(v);
        t += "  Random section\r\n";
    }
    return t;
}

}  // namespace crosscheck
