/*
 * Keeps the one session in a function-local static, built on first use.
 */
#include "plotutil/plot_session.h"

PlotSessionState& PlotSession() {
    static PlotSessionState session;
    return session;
}

void ResetPlotSession() { PlotSession() = PlotSessionState{}; }
