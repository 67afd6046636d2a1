/*
 * Passes the outcome of a console-driven analysis straight to its table release.
 */
#include "shell/analysis_link.h"

#include "analysis/analysis_run.h"

void RunAnalysisFromShell() {
    AnalysisOutcome outcome = RunAnalysis(CurrentAnalysisFiles(), ConsoleAnalysisScreen());
    ReleaseAnalysisTables(outcome);
}
