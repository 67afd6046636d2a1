#pragma once
// The analysis's own copy of a model and its element loads, the steps that build the
// banded system from it, and the recovery of results from the solved system.
// The batch run and the tests drive the same steps.
#include <array>
#include <vector>

#include "analysis/band_solver.h"
#include "analysis/element_matrix.h"

struct RunElement {
    int nodeI = 0, nodeJ = 0;
    int type = 1;  // 0 truss, 1 beam
    int material = 1, geometry = 1;
    double angle = 0;  // degrees
};

struct AnalysisModel {
    int nodeCount = 0, elementCount = 0, largestDifference = 0;
    std::vector<Vec3> coords;            // 1-based
    std::vector<RunElement> elements;    // 1-based
    std::vector<Material> materials = std::vector<Material>(256);  // by number
    std::vector<Geometry> geometries = std::vector<Geometry>(256);
    Vec3 acceleration{};
    // Element loads kept for the recovery, each with its own element or equation.
    std::vector<double> thermalForce;                // per element
    std::vector<std::array<double, 4>> trapezoid;    // trapY1, trapY2, trapZ1, trapZ2
    std::vector<uint8_t> hasTrapezoid;
    std::vector<Vec3> uniform;
    std::vector<uint8_t> hasUniform;
    std::vector<double> springStiffness;             // per equation, as applied
};

// Sizes the per-node and per-element arrays from the counts.
void SizeModel(AnalysisModel& m, int nodeCount, int elementCount, int largestDifference);
// True when the element's ends lie in the model and inside the band.
bool ElementFits(const AnalysisModel& m, const RunElement& el);
bool ValidElement(const AnalysisModel& m, int e);
bool ValidNode(const AnalysisModel& m, int n);

ElementQuantities QuantitiesOf(const AnalysisModel& m, int e);

// Build steps, in the order the run applies them. Each returns false when the
// numbers it was given do not fit the model (nothing is changed then).
bool SetTemperature(AnalysisModel& m, int e, double deltaT);
bool AssembleElement(BandSystem& s, const AnalysisModel& m, int e);
bool AddTrapezoid(BandSystem& s, AnalysisModel& m, int e, const std::array<double, 4>& w);
bool AddUniform(BandSystem& s, AnalysisModel& m, int e, const Vec3& w);
// Every direction digit of the code; "0" constrains nothing.
bool ConstrainCode(BandSystem& s, const AnalysisModel& m, int node, long code);
bool AddSpring(BandSystem& s, AnalysisModel& m, int node, double stiffness, int direction);

// Results.
constexpr double ResultCutOff = 1E-20;
double CutOff(double v);
using Six = std::array<double, 6>;
Six NodeDisplacements(const BandSystem& s, int node);        // after the cut-off
Six ConstraintReactions(const BandSystem& s, int node);      // before the cut-off
Six SpringReactions(const BandSystem& s, const AnalysisModel& m, int node);
bool AnyNonZero(const Six& v);

// Per end: axial, shear-Y, shear-Z, torsion, moment-Y, moment-Z.
struct EndPair {
    Six endI{}, endJ{};
};
struct ElementResults {
    EndPair loads, stresses;
};
ElementResults RecoverElement(const BandSystem& s, const AnalysisModel& m, int e);
