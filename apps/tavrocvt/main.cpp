// TAVROCVT: brings version-1.5 model files to the current layout.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "apps/common/converter.h"
#include "platform/backend.h"
#include "platform/text_screen.h"
#include "ui/console.h"

namespace {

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
    CurrentBackend();  // chosen once at start, so its end-of-run screen dump happens
    int code = RunConverter(argc, argv);
    LeaveScreenInTerminal();
    EndProgram(code);
}
