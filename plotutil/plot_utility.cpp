#include "plotutil/plot_utility.h"

#include <string>
#include <vector>

#include "analysis/plot_file.h"
#include "graphics/load_menu.h"
#include "graphics/load_symbols.h"
#include "graphics/model_draw.h"
#include "graphics/screen.h"
#include "graphics/view.h"
#include "graphics/view_start.h"
#include "model/load_file.h"
#include "model/model_file.h"
#include "model/model_files.h"
#include "model/records.h"
#include "platform/backend.h"
#include "plotutil/result_diagram.h"
#include "plotutil/result_info.h"
#include "plotutil/result_menus.h"
#include "ui/console.h"
#include "ui/flags.h"
#include "ui/menu.h"

namespace {

void Progress(int row, const std::string& text) {
    WriteAt(5, row, text);
    CurrentBackend().Present();
}


bool ReadFiles(bool load, bool results) {
    Progress(21, "Reading Beam Model File . . .");
    if (!ShowStatus(ReadModelFile(false, load, results))) return false;
    if (load) {
        Progress(22, "Reading Beam Load File . . .");
        if (!ShowStatus(ReadLoadFile(false))) return false;
    }
    if (!results) return true;
    Progress(23, "Reading Beam Plot File . . .");
    // A results file of another model (or of an older state of this one) would
    // put its numbers on the wrong nodes and elements: it is refused as unreadable.
    return ShowStatus(ReadFittingPlotFile());
}

// The sub-menus of the MAIN menu by their keys; "View" and "Quit" end the loop
// in their own ways.
struct MainAction {
    int key;
    void (*run)();
};
constexpr MainAction MainActions[] = {
    {'M', ModelMenu}, {'L', LoadMenu}, {'P', StressMenu}, {'K', LoadResultMenu}};

// The MAIN menu until Quit; false when a failed hard copy ends the utility at once.
bool MainMenu(bool load, bool results) {
    for (;;) {
        const int key = RunCommandColumn("MAIN", 65,
                                         {{"View"}, {"Model"}, {"Load", load}, {"PPostStress", results},
                                          {"KPostLoad", results}, {"Quit"}});
        if (key == 'Q') return true;
        if (key == 'V') {
            if (ViewMenu() == ViewOutcome::Failed) return false;
        }
        for (const MainAction& a : MainActions)
            if (a.key == key) a.run();
    }
}

}  // namespace

void PlotUtility() {
    ClearTextScreen();
    ClearErrorShown();
    const bool load = CurrentFamily().loadExists;
    bool results = CurrentFamily().plotExists;
    // Extremes of an earlier model must not make commands available.
    PlotExtremes() = ResultExtremes{};
    if (results && ResultsStale(CurrentFamily())) {
        // Said once; the model and loads are still shown, the results are not.
        ShowStatus(Status::Message(StaleResultsText));
        ClearErrorShown();
        ClearTextScreen();
        results = false;
    }
    if (!ReadFiles(load, results)) return;
    const std::string banner = std::string(BannerTitle) + "  -  PLOT UTILITY";
    if (!EnterGraphicsScreen(banner, Model().title, "", "")) return;
    InstallLoadSymbolLayers();
    RegisterResultPainters();
    ResetResultInfoAnswers();
    StartView();
    MainMenu(load, results);
    LeaveGraphicsScreen();
}
