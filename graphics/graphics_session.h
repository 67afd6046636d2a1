#pragma once
// The graphics session: what the model picture keeps from one utility to the
// next, in one owned object. The view of the open window, the kept view, the
// layers, the shrink and load factors, the drawing colours and the result
// palette, the information texts, the configured display settings and the
// record bound to them, the painters of the layers drawn above this layer, the
// state of the full redraw, and the installed hard-copy command.
// GraphicsSession() reaches it; ResetGraphicsSession() puts it back to its start
// (tests, a new program run): whoever installed a painter, a binding or the
// hard-copy command installs it again. The accessors below are the names the
// drawing code uses.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/colour.h"
#include "platform/vec3.h"

struct ViewState {
    // World window in view coordinates.
    double x0 = -25, y0 = -25, z0 = -25;
    double x1 = 25, y1 = 25, z1 = 25;
    double sx = 1, sy = 1;            // world units per pixel
    double ax = 0, ay = 0, az = 0;    // orientation angles in degrees
    Mat3 R{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};  // rotation
    Vec3 t;                           // translation after the rotation
    double zoomAllowance = 2000;
    double zoomFactor = 2.0;
    Vec3 rotationIncrements = {5, 5, 5};
    int16_t dynamicStep = 15;         // 1..45 degrees
    Vec3 origin;                      // centre of rotation, foot of the model triad
    bool cancelled = false;
    bool noRedraw = false;
    // Inner area of the view window in pixels and the pixel aspect ratio.
    int width = 1, height = 1;
    double aspect = 1.0;
};

struct KeptViewRecord {
    Vec3 min{-25, -25, -25};
    Vec3 max{25, 25, 25};
    Vec3 angles;
    bool firstFit = true;  // set whenever a model is opened
};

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

struct DrawingColours {
    int nodeMarks = LightGreen, elementLines = Green, nodeNumbers = LightRed;
    int elementNumbers = Cyan, beamTriads = LightBlue, propertyLabels = LightCyan, modelTriad = Blue;
    int constraints = Yellow, springs = Yellow, temperature = Red, nodalLoads = Red;
    int trapezoidal = Brown, uniform = Brown, moments = Red, displacements = LightRed;
    int acceleration = Red;
    int elementThickness = 1, loadThickness = 1;
};

// Colours and line styles of the result pictures (graphics/result_palette.h):
// the eight bands of the stress and load diagrams, the label colour of their
// highlights, and the displaced shape.
struct ResultPalette {
    int labelColour = White;
    int bandColour[8] = {Blue, LightBlue, Cyan, LightCyan, DarkGray, Brown, Red, LightRed};
    int bandStyle[8] = {};  // library line styles (solid, dotted, centre, dashed)
    int displacedColour = White;
    int displacedStyle = 0;
};

// The configured values that graphics and the utilities read, and that the
// Alt toggles of the menus change. The shell's configuration record is built on
// it and binds itself here (BindDisplaySettings), so a toggle shows on the
// configuration screen and is saved with it; unbound (graphics tests), the
// session's own copy with the defaults is used.
struct DisplaySettings {
    int32_t card = 0;          // graphic card setting 0..10
    int32_t printer = 1;       // 1..12
    int32_t printerMode = 1;
    int32_t orientation = 1;   // 1..2
    int32_t port = 1;          // 1..5
    Vec3 viewMin{-25, -25, -25};
    Vec3 viewMax{25, 25, 25};
    Vec3 viewAngles;
    bool autoFit = false;
    bool autoId = true;
    bool autoInfo = false;
    bool loadId = true;
};

// Layers drawn by other parts (load symbols, results) register a painter that
// draws its layer in its colour; a layer switched off goes with a full redraw.
using LayerPainter = void (*)();

struct GraphicsSessionState {
    ViewState view;                 // the open view window
    KeptViewRecord keptView;        // travels from one utility to the next
    DisplayLayers layers;
    double shrinkFactor = 0.08;     // 0.001..1.0; 0.08 whenever a model is opened
    double loadDisplayFactor = 1.0; // 1.0 whenever a model is opened
    double loadSymbolSize = 1.0;    // computed at each fit from the factor
    DrawingColours drawingColours;
    ResultPalette resultPalette;    // chosen with the drawing colours
    std::string nodeInfoText, elementInfoText;  // defaults of the information prompts
    std::string loadInfoTexts[8];   // the same for the load kinds of the LOAD menu
    DisplaySettings ownSettings;    // used while no configuration is bound
    DisplaySettings* boundSettings = nullptr;  // BindDisplaySettings
    LayerPainter painters[LayerCount] = {};    // SetLayerPainter
    bool fullRedraw = false;  // Redraw is painting every layer that is on, in order
    bool damaged = false;     // something was erased in the paper colour since the last Redraw
    std::function<bool()> hardCopyCommand;     // SetHardCopyCommand
};

GraphicsSessionState& GraphicsSession();
void ResetGraphicsSession();

// The configured display settings: the bound record, else the session's own.
DisplaySettings& Settings();
void BindDisplaySettings(DisplaySettings* settings);  // nullptr unbinds

ViewState& View();
extern KeptViewRecord& KeptView;
DisplayLayers& Layers();
double& ShrinkFactor();
double& LoadDisplayFactor();
double& LoadSymbolSize();
DrawingColours& CurrentDrawingColours();
ResultPalette& CurrentResultPalette();
