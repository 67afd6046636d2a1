/*
 * Runs the menu for the current model until Q. Each pass checks the family's files again, drops
 * results of an unfinished analysis, and offers the commands those files allow; the chosen command
 * then starts with the current file published. The file flags in CurrentFamily() link the steps,
 * so the check must come before anything that reads them.
 */
#include <string>

#include "model/model_files.h"
#include "platform/dos_files.h"
#include "shell/property_utility.h"
#include "shell/shell.h"
#include "shell/shell_screen.h"
#include "shell/text_review.h"
#include "shell/shell_state.h"
#include "shell/shell_links.h"
#include "ui/console.h"
#include "ui/flags.h"
#include "ui/menu.h"

namespace {

// An empty results file marks an analysis that did not finish: it goes, and the
// report with it. A size that cannot be read leaves both alone.
void RemoveUnfinishedResults() {
    ModelFamily& s = CurrentFamily();
    if (!s.plotExists || FileSizeAt(s.plotPath) != 0) return;
    EraseFile(s.plotPath);
    // The result is discarded: a failed erase shows no error here, and the flag turns false either
    // way for this pass.
    IOResult();
    s.plotExists = false;
    if (s.outputExists) {
        EraseFile(s.outputPath);
        IOResult();
        s.outputExists = false;
    }
}

struct ModelMenuRow {
    const char* text;
    char letter;
};
constexpr ModelMenuRow Rows[7] = {
    {" G eo/Mat Property", 'G'}, {" M odel Utility", 'M'}, {" L oad Utility", 'L'},
    {" R un Analysis", 'R'},     {" P lot Utility", 'P'},  {" T ext Review", 'T'},
    {" Q uit", 'Q'},
};

// Text Review and the plot and load utilities need a model file, the analysis needs its load file
// too. Property, Model Utility and Quit stay open without any file.
bool Available(char letter) {
    const ModelFamily& s = CurrentFamily();
    switch (letter) {
        case 'L':
        case 'P':
        case 'T': return s.modelExists;
        case 'R': return s.modelExists && s.loadExists;
        default: return true;
    }
}

// One pass of the menu screen; 0 when the file check failed.
int ModelMenuChoice() {
    ShellState& s = Shell();
    ClearTextScreen();
    ShowBanner(1, "", true);
    SetTextColors(Green, Black);
    WriteCentered(3, FitFromLeft(s.fileDirectory + s.currentFileName, CentredRowWidth));
    SetTextColors(White, Black);
    CheckFilesExist();
    if (ErrorShown) return 0;
    // Must follow CheckFilesExist, which the flags come from, and precede the loop that asks
    // Available.
    RemoveUnfinishedResults();
    std::vector<ShellEntry> entries;
    for (const ModelMenuRow& r : Rows) entries.push_back({r.text, r.letter, Available(r.letter)});
    MenuItems items;
    int n = AddShellItems(items, 30, 6, entries);
    SetTextColors(Green, Black);
    int letter = RunTextMenu({.echo = true}, 28, 20, "Please select a command > ", ' ',
                             items, n);
    SetTextColors(White, Black);
    return letter;
}

void RunChoice(int letter) {
    // 0 means the file check failed: nothing starts and the caller's loop draws the menu again.
    if (letter == 0 || !Available(char(letter))) return;
    PublishCurrentFile(Shell().fileTitle);
    switch (letter) {
        case 'M': StartModelUtility(); break;
        case 'L': StartLoadUtility(); break;
        case 'R': StartAnalysisRun(); break;
        case 'P': StartPlotUtility(); break;
        case 'G': PropertyFileUtility(); break;
        case 'T': TextReviewMenu(); break;
        default: break;
    }
}

}  // namespace

void RunModelMenu() {
    // Runs once per entry into the menu, not per pass, so it does not come between two commands on
    // the same model.
    ResetPerFileSettings();
    for (;;) {
        int letter = ModelMenuChoice();
        if (letter == 'Q') return;
        RunChoice(letter);
    }
}
