#pragma once
// Drawing of the model in the view window: node marks, element lines (full or
// shrunk) and the switchable layers, the full redraw in its fixed order, the
// drawing colours of every output device, and the MODEL display menu
// (Layers(), ShrinkFactor() and the colours are parts of the graphics session).
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "graphics/graphics_session.h"

enum class ColourSet { Col, Mono, Dot, Ink, PJ8, PJ16 };
DrawingColours MakeColourSet(ColourSet set, int foreground);
// The set for an output device (printer 0 = screen with `driver`); false for
// a printer/mode pair outside the tables (colours stay as they were).
bool ColourSetFor(int printer, int mode, int driver, ColourSet& set);
// Chooses the colours for the current output device.
void ChooseDrawingColours();

// A painter (graphics/graphics_session.h) for a layer drawn by another part.
void SetLayerPainter(Layer layer, LayerPainter painter);
// An element whose end nodes exist in the node table: the only kind that is drawn.
bool ElementDrawable(int e);

void Redraw();
// True while Redraw paints the layers: a layer may then leave to a later one
// what that one draws again in the same place.
bool FullRedrawRunning();
// Whatever draws in the paper colour outside a full redraw notes it, so that a
// LayerNote going redraws the view once when anything was erased since the last
// full redraw: a command leaves the picture whole.
void NoteErasure();
void ClearLayers();
void SetLayer(Layer layer, bool on);

// Notes layer states and sets them back when it goes (a menu around a command),
// with at most one full redraw.
class LayerNote {
public:
    explicit LayerNote(std::initializer_list<Layer> layers);
    ~LayerNote();
    LayerNote(const LayerNote&) = delete;
    LayerNote& operator=(const LayerNote&) = delete;
private:
    std::vector<std::pair<Layer, bool>> noted_;
};

void DrawNodeMarks();
void DrawElements();
void DrawNodeNumbers();
void DrawElementNumbers();
void DrawPropertyLabels();
void DrawBeamTriads();
void DrawModelTriad();
// One node or element in the given colour (the background colour erases it), for
// the editing commands that add, change and remove single items. The element
// line is shrunk while the shrink layer is on.
void DrawNodeMarkOf(int n, int colour);
void DrawNodeNumberOf(int n, int colour);
void DrawElementLineOf(int e, int colour);
void DrawElementNumberOf(int e, int colour);
void DrawPropertyLabelOf(int e, int colour);
void DrawBeamTriadOf(int e, int colour);
// Number at the node / the element's label point in `color` on a bar of `barColor`.
void DrawHighlightedNodeNumber(int node, int color, int barColor);
void DrawHighlightedElementNumber(int element, int color, int barColor);

// "T-1-2", "B-1-2", or empty for an unknown type.
std::string PropertyLabel(int type, int material, int geometry);

void ModelMenu();
