// One run of the load utility: read, show, MAIN and INPUT LOAD menus, save question.
#include "loadutil/load_utility.h"

#include <string>
#include <vector>

#include "graphics/edit_prompts.h"
#include "graphics/load_menu.h"
#include "graphics/load_symbols.h"
#include "graphics/model_draw.h"
#include "graphics/screen.h"
#include "graphics/graphics_session.h"
#include "graphics/view_start.h"
#include "graphics/view.h"
#include "loadutil/load_commands.h"
#include "model/load_file.h"
#include "model/model_file.h"
#include "model/records.h"
#include "platform/keys.h"
#include "ui/console.h"
#include "ui/flags.h"
#include "ui/menu.h"
#include "ui/prompts.h"

namespace {

bool ReadFiles() {
    ShowProgressLine(21, "Reading Beam Model File . . .");
    if (!ShowStatus(ReadModelFile(false, true, false))) return false;
    ShowProgressLine(22, "Reading Beam Load File . . .");
    if (!ShowStatus(ReadLoadFile(false))) return false;
    // The status lines count what the nodes and elements hold, even when a
    // hand-made file's counters say otherwise.
    CountLoadCase();
    return true;
}

struct InputCommand {
    const char* label;
    void (*run)();
};

// Left column, then right column; rows 10 to 70.
const InputCommand LeftColumn[] = {
    {"Constraint", InputConstraints}, {"Load", InputLoads},           {"Moment", InputMoments},
    {"TempDelta", InputTemperature},  {"GUnifLoad", InputUniformLoads}, {"FactorD", SetLoadDisplaySize},
    {"QGoUp", nullptr}};
const InputCommand RightColumn[] = {
    {"Spring", InputSprings},         {"VectorLoad", InputVectorLoads}, {"Displaced", InputDisplacedNodes},
    {"PTrapezoid", InputTrapezoidal}, {"Acceler.", InputAcceleration},  {"KLoadFactor", ApplyLoadFactors}};

void (*CommandOf(int key))() {
    for (const InputCommand& c : LeftColumn)
        if (c.label[0] == key) return c.run;
    for (const InputCommand& c : RightColumn)
        if (c.label[0] == key) return c.run;
    return nullptr;
}

// The MAIN menu until Quit; false when the utility must end at once.
bool MainMenu() {
    static const InputCommand Commands[] = {
        {"Model", ModelMenu}, {"Load", LoadMenu}, {"InputLoad", InputLoadMenu}};
    std::vector<CommandEntry> entries = {{"View"}};
    for (const InputCommand& c : Commands) entries.push_back({c.label});
    entries.push_back({"Quit"});
    for (;;) {
        const int key = RunCommandColumn("MAIN", 65, entries);
        if (key == 'Q') return true;
        // A failed VIEW command (a hard copy) ends the utility at once.
        if (key == 'V' && ViewMenu() == ViewOutcome::Failed) return false;
        for (const InputCommand& c : Commands)
            if (c.label[0] == key) c.run();
    }
}

}  // namespace

void InputLoadMenu() {
    std::vector<CommandEntry> left, right;
    for (const InputCommand& c : LeftColumn) left.push_back({c.label});
    for (const InputCommand& c : RightColumn) right.push_back({c.label});
    right.push_back({"", true, Key::AltI});
    for (;;) {
        const int key = RunCommandMenu("INPUT LOAD", left, right);
        if (key == 'Q') return;
        if (key == Key::AltI) {
            Settings().autoId = !Settings().autoId;
            continue;
        }
        void (*run)() = CommandOf(key);
        if (!run) continue;
        const bool nodeNumbers = Layers()[Layer::NodeNumbers];
        const bool elementNumbers = Layers()[Layer::ElementNumbers];
        run();
        SetLayers({{Layer::NodeNumbers, nodeNumbers}, {Layer::ElementNumbers, elementNumbers}});
        MendPicture();
    }
}

void RunLoadUtility() {
    ClearTextScreen();
    ClearErrorShown();
    if (!ReadFiles()) return;
    InstallLoadSymbolLayers();
    const std::string banner = std::string(BannerTitle) + "  -  LOAD UTILITY";
    if (!EnterGraphicsScreen(banner, Model().title, "", "")) return;
    StartView();
    // A failed hard copy ends the menu at once; the edits are still offered for saving.
    MainMenu();
    LeaveGraphicsScreen();
    AskToSave("Save Beam Load File (Y/N) > ", [] {
        ShowProgressLine(22, "Writing Beam Load File . . .");
        return ShowStatus(WriteLoadFile());
    });
}
