// One run of the model utility: read, show, MAIN menu, save question.
#include "modelutil/model_utility.h"

#include <string>
#include <vector>

#include "graphics/model_draw.h"
#include "graphics/screen.h"
#include "graphics/view.h"
#include "graphics/view_start.h"
#include "model/family_rewrite.h"
#include "model/load_file.h"
#include "model/model_file.h"
#include "model/model_files.h"
#include "model/records.h"
#include "modelutil/node_commands.h"
#include "modelutil/renumber.h"
#include "platform/backend.h"
#include "ui/console.h"
#include "ui/flags.h"
#include "ui/menu.h"
#include "ui/prompts.h"

namespace {

bool ReadFiles(bool loadPresent) {
    WriteAt(5, 21, "Reading Beam Model File . . .");
    CurrentBackend().Present();
    if (!ShowStatus(ReadModelFile(false, loadPresent, false))) return false;
    if (!loadPresent) return true;
    WriteAt(5, 22, "Reading Beam Load File . . .");
    CurrentBackend().Present();
    return ShowStatus(ReadLoadFile(false));
}

// The MAIN menu until Quit; false when the utility must end at once.
bool MainMenu() {
    for (;;) {
        const bool nodes = Model().nodeCount > 0, elements = Model().elementCount > 0;
        const std::vector<CommandEntry> entries = {{"View"},
                                                   {"Model"},
                                                   {"Node"},
                                                   {"Element", nodes},
                                                   {"Renumber", nodes && elements},
                                                   {"Quit"}};
        switch (RunCommandColumn("MAIN", 65, entries)) {
            case 'V':
                if (ViewMenu() == ViewOutcome::Failed) return false;
                break;
            case 'M': ModelMenu(); break;
            case 'N': NodeMenu(); break;
            case 'E': ElementMenu(); break;
            case 'R': RenumberNodes(); break;
            case 'Q': return true;
            default: break;
        }
    }
}

}  // namespace

void RunModelUtility() {
    ClearTextScreen();
    ClearErrorShown();
    const bool loadPresent = CurrentFamily().loadExists;
    if (!ReadFiles(loadPresent)) return;
    const std::string banner = std::string(BannerTitle) + "  -  MODEL UTILITY";
    if (!EnterGraphicsScreen(banner, Model().title, "", "")) return;
    StartView();
    // A failed hard copy ends the menu at once; the edits are still offered for saving.
    MainMenu();
    LeaveGraphicsScreen();
    AskToSave("Save Beam Model File (Y/N) > ", [loadPresent] {
        // The load file names nodes by number: a renumbered model must never stand
        // beside its old load file, so the two replace their old files together.
        FamilyRewrite files;
        ShowProgressLine(22, "Writing Beam Model File . . .");
        if (!ShowStatus(files.WriteModel())) return false;
        if (loadPresent) {
            ShowProgressLine(23, "Writing Beam Load File . . .");
            if (!ShowStatus(files.WriteLoad())) return false;
        }
        return ShowStatus(files.Commit());
    });
}
