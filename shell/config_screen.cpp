#include "shell/config_screen.h"

#include <functional>

#include "graphics/startup.h"
#include "graphics/view_prompt.h"
#include "hardcopy/printer_tables.h"
#include "platform/close_request.h"
#include "platform/dos_files.h"
#include "platform/dos_paths.h"
#include "shell/config.h"
#include "shell/shell.h"
#include "shell/shell_screen.h"
#include "shell/shell_state.h"
#include "ui/console.h"
#include "ui/flags.h"
#include "ui/prompts.h"

namespace {

constexpr int PromptColumn = 17, FieldWidth = 28, ValueColumn = 19, ListColumn = 49;
constexpr size_t DirectoryWidth = 60;  // from column 19 to the last column written

// The directory the record stands for: the chosen one, or the start-up directory.
std::string ConfiguredDirectory(const ConfigRecord& c) {
    return c.fileDirectory.empty() || IsLongDirectoryMarker(c.fileDirectory) ? Shell().startupDirectory
                                                                             : c.fileDirectory;
}

std::string YesNo(bool b) { return std::string(1, YesNoLetter(b)); }

// Shows a numbered list beside the values, asks for the code on `row` and writes
// its name over the field; false after Esc.
bool AskCode(int row, int count, const std::function<std::string(int)>& name, int first,
             const std::string& defaultText, int32_t& code) {
    for (int i = 0; i < count; ++i)
        WriteAt(ListColumn, 5 + i, WholeToTextWidth(first + i, 2) + ". " + name(first + i));
    std::string text = defaultText;
    if (!Answered(AskWhole(PromptColumn, row, FieldWidth, "> ", text, first, first + count - 1), code))
        return false;
    std::string shown = name(code);
    WriteAt(ValueColumn, row, shown + Blanks(FieldWidth - int(shown.size())));
    for (int r = 5; r <= 20; ++r) ClearToEol(ListColumn, r);
    return true;
}

bool AskCodes(ConfigRecord& c) {
    // Kept because AskCode overwrites c.printer, and the choice of the offered mode needs the
    // earlier value.
    const int oldPrinter = c.printer;
    if (!AskCode(5, CardSettings, CardName, 0, WholeToText(c.card), c.card)) return false;
    if (!AskCode(7, PrinterCount, [](int p) { return PrinterName(p).name; }, 1,
                 WholeToText(c.printer), c.printer))
        return false;
    // Another printer has other modes: its first mode is offered.
    std::string mode = c.printer == oldPrinter ? WholeToText(c.printerMode) : "1";
    // The printer must be settled before the mode: both the number of modes and their names depend
    // on it.
    const int printer = c.printer;
    if (!AskCode(8, PrinterName(printer).modeCount, [printer](int m) { return ModeName(printer, m); },
                 1, mode, c.printerMode))
        return false;
    if (!AskCode(9, PortCount, PortName, 1, WholeToText(c.port), c.port)) return false;
    return AskCode(10, OrientationCount, OrientationName, 1, WholeToText(c.orientation),
                   c.orientation);
}

// The directory is tried by changing to it; the directory the program was in is
// current again afterwards, whatever happened. A record without a chosen
// directory keeps none while the start-up directory it stands for is accepted
// unchanged.
bool AskFileDirectory(ConfigRecord& c) {
    const std::string remembered = DosCurrentDir();
    const std::string shown = ConfiguredDirectory(c);
    std::string text = shown;
    bool ok = true;
    do {
        const std::optional<std::string> dir =
            AskDirectoryName(PromptColumn, 12, FieldWidth, "> ", text, true);
        if (!dir) {
            ok = false;
            break;
        }
        if (c.fileDirectory.empty() && *dir == shown) break;
        ChangeDir(*dir);
        if (ShowStatus(IoStatus())) c.fileDirectory = CurrentDirOf(0);
        ClearLine(25);
    } while (ErrorShown);
    ChangeDir(remembered);
    IOResult();
    return ok;
}

// A property file name: it must exist in the program directory or be confirmed for
// initialization; `other` is a name it may not equal. False after Esc.
bool AskPropertyName(int row, const std::string& question, const std::string& other,
                     std::string& name) {
    std::string text = name;
    for (;;) {
        const std::optional<std::string> typed =
            AskBareFileName(PromptColumn, row, FieldWidth, "> ", text, {.dropExtension = true, .upper = true});
        if (!typed) return false;
        // A directory alone ("SUB/") names no file: both tables would share ".PRO".
        if (typed->empty()) {
            text = name;
            continue;
        }
        if (!other.empty() && UpperText(*typed) == UpperText(other)) continue;
        bool ok = FileExistsAt(Shell().programDirectory + *typed + ".PRO");
        if (!ok) {
            char answer = 'Y';
            ok = AskKey(1, 25, question, "YN", answer) == 'Y';
            ClearLine(25);
        }
        if (ok) {
            name = *typed;
            return true;
        }
    }
}

bool AskViews(ConfigRecord& c) {
    Vec3* triples[3] = {&c.viewMin, &c.viewMax, &c.viewAngles};
    for (int i = 0; i < 3; ++i) {
        Vec3& v = *triples[i];
        const std::optional<Vec3> t =
            AskCurrentTriple(TextRenderer(), PromptColumn, 16 + i, FieldWidth, "> ", v);
        if (!t) return false;
        v = *t;
    }
    return true;
}

bool AskSwitches(ConfigRecord& c) {
    bool* switches[4] = {&c.autoFit, &c.autoId, &c.autoInfo, &c.loadId};
    for (int i = 0; i < 4; ++i) {
        char letter = YesNoLetter(*switches[i]);
        if (!AskKey(PromptColumn, 20 + i, "> ", "YN", letter)) return false;
        *switches[i] = letter == 'Y';
    }
    return true;
}

// The whole edit on a copy of the record; false after Esc at any value.
bool EditValues(ConfigRecord& c) {
    // The chain stops at the first false. Material has to come before geometry, because the
    // geometry prompt is checked against the material name just entered.
    return AskCodes(c) && AskFileDirectory(c) &&
           AskPropertyName(13, "Can not find material file, initialize it (Y/N) > ", "",
                           c.materialName) &&
           AskPropertyName(14, "Can not find geometry file, initialize it (Y/N) > ",
                           c.materialName, c.geometryName) &&
           AskViews(c) && AskSwitches(c);
}

}  // namespace

