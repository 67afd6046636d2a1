// The load utility: the model and its load case read, the MAIN and INPUT LOAD
// menus, the save question for the load file.
#include "loadutil/load_utility.h"

#include <vector>

#include "graphics/edit_prompts.h"
#include "graphics/graphics_session.h"
#include "graphics/load_menu.h"
#include "graphics/load_symbols.h"
#include "graphics/model_draw.h"
#include "graphics/utility_frame.h"
#include "loadutil/load_commands.h"
#include "model/load_file.h"
#include "platform/keys.h"
#include "ui/console.h"
#include "ui/menu.h"

namespace {

// Left column, then right column; rows 10 to 70.
const std::vector<MenuRow> LeftColumn = {
    {"Constraint", InputConstraints}, {"Load", InputLoads},             {"Moment", InputMoments},
    {"TempDelta", InputTemperature},  {"GUnifLoad", InputUniformLoads}, {"FactorD", SetLoadDisplaySize},
    {"QGoUp", nullptr}};
const std::vector<MenuRow> RightColumn = {
    {"Spring", InputSprings},         {"VectorLoad", InputVectorLoads}, {"Displaced", InputDisplacedNodes},
    {"PTrapezoid", InputTrapezoidal}, {"Acceler.", InputAcceleration},  {"KLoadFactor", ApplyLoadFactors}};

void AfterReading() {
    // The status lines count what the nodes and elements hold, even when a
    // hand-made file's counters say otherwise.
    CountLoadCase();
    InstallLoadSymbolLayers();
}

bool SaveLoadFile(const UtilityFiles&) {
    ShowProgressLine(22, "Writing Beam Load File . . .");
    return ShowStatus(WriteLoadFile());
}

const UtilitySpec LoadUtility = {
    .name = "LOAD UTILITY",
    .load = Wanted::Always,
    .afterReading = AfterReading,
    .main = {{"Model", ModelMenu}, {"Load", LoadMenu}, {"InputLoad", InputLoadMenu}},
    .saveQuestion = "Save Beam Load File (Y/N) > ",
    .save = SaveLoadFile,
};

}  // namespace

void InputLoadMenu() {
    std::vector<CommandEntry> left = MenuEntries(LeftColumn), right = MenuEntries(RightColumn);
    right.push_back({"", true, Key::AltI});
    for (;;) {
        const int key = RunCommandMenu("INPUT LOAD", left, right);
        if (key == 'Q') return;
        if (key == Key::AltI) {
            Settings().autoId = !Settings().autoId;
            continue;
        }
        const MenuRow* row = RowOfKey(LeftColumn, key);
        if (!row) row = RowOfKey(RightColumn, key);
        if (!row || !row->run) continue;
        const LayerNote note({Layer::NodeNumbers, Layer::ElementNumbers});
        row->run();
    }
}

void RunLoadUtility() { RunUtility(LoadUtility); }
