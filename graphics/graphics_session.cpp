/*
 * Keeps the whole drawing session in one static record, built on first use, and hands out
 * references into it. A reset assigns a default record over the old one, so references taken
 * earlier stay valid. The bound settings pointer lies outside that record.
 */
#include "graphics/graphics_session.h"

namespace {
DisplaySettings* boundSettings = nullptr;  // wiring, not session state: reset keeps it
}  // namespace

GraphicsSessionState& GraphicsSession() {
    static GraphicsSessionState session;
    return session;
}

void ResetGraphicsSession() { GraphicsSession() = GraphicsSessionState{}; }

DisplaySettings& Settings() { return boundSettings ? *boundSettings : GraphicsSession().ownSettings; }
void BindDisplaySettings(DisplaySettings* settings) { boundSettings = settings; }

ViewState& View() { return GraphicsSession().view; }
// Bound once during static initialisation, unlike the accessor functions, which look the session
// up at each call.
KeptViewRecord& KeptView = GraphicsSession().keptView;
DisplayLayers& Layers() { return GraphicsSession().layers; }
double& ShrinkFactor() { return GraphicsSession().shrinkFactor; }
double& LoadDisplayFactor() { return GraphicsSession().loadDisplayFactor; }
double& LoadSymbolSize() { return GraphicsSession().loadSymbolSize; }
DrawingColours& CurrentDrawingColours() { return GraphicsSession().drawingColours; }
ResultPalette& CurrentResultPalette() { return GraphicsSession().resultPalette; }
