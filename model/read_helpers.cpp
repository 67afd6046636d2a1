#include "model/read_helpers.h"

#include <cmath>

#include "model/read_checks.h"
#include "model/records.h"
#include "platform/dos_files.h"
#include "platform/text_format.h"

const char* const FilesChangedText = "Model or load file changed since verification! ";

Status OpenToRead(TextFile& f, const std::string& path) {
    f.Assign(path);
    f.Reset();
    return IoStatus();
}

Status SkipLines(TextFile& f, int count) {
    for (int i = 0; i < count; ++i) {
        f.SkipLine();
        TAVRO_TRY(IoStatus());
    }
    return {};
}

Status ReadCountLine(TextFile& f, long& value) {
    value = f.ReadInt();
    TAVRO_TRY(IoStatus());
    f.SkipLine();
    return IoStatus();
}

Status ReadTitleLine(TextFile& f, std::string& title) {
    title = f.ReadLine(MaxTitle);
    return IoStatus();
}

Status CloseRead(TextFile& f) {
    f.Close();
    return IoStatus();
}

Status ElementFailure(long e, const std::string& text) { return Status::Message("Ele. " + WholeToText(e) + text); }
Status NodeFailure(long n, const std::string& text) { return Status::Message("Node " + WholeToText(n) + text); }

const char* const kNotFiniteText = " is not a finite number!";

bool AllFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

std::string Sci(double x) { return RealToSci(x, 4, 2); }
std::string Whole(long n, int width) { return WholeToTextWidth(n, width); }

Status WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    TextFile f;
    f.Assign(path);
    f.Rewrite();
    TAVRO_TRY(IoStatus());
    for (const std::string& line : lines) {
        f.WriteLine(line);
        TAVRO_TRY(IoStatus());  // the unclosed rewrite is discarded
    }
    f.Close();
    return IoStatus();
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}
