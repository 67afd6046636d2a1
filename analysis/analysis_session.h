#pragma once
// The analysis session: what the analysis layer keeps between calls, in one
// owned object. The extremes of the results last read from a plot file, which
// the plot utility offers and shows. AnalysisSession() reaches it;
// PlotExtremes() is its part. ResetAnalysisSession() puts it back to its start.
#include <array>

// The signed value of largest magnitude and its node or element (0 when none).
struct Extreme {
    double value = 0;
    int number = 0;
};
struct ResultExtremes {
    std::array<Extreme, 7> node;    // [1..6] by direction
    std::array<Extreme, 6> load;    // axial, shear-Y, shear-Z, torsion, moment-Y, moment-Z
    std::array<Extreme, 6> stress;
};

struct AnalysisSessionState {
    ResultExtremes plotExtremes;  // set by ReadPlotFile
};

AnalysisSessionState& AnalysisSession();
void ResetAnalysisSession();

// The extremes of the results last read, for the plot utility.
ResultExtremes& PlotExtremes();
