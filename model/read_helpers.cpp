#include "model/read_helpers.h"

#include "platform/dos_files.h"
#include "ui/console.h"

bool IOFailed() {
    CheckIO();
    return ErrorShown;
}

void ShowElementError(long e, const std::string& text) { ShowError("Ele. " + WholeToText(e) + text); }
void ShowNodeError(long n, const std::string& text) { ShowError("Node " + WholeToText(n) + text); }

std::string Sci(double x) { return RealToSci(x, 4, 2); }
std::string Whole(long n, int width) { return WholeToTextWidth(n, width); }

bool WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    TextFile f;
    f.Assign(path);
    f.Rewrite();
    if (IOFailed()) return false;
    for (const std::string& line : lines) {
        f.WriteLine(line);
        if (IOFailed()) return false;  // the unclosed rewrite is discarded
    }
    f.Close();
    return !IOFailed();
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}
