#include "analysis/analysis_session.h"

AnalysisSessionState& AnalysisSession() {
    static AnalysisSessionState session;
    return session;
}

void ResetAnalysisSession() { AnalysisSession() = AnalysisSessionState{}; }

ResultExtremes& PlotExtremes() { return AnalysisSession().plotExtremes; }
