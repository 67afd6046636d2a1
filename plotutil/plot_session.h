#pragma once
// The plot session: what the plot utility keeps, in one owned object. The
// factor of the displaced-shape layer and the answers the information prompts
// offer. PlotSession() reaches it; the names the plot code uses
// (DisplacedFactor(), ResetDisplacedFactor(), ResetResultInfoAnswers()) are its
// parts. ResetPlotSession() puts it back to its start.
#include <string>

struct PlotSessionState {
    double displacedFactor = 100;  // 100 whenever a model is opened
    std::string nodeAnswer = "0", stressAnswer = "0", loadAnswer = "0";
};

PlotSessionState& PlotSession();
void ResetPlotSession();
