// TAVRODOC: shows and prints the built-in user document.
#include <cstddef>

#include "apps/common/docviewer.h"
#include "apps/common/program_options.h"
#include "platform/backend.h"
#include "platform/keys.h"
#include "platform/printer_port.h"
#include "ui/console.h"

extern const char* const EmbeddedText_userdoc[];
extern const std::size_t EmbeddedTextLines_userdoc;

namespace {
const char* const HelpText =
    "Usage: tavrodoc\n"
    "       tavrodoc --help | --version\n"
    "Shows the TAVRO user document page by page; F1 prints the document, F2 its form.\n"
    "\n"
    "Environment:\n"
    "  TAVRO_DISPLAY   terminal (default) or script\n"
    "  TAVRO_LPT1      where printing goes: a file or device path, or |command\n"
    "                  (default |lp when lp is installed)\n"
    "\n"
    "Exit codes: 0 when the viewer ended, 2 for an unknown option.\n";
}  // namespace

int main(int argc, char** argv) {
    ProgramOptions options = ParseProgramOptions("tavrodoc", ArgumentsOf(argc, argv));
    int answered = AnswerProgramOptions(options, "tavrodoc", HelpText);
    if (answered >= 0) return answered;
    CurrentBackend();  // chosen once at start
    // The port is opened on the first line of a print job and closed at its end,
    // so a viewer that only shows pages starts no spooler job and creates no
    // printer file, and each job's fate is known before the next key.
    PrinterPort printer("LPT1", [] { return KeyIs(Key::Esc); });
    PrintSink sink = [&](const std::string& bytes) {
        if (!printer.IsOpen())
            if (int code = printer.Open(); code != 0) return code;
        return printer.Write(bytes);
    };
    PrintJobEnd endJob = [&] { return printer.Close(); };
    DocumentText doc = MakeDocumentText(EmbeddedText_userdoc, EmbeddedTextLines_userdoc);
    int code = RunDocViewer(doc, sink, endJob);
    HaltProgram(code);
}
