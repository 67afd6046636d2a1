// TAVRO: the interactive pre-processor, analysis and post-processor.
#include "apps/common/program_options.h"
#include "platform/backend.h"
#include "platform/close_request.h"
#include "shell/shell.h"

namespace {
// Handed to AnswerProgramOptions as the text for --help. The exit codes and variables it lists are
// what callers go by, so it has to change together with the behaviour.
const char* const HelpText =
    "Usage: tavro [M=N] [PATH/NAME.Z3E]\n"
    "       tavro --help | --version\n"
    "The interactive TAVRO program: model files, the model, load and plot utilities,\n"
    "the analysis, text review and the property and configuration editors.\n"
    "M=N switches the mouse off. PATH/NAME.Z3E starts in that file's directory with\n"
    "it as the current model (a directory alone: starts there). Models live in the\n"
    "directory tavro is started in, unless a directory was chosen and saved (Set\n"
    "Directory, then Parameter).\n"
    "When standard input is not a terminal its bytes are the keys; the end of input\n"
    "counts as Esc, and where Esc cannot leave a menu the program ends normally.\n"
    "\n"
    "Environment:\n"
    "  TAVRO_DISPLAY       window (default when a display is reachable), terminal or script\n"
    "  TAVRO_HOME          the program directory (property files, TAVRO.CFG);\n"
    "                      default $XDG_CONFIG_HOME/tavro, i.e. ~/.config/tavro\n"
    "  TAVRO_DATA_DIRS     directories searched for read-only data (the font)\n"
    "  TAVRO_MEMORY        the memory budget in bytes\n"
    "  TAVRO_WINDOW_SCALE  integer scale 1 to 8 of the window\n"
    "  TAVRO_LPT1, TAVRO_LPT2, TAVRO_COM1, TAVRO_COM2\n"
    "                      printer destinations: a file or device path, or |command\n"
    "\n"
    "Exit codes: 0 normal end (also when piped keys ran out), 1 fatal error,\n"
    "2 an unknown option.\n";
}  // namespace

int main(int argc, char** argv) {
    ProgramOptions options = ParseProgramOptions("tavro", ArgumentsOf(argc, argv));
    int answered = AnswerProgramOptions(options, "tavro", HelpText);
    // Zero or more is an exit code for an option already dealt with; -1 means run. Returning here,
    // ahead of the backend choice, lets --help and --version answer without the interactive
    // program being started.
    if (answered >= 0) return answered;
    SetDefaultBackend(BackendKind::Window);
    AcceptCloseRequests();  // Ctrl-C and the window's close ask the save questions first
    // argv[0] is used only when argc says it exists. The object has to outlive the RunTavro call,
    // since argv() hands out pointers held by it; its arguments are those left after option
    // parsing, with "--" removed.
    ArgvOf left(argc > 0 ? argv[0] : "tavro", options.args);
    return RunTavro(left.argc(), left.argv());
}
