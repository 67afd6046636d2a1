#pragma once
// The edits of the load case that the load utility's commands apply, one node or
// element at a time. Each replaces one kind of data (never adds to it), keeps the
// counters of the load case current, and erases the old symbol before drawing the
// new one when its layer is on.
#include <array>
#include <cstdint>
#include <string>

#include "model/records.h"

// The eight counters of the load case: ncons, nspri, nload, nmome, ndisp, ntemp,
// ntrap and nunif are the summary's constraints, springs, loads, moments,
// displacements, temperatures, trapezoidal and uniform counts.
using LoadCounts = LoadSummary;
LoadCounts& CurrentLoadCounts();

using ConstraintFlags = std::array<uint8_t, 7>;  // [1..6], 1 = fixed
// A constraint pattern: "0" or "" frees all six directions; otherwise every
// character must be a digit 1 to 6 (repeats and any order allowed). False for
// anything else, with `flags` untouched.
bool ConstraintPattern(const std::string& text, ConstraintFlags& flags);

void SetNodeConstraints(int node, const ConstraintFlags& flags);
void SetNodeSprings(int node, const DirArray& values);
void SetNodeForces(int node, double fx, double fy, double fz);
void SetNodeMoments(int node, double mx, double my, double mz);
void SetNodeDisplacements(int node, const DirArray& values);

void SetElementTemperature(int element, double t);
void SetElementTrapezoid(int element, double y1, double y2, double z1, double z2);
void SetElementUniform(int element, double x, double y, double z);

// F times the unit vector from P1 to P2; none when the points coincide.
Vec3 VectorForce(const Vec3& p1, const Vec3& p2, double f);

// The kinds a load factor scales, in the order they are asked.
enum class FactorKind { Forces, Moments, Displacements, Trapezoidal, Uniform, Temperature, Acceleration };
constexpr int FactorKinds = 7;
// Whether the load case holds the kind (a counter above 0, or any acceleration).
bool FactorKindPresent(FactorKind kind);
// False when the factor would carry a value of the kind beyond the range of
// reals (the load file could not hold it).
bool FactorKeepsFinite(FactorKind kind, double factor);
// Multiplies every value of each kind by its factor, for all nodes and elements;
// constraints, springs and the counters stay as they are.
void ScaleLoadCase(const std::array<double, FactorKinds>& factors);
