/*
 * Reaches the plot state through SessionOf; a reset overwrites it in place.
 */
#include "plotutil/plot_session.h"

#include "platform/session.h"

PlotSessionState& PlotSession() { return SessionOf<PlotSessionState>(); }

void ResetPlotSession() { PlotSession() = PlotSessionState{}; }