void ShowConfigValues(const ConfigRecord& c) {
    struct Row {
        int row;
        const char* label;
        std::string value;
    };
    const Row rows[] = {
        {5, "GRAPHIC CARD   = ", CardName(c.card)},
        {7, "PRINTER        = ", PrinterName(c.printer).name},
        {8, "  MODE         = ", ModeName(c.printer, c.printerMode)},
        {9, "  PORT         = ", PortName(c.port)},
        {10, "  ORIENTATION  = ", OrientationName(c.orientation)},
        {12, "FILE DIRECTORY = ", FitFromLeft(ConfiguredDirectory(c), DirectoryWidth)},
        {13, "MATERIAL FILE  = ", c.materialName},
        {14, "GEOMETRY FILE  = ", c.geometryName},
        {16, "VIEW MINIMUM   = ", TripleText(c.viewMin, 3)},
        {17, "VIEW MAXIMUM   = ", TripleText(c.viewMax, 3)},
        {18, "VIEW ANGLES    = ", TripleText(c.viewAngles, 3)},
        {20, "AUTO FIT       = ", YesNo(c.autoFit)},
        {21, "AUTO I.D.      = ", YesNo(c.autoId)},
        {22, "AUTO INFO.     = ", YesNo(c.autoInfo)},
        {23, "LOAD I.D.      = ", YesNo(c.loadId)},
    };
    SetTextColors(White, Black);
    for (const Row& r : rows) WriteAt(2, r.row, r.label + r.value);
}

FatalOutcome EditConfig() {
    BeginShellScreen();
    WriteGreenCentered(3, "SET DEFAULT PARAMETER");
    ConfigRecord edit = Config();
    ShowConfigValues(edit);
    char answer = 'Y';
    if (AskKey(5, 25, "Edit TAVRO.CFG (Y/N) > ", "YN", answer) != 'Y') return std::nullopt;
    ClearLine(25);
    const bool edited = EditValues(edit);
    // A window closed in the form still offers what was entered before.
    if (!edited && !(Closing() && EncodeConfig(edit) != EncodeConfig(Config()))) return std::nullopt;
    answer = 'Y';
    std::optional<char> save;
    {
        const CloseHold hold;
        save = AskKey(5, 25, "Save TAVRO.CFG (Y/N) > ", "YN", answer);
    }
    if (save != 'Y') return std::nullopt;
    Config() = edit;
    if (FatalOutcome fatal = WriteConfig()) return fatal;
    if (FatalOutcome fatal = ReadConfig()) return fatal;
    return ApplyConfig();
}
