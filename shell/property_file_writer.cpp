/*
 * Turns a loaded property table into the lines of its file and writes them. FileLines is the one
 * source of those lines, for the text returned to a caller and for the file on disk, so a format
 * change belongs there or in the helpers it calls.
 */
#include "shell/property_file_writer.h"

#include <vector>

#include "model/property_tables.h"
#include "platform/dos_files.h"
#include "platform/io_result.h"
#include "platform/text_format.h"

namespace {

// The title and heading lines are those of the default files.
std::vector<std::string> HeadLines(PropertyKind kind) {
    // Both line ends must be present in the default text. With "A", CR LF, "B", CR LF, first is 1
    // and second is 4, which gives "A" and one character from position 3, "B".
    const std::string& text =
        kind == PropertyKind::Material ? DefaultMaterialFileText() : DefaultGeometryFileText();
    size_t first = text.find("\r\n");
    size_t second = text.find("\r\n", first + 2);
    return {text.substr(0, first), text.substr(first + 2, second - first - 2)};
}

std::string EntryLine(PropertyKind kind, int n) {
    const int count = ValueCount(kind);
    // Material values stand 6 blanks apart, geometry values 1; the last value is followed by 2
    // blanks before the comment in both.
    const int gap = kind == PropertyKind::Material ? 6 : 1;
    std::string line = WholeToTextWidth(n, 4) + Blanks(4);
    for (int i = 0; i < count; ++i)
        line += RealToSci(EntryValue(kind, n, i), 4, 2) + Blanks(i + 1 < count ? gap : 2);
    return line + EntryComment(kind, n);
}

std::vector<std::string> FileLines(PropertyKind kind) {
    std::vector<std::string> lines = HeadLines(kind);
    for (int n = 1; n <= MaxPropertyNumber; ++n)
        if (EntryDefined(kind, n)) lines.push_back(EntryLine(kind, n));
    return lines;
}

}  // namespace

std::string PropertyFileText(PropertyKind kind) {
    std::string text;
    for (const std::string& line : FileLines(kind)) text += line + "\r\n";
    return text;
}

Status WritePropertyFile(PropertyKind kind) {
    TextFile f;
    f.Assign(PropertyFilePath(kind));
    f.Rewrite();
    TAVRO_TRY(IoStatus());
    for (const std::string& line : FileLines(kind)) {
        f.WriteLine(line);
        TAVRO_TRY(IoStatus());
    }
    // Closing can fail as well, so its status is the function's result.
    f.Close();
    return IoStatus();
}
