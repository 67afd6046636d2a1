/*
 * Hands out the analysis state held by the session store and resets it by assignment.
 */
#include "analysis/analysis_session.h"

#include "platform/session.h"

AnalysisSessionState& AnalysisSession() { return SessionOf<AnalysisSessionState>(); }

// Overwrites the object in place, so a reference already handed out then reads zeros.
void ResetAnalysisSession() { AnalysisSession() = AnalysisSessionState{}; }

ResultExtremes& PlotExtremes() { return AnalysisSession().plotExtremes; }
