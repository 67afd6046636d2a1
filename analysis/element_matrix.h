#pragma once
// Element stiffness matrices in global axes and the equivalent nodal loads of the
// loads that act along an element. Pure functions over plain values.
#include <array>

#include "model/property_tables.h"

using Triple = std::array<double, 3>;
using Matrix3 = std::array<Triple, 3>;
using Vector12 = std::array<double, 12>;
using Matrix12 = std::array<Vector12, 12>;

// Rows: local x, y, z in global components (the model's one rule for local axes).
Matrix3 ElementAxes(double dx, double dy, double dz, double angleDeg);

// Everything the matrices and the recovery share for one element.
struct ElementQuantities {
    double dx = 0, dy = 0, dz = 0;
    double L = 0, L2 = 0, L3 = 0;
    Matrix3 R{};
    double EAL = 0, kbz = 0, kby = 0, GJL = 0, cy = 0, cz = 0, sy = 0, sz = 0;
};
ElementQuantities ComputeQuantities(const Triple& endI, const Triple& endJ, double angleDeg,
                                    const Material& m, const Geometry& g);

Matrix12 TrussStiffness(const ElementQuantities& q, const Material& m, const Geometry& g);
Matrix12 BeamStiffness(const ElementQuantities& q);

// Thermal force N of an element and its end loads (-N along local x at I, +N at J).
double ThermalForce(const Material& m, const Geometry& g, double deltaT);
Vector12 ThermalLoads(const ElementQuantities& q, double thermalForce);

// Half-force vectors (the share of the total force that goes to each end).
Triple AccelerationHalfForce(const ElementQuantities& q, const Material& m,
                           const Geometry& g, const Triple& acceleration);
Triple UniformHalfForce(const ElementQuantities& q, const Triple& uniform);
// Equivalent nodal loads of a half-force vector, by element type (0 truss, 1 beam).
Vector12 HalfForceLoads(const ElementQuantities& q, int type, const Triple& h);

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

double Dot(const Triple& a, const Triple& b);
