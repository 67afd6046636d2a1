#pragma once
// The stress and load diagrams: each element half drawn in the band of its end
// value, the maximum's element highlighted, and the legend at the top left of
// the view window. Twelve diagrams (six components of stresses and of end
// loads), each a display layer of the full redraw; at most one is on.
#include <array>
#include <string>

#include "analysis/plot_file.h"
#include "graphics/model_draw.h"

enum class ResultKind { Stress, Load };
constexpr int ResultComponents = 6;  // axial, shear y, shear z, torsion, moment y, moment z

// The band 1..8 of a value for the band width delta: (q - 1) delta < |v| <= q delta.
// 0 (no band) for a zero value, a value beyond the eighth band or no band width.
int ResultBand(double value, double delta);

Layer ResultLayer(ResultKind kind, int component);
const char* DiagramTitle(ResultKind kind, int component);
// The extreme of the results read (the signed maximum and its element).
const Extreme& ResultExtreme(ResultKind kind, int component);
// The values at end I and end J of element e (0 without a result block).
void ResultValues(ResultKind kind, int component, int e, double& endI, double& endJ);
// The end node of the maximum's element with the larger magnitude (node J on a tie).
int LegendNode(ResultKind kind, int component);

// The legend's lines above the bands: the title, "Max :" with the signed
// maximum, "Elem: " its element and "Node: " the legend node.
std::array<std::string, 4> LegendHeader(ResultKind kind, int component);
// The text of band q's upper limit, q * delta.
std::string BandLimitText(int q, double delta);

// Draws the diagram and its legend over the current picture.
void DrawResultDiagram(ResultKind kind, int component);
// Switches every result layer off.
void ClearResultLayers();
// Lets the full redraw paint the displaced shape and the twelve diagrams.
void RegisterResultPainters();
