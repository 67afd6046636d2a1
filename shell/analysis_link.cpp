#include "shell/analysis_link.h"

#include "ui/console.h"

void RunAnalysisFromShell() { ShowNotice("This facility is not available yet", false); }
