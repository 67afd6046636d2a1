// The plot utility: the model, its load case and its results read, the MAIN
// menu; no file is written.
#include "plotutil/plot_utility.h"

#include "analysis/plot_file.h"
#include "graphics/load_menu.h"
#include "graphics/load_symbols.h"
#include "graphics/model_draw.h"
#include "graphics/utility_frame.h"
#include "model/model_files.h"
#include "plotutil/result_diagram.h"
#include "plotutil/result_info.h"
#include "plotutil/result_menus.h"
#include "ui/console.h"
#include "ui/flags.h"

namespace {

void BeforeReading(UtilityFiles& files) {
    // Extremes of an earlier model must not make commands available.
    ResetAnalysisSession();
    if (files.results && ResultsStale(CurrentFamily())) {
        // Said once; the model and loads are still shown, the results are not.
        ShowStatus(Status::Message(StaleResultsText));
        ClearErrorShown();
        ClearTextScreen();
        files.results = false;
    }
}

void OnScreen() {
    InstallLoadSymbolLayers();
    RegisterResultPainters();
    ResetResultInfoAnswers();
}

bool LoadRead(const UtilityFiles& files) { return files.load; }
bool ResultsRead(const UtilityFiles& files) { return files.results; }

const UtilitySpec PlotUtilitySpec = {
    .name = "PLOT UTILITY",
    .load = Wanted::IfPresent,
    .results = Wanted::IfPresent,
    // A results file of another model (or of an older state of this one) would
    // put its numbers on the wrong nodes and elements: it is refused as unreadable.
    .readResults = ReadFittingPlotFile,
    .beforeReading = BeforeReading,
    .onScreen = OnScreen,
    .main = {{"Model", ModelMenu},
             {"Load", LoadMenu, LoadRead},
             {"PPostStress", [] { ResultMenu(ResultKind::Stress); }, ResultsRead},
             {"KPostLoad", [] { ResultMenu(ResultKind::Load); }, ResultsRead}},
};

}  // namespace

void PlotUtility() { RunUtility(PlotUtilitySpec); }
