#pragma once
// Element stiffness matrices in global axes and the equivalent nodal loads of the
// loads that act along an element. Pure functions over plain values.
#include <array>

#include "model/property_tables.h"
#include "platform/vec3.h"

using Vector12 = std::array<double, 12>;
using Matrix12 = std::array<Vector12, 12>;

// Everything the matrices and the recovery share for one element.
struct ElementQuantities {
    Vec3 d;  // end J less end I
    double L = 0, L2 = 0, L3 = 0;
    Mat3 R;  // rows: local x, y, z in global components (the model's one rule)
    double EAL = 0, kbz = 0, kby = 0, GJL = 0, cy = 0, cz = 0, sy = 0, sz = 0;
};
ElementQuantities ComputeQuantities(const Vec3& endI, const Vec3& endJ, double angleDeg,
                                    const Material& m, const Geometry& g);

Matrix12 TrussStiffness(const ElementQuantities& q, const Material& m, const Geometry& g);
Matrix12 BeamStiffness(const ElementQuantities& q);

// Thermal force N of an element and its end loads (-N along local x at I, +N at J).
double ThermalForce(const Material& m, const Geometry& g, double deltaT);
Vector12 ThermalLoads(const ElementQuantities& q, double thermalForce);

// Half-force vectors (the share of the total force that goes to each end).
Vec3 AccelerationHalfForce(const ElementQuantities& q, const Material& m,
                           const Geometry& g, const Vec3& acceleration);
Vec3 UniformHalfForce(const ElementQuantities& q, const Vec3& uniform);
// Equivalent nodal loads of a half-force vector, by element type (0 truss, 1 beam).
Vector12 HalfForceLoads(const ElementQuantities& q, int type, const Vec3& h);

// Linearly varying load along local y (axis 1) or local z (axis 2).
struct EndShears {
    double Va, Ma, Vb, Mb;
};
EndShears DistributedEndValues(double L, double w1, double w2);
// Adds the equivalent nodal loads in global components.
void AddDistributedGlobal(Vector12& loads, const ElementQuantities& q, int axis, double w1, double w2);
// Adds the local fixed-end load vector.
void AddDistributedLocal(Vector12& loads, double L, int axis, double w1, double w2);
// Both trapezoidal loads of a beam (local y then local z) in global components.
Vector12 TrapezoidLoads(const ElementQuantities& q, double y1, double y2, double z1, double z2);
