#pragma once
// Node and element records, the two 600-slot tables, the counts and flags of the
// model in memory, and the geometric queries every other part uses.
//
// Directions are numbered 1-X, 2-Y, 3-Z, 4-RX, 5-RY, 6-RZ everywhere; the per-direction
// arrays below are indexed by that number (index 0 is unused and stays 0).
// Every block takes its bytes from the memory budget (MemTake) and gives them back
// when it is destroyed, so a refused take shows up as "Not enough memory".
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/vec3.h"

constexpr int MaxNodes = 600;
constexpr int MaxElements = 600;
constexpr int MaxTitle = 79;

using DirArray = std::array<double, 7>;  // [1..6]

struct NodeBoundary {
    std::array<uint8_t, 7> constrained{};  // 1 = direction constrained
    DirArray spring{};                     // stiffness, 0 = none
    DirArray load{};                       // forces 1-3, moments 4-6, 0 = none
    DirArray displacement{};               // prescribed value, 0 = none
};

struct NodeResult {
    DirArray displacement{};  // computed X, Y, Z, RX, RY, RZ
};

struct ElementLoads {
    double deltaT = 0;
    double trapY1 = 0, trapY2 = 0, trapZ1 = 0, trapZ2 = 0;
    double uniformX = 0, uniformY = 0, uniformZ = 0;
};

struct ElementResult {
    // Six pairs (end I, end J): axial, shear-Y, shear-Z, torsion, moment-Y, moment-Z.
    std::array<double, 12> stress{};
    std::array<double, 12> load{};
};

// Owner of a block that returns the block's bytes to the memory budget.
struct BudgetDelete {
    template <class T> void operator()(T* p) const;
};
template <class T> using BlockPtr = std::unique_ptr<T, BudgetDelete>;

struct NodeRecord {
    Vec3 position;
    BlockPtr<NodeBoundary> boundary;  // present when the caller handles boundary conditions
    BlockPtr<NodeResult> result;      // present when the caller shows results
};

struct ElementRecord {
    int16_t nodeI = 0, nodeJ = 0;
    // As read: a hand-edited 257 stays 257 (the verification refuses it), so a
    // save without an edit never turns it into another, valid number.
    int32_t type = 0;  // 0 truss, 1 beam
    int32_t material = 0;
    int32_t geometry = 0;
    double rotation = 0;  // degrees about the element axis
    BlockPtr<ElementLoads> loads;
    BlockPtr<ElementResult> result;
};

using NodePtr = BlockPtr<NodeRecord>;
using ElementPtr = BlockPtr<ElementRecord>;

// The load case summary kept with the model (recounted by the load file writer).
struct LoadSummary {
    int16_t constraints = 0;    // constrained directions over all nodes
    int16_t springs = 0;
    int16_t temperatures = 0;
    int16_t loads = 0;          // nodal forces, directions 1-3
    int16_t trapezoidal = 0;    // elements
    int16_t uniform = 0;        // elements
    int16_t moments = 0;        // nodal moments, directions 4-6
    int16_t displacements = 0;
    double accelerationX = 0, accelerationY = 0, accelerationZ = 0;
};

struct ModelData {
    std::array<NodePtr, MaxNodes + 1> nodes;           // node n is slot n; slot 0 unused
    std::array<ElementPtr, MaxElements + 1> elements;  // element e is slot e
    int16_t nodeCount = 0;
    int16_t elementCount = 0;
    int16_t largestNodeDifference = 0;
    int16_t nodesCreated = 0;     // how far a reader got, for releasing a partial model
    int16_t elementsCreated = 0;
    bool modelComplete = false;
    std::string title;            // at most 79 characters
    LoadSummary loadCase;
};

// The one model of the program (kept in the model session).
ModelData& Model();

// The blocks a record is created with beside its numbers: the load data (a node's
// boundary, an element's loads) and the results.
struct RecordBlocks {
    bool loads = false;
    bool results = false;
};
// Creation: all numbers 0; none when the memory budget refuses any block (the caller
// then calls ReportNoMemory). Nothing of a refused record stays allocated.
NodePtr CreateNode(const Vec3& position, RecordBlocks blocks = {});
ElementPtr CreateElement(int nodeI, int nodeJ, int type, int material, int geometry,
                         double rotation, RecordBlocks blocks = {});
void ReleaseNode(int n);
void ReleaseElement(int e);
// Complete model: elements 1..count and nodes 1..count; otherwise what was created.
// Elements before nodes, empty slots skipped; the records know which blocks they own.
void ReleaseAll();

void SetElementType(int e, int type);
void SetElementProperties(int e, int material, int geometry);
void SetElementRotation(int e, double rotation);

// Rows: local x, y, z in global components.
struct LocalFrame {
    Mat3 r;
    double det = 0;
};

// Queries on elements whose end nodes exist (the readers guarantee it).
Vec3 NodePosition(int n);
Vec3 ElementVector(int e);
double ElementLength(int e);
Vec3 ElementMidpoint(int e);
Vec3 PointAlong(int e, double f);
Vec3 DisplacedPosition(int n, double s);
LocalFrame LocalAxes(int e);
// The same rule from an element vector and rotation (degrees), for callers with their own arrays.
LocalFrame LocalAxesOf(const Vec3& d, double rotationDeg);
Vec3 ToLocal(int e, const Vec3& v);
Vec3 ToGlobal(int e, const Vec3& v);
Vec3 ToLocal(const LocalFrame& f, const Vec3& v);
Vec3 ToGlobal(const LocalFrame& f, const Vec3& v);
int LargestNodeDifference();
bool NodeCarriesBeam(int n);

// ---- template body
#include <new>
#include "platform/dos_system.h"
template <class T> void BudgetDelete::operator()(T* p) const {
    delete p;
    MemGive(sizeof(T));
}
// A zeroed block taken from the budget, or none.
template <class T> BlockPtr<T> MakeBlock() {
    if (!MemTake(sizeof(T))) return nullptr;
    T* p = new (std::nothrow) T();
    if (!p) MemGive(sizeof(T));
    return BlockPtr<T>(p);
}
