/*
 * Hands out references into the session object, so what one utility sets through an accessor the
 * next one reads.
 */
#include "graphics/graphics_session.h"

#include "platform/session.h"

GraphicsSessionState& GraphicsSession() { return SessionOf<GraphicsSessionState>(); }

// Assigns into the existing object, so references to its members stay valid; the binding is
// dropped, but the bound record itself keeps its values.
void ResetGraphicsSession() { GraphicsSession() = GraphicsSessionState{}; }

DisplaySettings& Settings() {
    GraphicsSessionState& g = GraphicsSession();
    return g.boundSettings ? *g.boundSettings : g.ownSettings;
}
void BindDisplaySettings(DisplaySettings* settings) { GraphicsSession().boundSettings = settings; }

ViewState& View() { return GraphicsSession().view; }
KeptViewRecord& KeptView = GraphicsSession().keptView;
DisplayLayers& Layers() { return GraphicsSession().layers; }
double& ShrinkFactor() { return GraphicsSession().shrinkFactor; }
double& LoadDisplayFactor() { return GraphicsSession().loadDisplayFactor; }
double& LoadSymbolSize() { return GraphicsSession().loadSymbolSize; }
DrawingColours& CurrentDrawingColours() { return GraphicsSession().drawingColours; }
ResultPalette& CurrentResultPalette() { return GraphicsSession().resultPalette; }
