#pragma once
// Symbols of the load case in the view window: constraints, springs, nodal forces
// and moments, prescribed displacements, temperature changes, trapezoidal and
// uniform element loads and the acceleration. Each kind is a display layer; its
// routine draws it in the layer's colour. Symbols show direction and sign only, at
// the symbol size S.
#include "graphics/model_draw.h"
#include "model/records.h"

// Registers the nine load layers with the full redraw (idempotent).
void InstallLoadSymbolLayers();
// A model was opened: the load display factor starts again at 1.
void ResetLoadDisplay();

void DrawConstraints();
void DrawSprings();
void DrawNodalLoads();
void DrawMoments();
void DrawPrescribedDisplacements();
void DrawTemperatures();
void DrawTrapezoidalLoads();
void DrawUniformLoads();
void DrawAcceleration();

// The symbol of one node or element for a node or element layer, with its
// number when LOAD I.D. is on; used by the editing commands to erase the old
// symbol and draw the new one.
void DrawNodeLoadSymbol(Layer layer, int node, bool on);
void DrawElementLoadSymbol(Layer layer, int element, bool on);

// In a full redraw: whether a load layer will write this node's or element's
// number (LOAD I.D.) after its symbols, so the number layers may leave it out.
bool LoadNumberFollows(bool node, int item);

// Arrow from p along global axis 1..3 with signed length L and head fraction h.
void DrawArrow3D(const Vec3& p, int axis, double length, double head);
// Arc about p for rotation axis 1..3 from angle a0 to a1 (degrees) in n points,
// with a curved head of fraction h filled with pattern `fill`.
void DrawArcArrow3D(const Vec3& p, int axis, double radius, double a0, double a1, int points,
                    double head, int fill);

// Heights of a trapezoid symbol at end I and J for the intensities w1, w2, in
// multiples of S (on the side the load comes from).
struct TrapezoidHeights {
    double atI = 0, atJ = 0;
};
TrapezoidHeights TrapezoidSymbolHeights(double w1, double w2);
