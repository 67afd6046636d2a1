#pragma once
// " R un Analysis" of the model menu: the analysis run as the batch program runs
// it, then the release of what it took.
void RunAnalysisFromShell();
