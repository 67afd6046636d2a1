#include <string>

#include "model/model_files.h"
#include "platform/dos_files.h"
#include "platform/text_screen.h"
#include "shell/config.h"
#include "shell/config_screen.h"
#include "shell/file_management.h"
#include "shell/shell.h"
#include "shell/shell_screen.h"
#include "shell/shell_state.h"
#include "shell/shell_links.h"
#include "ui/console.h"
#include "ui/flags.h"
#include "ui/line_editor.h"
#include "ui/menu.h"
#include "ui/prompts.h"

namespace {

// Asks for the file name; false when the model menu should not follow.
bool CreateOrRetrieve() {
    ShellState& s = Shell();
    std::optional<std::string> name;
    // A directory alone ("sub/") names no model: its files would be the nameless
    // hidden ".Z3E" and ".Z3L", so the field opens again as for any refused name.
    do {
        std::string text = s.currentFileName;
        // A retrieved name may be longer than a typed one; its default stays whole.
        name = AskFileName(5, 23, 28, "Please input a filename > ", text,
                           {.dropExtension = true, .upper = true, .maxLength = MaxPathEditLength});
        if (!name) return false;
    } while (SplitFileName(*name).name.empty());
    s.currentFileName = *name;
    SetFileNames(s.currentFileName);
    CheckFilesExist();
    if (ErrorShown) return false;
    s.fileTitle.clear();
    if (CurrentFamily().modelExists) return true;
    ClearToEol(5, 23);
    char answer = 'Y';
    if (AskKey(5, 23, "File does not exist!  Create file (Y/N) > ", "YN", answer) != 'Y') return false;
    WriteAt(5, 23, "Please input the title of the file " + s.currentFileName);
    ClearToEol(Screen().cursorX, 23);
    std::string title = s.currentFileName;
    std::string result;
    EditLine(5, 24, 70, "> ", title, result, false);
    if (EscPressed) return false;
    s.fileTitle = result;
    return true;
}

// The directory set here is the user's choice: the configuration keeps it once
// it is saved on the configuration screen.
void SetDirectory() {
    ShellState& s = Shell();
    std::string text = s.fileDirectory;
    const std::optional<std::string> dir =
        AskDirectoryName(5, 23, 28, "Please input Drive:Directory > ", text, true);
    if (!dir) return;
    ChangeDir(*dir);
    if (!ShowStatus(IoStatus())) return;
    s.fileDirectory = CurrentDirOf(0);
    Config().fileDirectory = s.fileDirectory;
}

int FileMenuChoice() {
    ClearTextScreen();
    ShowBanner(1, "", true);
    SetTextColors(Green, Black);
    WriteCentered(3, FitFromLeft(Shell().fileDirectory, CentredRowWidth));
    SetTextColors(White, Black);
    MenuItems items;
    int n = AddShellItems(items, 30, 7,
                          {{" C reate/Retrieve File", 'C'},
                           {" S et Directory", 'S'},
                           {" F ile Management", 'F'},
                           {" P arameter", 'P'},
                           {" Q uit TAVRO", 'Q'}});
    SetTextColors(Green, Black);
    int letter = RunTextMenu({.echo = true}, 28, 17, "Please select a command > ", ' ',
                             items, n);
    SetTextColors(White, Black);
    return letter;
}

}  // namespace

FatalOutcome RunFileMenu() {
    for (;;) {
        switch (FileMenuChoice()) {
            case 'C':
                if (CreateOrRetrieve()) RunModelMenu();
                break;
            case 'S': SetDirectory(); break;
            case 'F':
                if (RunFileManagement()) RunModelMenu();
                break;
            case 'P':
                // Only a fatal outcome leaves the loop from here; an empty one brings the file
                // menu back.
                if (FatalOutcome fatal = EditConfig()) return fatal;
                break;
            case 'Q': return std::nullopt;
            default: break;
        }
    }
}
