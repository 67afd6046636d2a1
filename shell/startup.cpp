#include <filesystem>
#include <string>
#include <system_error>

#include "graphics/startup.h"
#include "hardcopy/hard_copy.h"
#include "model/model_files.h"
#include "platform/dos_files.h"
#include "platform/dos_paths.h"
#include "platform/dos_system.h"
#include "platform/text_screen.h"
#include "shell/config.h"
#include "shell/shell.h"
#include "shell/shell_state.h"
#include "shell/shell_links.h"
#include "ui/console.h"
#include "ui/flags.h"
#include "ui/menu.h"
#include "ui/prompts.h"

namespace {

const char* const NoticeLines[3] = {
    "The makers accept no liability for the applicability, validity or accuracy",
    "of results obtained with this program. Units must be kept consistent, and",
    "every result must be confirmed by the user before it is relied upon.",
};

bool MouseWanted(int argc, char** argv) {
    // The mouse stays wanted unless the very first argument is M=N; later arguments are not looked
    // at.
    return !(argc > 1 && UpperText(argv[1]) == "M=N");
}

// The model named on the command line ("tavro PATH/NAME.Z3E", as a desktop opens
// a file), after the optional M=N; empty when there is none.
std::string GivenModel(int argc, char** argv) {
    int at = MouseWanted(argc, argv) ? 1 : 2;
    // The argument is the disk's UTF-8; the program spells names in CP437.
    return argc > at && argv[at] ? NameFromDisk(argv[at]) : "";
}

FatalOutcome EstablishDirectories() {
    ShellState& s = Shell();
    s.startupDirectory = DosCurrentDir();
    if (!IoStatus().Ok() || s.startupDirectory.empty())
        return FatalFailure{Status(), "Cannot initialize start-up directory!"};
    s.programDirectory = ProgramDir();
    EnsureProgramDir();
    s.currentFileName.clear();
    return std::nullopt;
}

// The configured file directory, or the start-up directory when none was chosen.
// A long directory whose side file did not belong to the record is not found.
Status ChangeToFileDirectory(const ConfigRecord& c) {
    if (IsLongDirectoryMarker(c.fileDirectory)) return Status::Io(3);
    ChangeDir(c.fileDirectory.empty() ? Shell().startupDirectory : c.fileDirectory);
    return IoStatus();
}

// The given model's directory becomes the file directory of this run (the saved
// configuration stays as it is) and its name the current file; a directory given
// alone is only the file directory. True when the model file exists, so the model
// menu follows at once.
bool TakeGivenModel(const std::string& given) {
    ShellState& s = Shell();
    const std::string path = ExpandPath(given[0] == '/' ? given : s.startupDirectory + given);
    std::error_code error;
    const bool directory = std::filesystem::is_directory(ResolveCase(path), error);
    const PathParts p = directory ? PathParts{path.back() == '/' ? path : path + "/", "", ""} : SplitPath(path);
    ChangeDir(p.dir);
    if (!ShowStatus(IoStatus())) {
        ChangeDir(s.fileDirectory);
        IOResult();
        return false;
    }
    s.fileDirectory = CurrentDirOf(0);
    if (p.name.empty()) return false;
    s.currentFileName = UpperText(p.name);
    s.fileTitle.clear();
    SetFileNames(s.currentFileName);
    CheckFilesExist();
    return !ErrorShown && CurrentFamily().modelExists;
}

}  // namespace

// Applies a freshly read configuration: driver, file directory, property files.
FatalOutcome ApplyConfig() {
    ShellState& s = Shell();
    ConfigRecord& c = Config();
    SelectDriver(c.card);
    if (!ShowStatus(ChangeToFileDirectory(c))) {
        c.fileDirectory.clear();
        ChangeDir(s.startupDirectory);
        IOResult();
    }
    s.fileDirectory = CurrentDirOf(0);
    if (!IoStatus().Ok() || s.fileDirectory.empty())
        return FatalFailure{Status(), "Cannot set file directory!"};
    return EnsurePropertyFiles(s.programDirectory + c.materialName + ".PRO",
                               s.programDirectory + c.geometryName + ".PRO");
}

bool ShowDisclaimer() {
    ClearTextScreen();
    ShowBanner(5, "", true);
    SetTextColors(Magenta, Black);
    WriteCentered(9, "TAVRO 3D Frame and Truss Analysis");
    WriteCentered(10, " Finite Element Analysis");
    SetTextColors(Green, Black);
    for (int i = 0; i < 3; ++i) WriteCentered(13 + i, NoticeLines[i]);
    SetTextColors(White, Black);
    WriteHotText(37, 19, White, Black, 1, "Agree");
    WriteHotText(37, 20, White, Black, 1, "Disagree");
    char current = 0;
    return AskLetter(37, 21, "", "AD", current, {.escAllowed = false}) == 'A';
}

// The fatal failures of the start-up steps end the program here, and only here.
int RunTavro(int argc, char** argv) {
    if (FatalOutcome fatal = EstablishDirectories()) EndFatally(*fatal);
    UseMouse(MouseWanted(argc, argv));
    if (!ShowDisclaimer()) HaltProgram(0);
    if (FatalOutcome fatal = EnsureConfig()) EndFatally(*fatal);
    if (FatalOutcome fatal = ApplyConfig()) EndFatally(*fatal);
    InstallHardCopy([] {
        const ShellState& s = Shell();
        return HardCopyPlaces{s.programDirectory, s.fileDirectory, s.currentFileName};
    });
    if (const std::string given = GivenModel(argc, argv); !given.empty() && TakeGivenModel(given)) RunModelMenu();
    if (FatalOutcome fatal = RunFileMenu()) EndFatally(*fatal);
    ChangeDir(Shell().startupDirectory);
    IOResult();
    HaltProgram(0);
}
