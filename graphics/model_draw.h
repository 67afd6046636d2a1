#pragma once
// Drawing of the model in the view window: node marks, element lines (full or
// shrunk) and the switchable layers, the full redraw in its fixed order, the
// drawing colours of every output device, and the MODEL display menu.
#include <string>

enum class Layer {
    ModelTriad, NodeNumbers, ElementNumbers, BeamTriads, PropertyLabels, Shrink,
    // load symbols
    Constraints, Springs, NodalLoads, NodalMoments, PrescribedDisplacements,
    TemperatureChanges, TrapezoidalLoads, UniformLoads, Acceleration,
    // results
    DisplacedShape,
    StressAxial, StressShearY, StressShearZ, StressTorsion, StressMomentY, StressMomentZ,
    LoadAxial, LoadShearY, LoadShearZ, LoadTorsion, LoadMomentY, LoadMomentZ,
    Count
};
constexpr int LayerCount = int(Layer::Count);

struct DisplayLayers {
    bool on[LayerCount] = {};
    bool& operator[](Layer l) { return on[int(l)]; }
    bool operator[](Layer l) const { return on[int(l)]; }
};
DisplayLayers& Layers();

// Shrink factor 0.001..1.0; 0.08 whenever a model is opened.
double& ShrinkFactor();

struct DrawingColours {
    int nodeMarks = 10, elementLines = 2, nodeNumbers = 12, elementNumbers = 3;
    int beamTriads = 9, propertyLabels = 11, modelTriad = 1;
    int constraints = 14, springs = 14, temperature = 4, nodalLoads = 4;
    int trapezoidal = 6, uniform = 6, moments = 4, displacements = 12, acceleration = 4;
    int elementThickness = 1, loadThickness = 1;
};
DrawingColours& CurrentDrawingColours();
enum class ColourSet { Col, Mono, Dot, Ink, PJ8, PJ16 };
DrawingColours MakeColourSet(ColourSet set, int foreground);
// The set for an output device (printer 0 = screen with `driver`); false for
// a printer/mode pair outside the tables (colours stay as they were).
bool ColourSetFor(int printer, int mode, int driver, ColourSet& set);
// Chooses the colours for the current output device.
void ChooseDrawingColours();

// Layers drawn by other parts (load symbols, results) register a painter:
// it draws its layer in its colour when `on`, in the background colour when not.
using LayerPainter = void (*)(bool on);
void SetLayerPainter(Layer layer, LayerPainter painter);

void Redraw();
void ClearLayers();
void SetLayer(Layer layer, bool on);

void DrawNodeMarks();
void DrawElements();
void DrawNodeNumbers();
void DrawElementNumbers();
void DrawPropertyLabels();
void DrawBeamTriads();
void DrawModelTriad();
// Number at the node / the element's label point in `color` on a bar of `barColor`.
void DrawHighlightedNodeNumber(int node, int color, int barColor);
void DrawHighlightedElementNumber(int element, int color, int barColor);

// "T-1-2", "B-1-2", or empty for an unknown type.
std::string PropertyLabel(int type, int material, int geometry);

void ModelMenu();
