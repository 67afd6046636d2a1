// TAVRODOC: shows and prints the built-in user document.
#include <cstddef>

#include "apps/common/docviewer.h"
#include "platform/backend.h"
#include "platform/dos_system.h"
#include "ui/console.h"

extern const char* const EmbeddedText_userdoc[];
extern const std::size_t EmbeddedTextLines_userdoc;

int main() {
    CurrentBackend();  // chosen once at start
    // The port is opened on the first print, so a viewer that only shows pages
    // starts no spooler job and creates no printer file.
    PrinterPort printer("LPT1");
    bool opened = false;
    PrintSink sink = [&](const std::string& bytes) {
        if (!opened) {
            int code = printer.Open();
            if (code != 0) return code;
            opened = true;
        }
        return printer.Write(bytes);
    };
    DocumentText doc = MakeDocumentText(EmbeddedText_userdoc, EmbeddedTextLines_userdoc);
    int code = RunDocViewer(doc, sink);
    printer.Close();
    HaltProgram(code);
}
