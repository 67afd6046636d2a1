// TAVROCVT: brings version-1.5 model files to the current layout.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "apps/common/converter.h"
#include "apps/common/program_options.h"
#include "platform/backend.h"
#include "platform/text_screen.h"
#include "ui/console.h"

namespace {

const char* const HelpText =
    "Usage: tavrocvt NAME\n"
    "       tavrocvt --help | --version\n"
    "Converts version-1.5 model files (NAME.Z3E) in place to the current layout.\n"
    "NAME may hold the wildcards * and ? (quote them for the shell); the program\n"
    "asks before it converts. An argument after -- is a name even when it starts with --.\n"
    "\n"
    "Environment:\n"
    "  TAVRO_DISPLAY   terminal (default) or script\n"
    "  TAVRO_MEMORY    the memory budget in bytes\n"
    "\n"
    "Exit codes: 0 when every matching file was converted (or none matched, or the\n"
    "answer was No), 2 when a file could not be converted (each such file is named\n"
    "on standard error with the reason) or for an unknown option.\n";

// A terminal's alternate screen vanishes at exit; the usage lines and the totals
// must stay readable in the user's terminal, so they are repeated there as text.
void LeaveScreenInTerminal() {
    Backend& b = CurrentBackend();
    if (b.Kind() != BackendKind::Terminal || !isatty(STDOUT_FILENO)) return;
    b.Shutdown();
    int last = 0;
    for (int y = 1; y <= TextRows; ++y)
        if (!TrimRight(Screen().RowText(y)).empty()) last = y;
    for (int y = 1; y <= last; ++y)
        std::printf("%s\n", Cp437TextToUtf8(TrimRight(Screen().RowText(y))).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    ProgramOptions options = ParseProgramOptions("tavrocvt", ArgumentsOf(argc, argv));
    int answered = AnswerProgramOptions(options, "tavrocvt", HelpText);
    if (answered >= 0) return answered;
    CurrentBackend();  // chosen once at start, so its end-of-run screen dump happens
    ArgvOf left(argc > 0 ? argv[0] : "tavrocvt", options.args);
    int code = RunConverter(left.argc(), left.argv());
    LeaveScreenInTerminal();
    EndProgram(code);
}
