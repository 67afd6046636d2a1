/*
 * Turns old model files into the current layout by reading each into the shared Model() and
 * writing it back to the same path. RunConverter checks the argument, asks for consent and passes
 * a search pattern to ConvertMatches, which calls ConvertModelFile for one match at a time.
 * Reading follows the file's own order of header, nodes and elements and stops at the first
 * failing Status, so the write is reached only after a full read. Because Model() is shared, its
 * records have to be released before the next file is read.
 */
#include "apps/common/converter.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "model/model_file.h"
#include "model/read_helpers.h"
#include "model/records.h"
#include "platform/backend.h"
#include "platform/dos_files.h"
#include "platform/dos_paths.h"
#include "platform/keys.h"
#include "platform/text_screen.h"
#include "ui/console.h"
#include "ui/prompts.h"

namespace {

const std::string RefusedCharacters = "+=<>[],;^|\"\\ ";

Status Refuse(const std::string& message) { return Status::Message(message); }

// Zeroes the counts but frees nothing, so the records of an earlier model must already have been
// released.
void StartEmptyModel() {
    ModelData& m = Model();
    m.nodeCount = m.elementCount = m.largestNodeDifference = 0;
    m.nodesCreated = m.elementsCreated = 0;
    m.modelComplete = false;
    m.title.clear();
}

Status ReadHeader(TextFile& f, int& type) {
    ModelData& m = Model();
    m.title = f.ReadLine(MaxTitle);
    TAVRO_TRY(IoStatus());
    f.SkipLine();
    TAVRO_TRY(IoStatus());
    // IoStatus is asked before a value is judged, so a failed read is reported as such and not as
    // a wrong number. SkipLine drops whatever follows the number on its line.
    long t = f.ReadInt();
    f.SkipLine();
    TAVRO_TRY(IoStatus());
    if (t != 0 && t != 1) return Refuse("Elememt type must be 0/truss or 1/beam!");
    type = int(t);
    long nodes = f.ReadInt();
    f.SkipLine();
    TAVRO_TRY(IoStatus());
    if (nodes < 1) return Refuse("Number of nodes is zero!");
    if (nodes > MaxNodes) return Refuse("Maximum number of nodes is " + WholeToText(MaxNodes) + "!");
    long elements = f.ReadInt();
    f.SkipLine();
    TAVRO_TRY(IoStatus());
    if (elements < 1) return Refuse("Number of elements is zero!");
    if (elements > MaxElements)
        return Refuse("Maximum number of elements is " + WholeToText(MaxElements) + "!");
    long difference = f.ReadInt();
    f.SkipLine();
    TAVRO_TRY(IoStatus());
    if (difference < 1) return Refuse("Invalid maximum node difference!");
    // Stored after the last header check, so a refused header leaves both counts at the 0 set by
    // StartEmptyModel.
    m.nodeCount = int16_t(nodes);
    m.elementCount = int16_t(elements);
    return {};
}

Status ReadNodes(TextFile& f) {
    ModelData& m = Model();
    for (int n = 1; n <= m.nodeCount; ++n) {
        double x = f.ReadReal();
        double y = f.ReadReal();
        double z = f.ReadReal();
        f.SkipLine();
        TAVRO_TRY(IoStatus());
        m.nodes[size_t(n)] = CreateNode({x, y, z});
        if (!m.nodes[size_t(n)]) return NoMemory();
        // Advanced after each successful creation: when node 5 fails this stays at 4, the number
        // of nodes that exist.
        m.nodesCreated = int16_t(n);
    }
    return {};
}

// Values the element record cannot hold, or that point outside the model, are
// refused here rather than cut: a cut number would name another node or property.
Status RefuseElement(int e, const std::string& text) { return ElementFailure(e, text); }

// Tests the numbers while they are still long, before ReadElements casts them to int. With 10
// nodes, node numbers 1 and 10 pass, 0 and 11 are refused.
Status ElementLineAcceptable(int e, long nodeI, long nodeJ, long material, long geometry) {
    int nodes = Model().nodeCount;
    if (nodeI < 1 || nodeI > nodes || nodeJ < 1 || nodeJ > nodes)
        return RefuseElement(e, ". Node number must be (1-" + WholeToText(nodes) + ")!");
    if (material < 0 || material > 255) return RefuseElement(e, ". Material number must be (0-255)!");
    if (geometry < 0 || geometry > 255) return RefuseElement(e, ". Geometry number must be (0-255)!");
    return {};
}

Status ReadElements(TextFile& f, int type) {
    ModelData& m = Model();
    for (int e = 1; e <= m.elementCount; ++e) {
        long nodeI = f.ReadInt();
        long nodeJ = f.ReadInt();
        double rotation = f.ReadReal();
        long material = f.ReadInt();
        long geometry = f.ReadInt();
        f.SkipLine();
        TAVRO_TRY(IoStatus());
        TAVRO_TRY(ElementLineAcceptable(e, nodeI, nodeJ, material, geometry));
        // The argument order differs from the file's: a line gives the rotation before material
        // and geometry, CreateElement takes it last, and the type comes from the header.
        m.elements[size_t(e)] = CreateElement(int(nodeI), int(nodeJ), type, int(material),
                                              int(geometry), rotation);
        if (!m.elements[size_t(e)]) return NoMemory();
        m.elementsCreated = int16_t(e);
    }
    // Set after the last element, so a model whose reading broke off stays marked incomplete.
    m.modelComplete = true;
    return {};
}

// Two lines are skipped before the nodes and two before the elements. Sections are found by
// counting lines, so the header's node count decides where the elements begin.
Status ReadBody(TextFile& f) {
    int type = 0;
    TAVRO_TRY(ReadHeader(f, type));
    TAVRO_TRY(SkipLines(f, 2));
    TAVRO_TRY(ReadNodes(f));
    TAVRO_TRY(SkipLines(f, 2));
    return ReadElements(f, type);
}

// The total is the sum of both counts: matches that are not plain files, or that were left after
// Esc, do not appear in it.
void WriteTotals(int successful, int failed) {
    ClearLine(4);
    WriteAt(2, 4, "  Total files converted : " + WholeToText(successful + failed));
    WriteAt(2, 5, "             successful : " + WholeToText(successful));
    WriteAt(2, 6, "                  false : " + WholeToText(failed));
}

// Esc between files ends the search; any other waiting key is dropped.
bool EscWaiting() { return KeyIs(Key::Esc); }

void NextLine() {
    TextScreen& s = Screen();
    s.cursorX = 1;
    if (s.cursorY < TextRows) ++s.cursorY;
}

// The argument whole, however long: a cut name could match another model, which
// would then be rewritten in place.
std::string ArgumentOf(int argc, char** argv) { return argc > 1 && argv[1] ? argv[1] : ""; }

bool UserContinues() {
    WriteAt(2, 4, "  NOTE: MAKE A BACKUP OF MODELS BEFORE CONVERSION");
    char current = 0;
    return AskKey(2, 5, "  Continue (Y/N) > ", "YN", current) == 'Y';
}

// Only plain files are models: a pipe or device with a matching name would block
// the reading or take the converted text.
bool OrdinaryFile(const std::string& path) {
    // With an error_code the test returns false for a path that cannot be examined instead of
    // throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(ResolveCase(path), ec);
}

// The number of files that could not be converted. Each failure's message, which
// the screen shows only until the next file, is kept for standard error.
int ConvertMatches(const std::string& pattern, const std::string& dir) {
    // The whole list is taken before the first rewrite, so files created while converting do not
    // join the loop.
    std::vector<DirEntry> found = FindFiles(pattern);
    IOResult();  // a missing directory is only an empty search
    ClearLine(4);
    ClearLine(5);
    int successful = 0, failed = 0;
    std::string failures;
    for (const DirEntry& entry : found) {
        if (!OrdinaryFile(dir + entry.name)) continue;
        WriteAt(2, 4, "   Converting file " + dir + entry.name);
        // Removes the tail of a longer path left from the previous file.
        ClearToEol(Screen().cursorX, 4);
        if (const Status s = ConvertModelFile(dir + entry.name); s.Ok()) {
            ++successful;
        } else {
            ++failed;
            failures += (failures.empty() ? "" : "\n") + ClosingErrorLine(dir + entry.name, FailureText(s));
            ClearLine(25);
        }
        // Looked at between files, so Esc never interrupts a conversion halfway; files already
        // converted stay converted.
        if (EscWaiting()) break;
    }
    WriteTotals(successful, failed);
    SetClosingLines(failures, "");
    return failed;
}

}  // namespace

std::string CheckPatternName(const std::string& text) {
    if (text.empty() || text.find_first_of(RefusedCharacters) != std::string::npos) return "";
    // A colon is accepted as a drive letter's: "C:BEAM" has it at index 1 and passes, "AB:BEAM"
    // has it at index 2 and is refused.
    size_t colon = text.find(':');
    if (colon != std::string::npos && colon != 1) return "";
    return text;
}

Status ReadVersion15Model(const std::string& path) {
    StartEmptyModel();
    TextFile f;
    f.Assign(path);
    f.Reset();
    TAVRO_TRY(IoStatus());
    if (Status s = ReadBody(f); !s.Ok()) {
        f.Close();
        IOResult();  // the body's failure is the one that counts
        return s;
    }
    f.Close();
    // On success the result of closing is the result of the read, so a fault at the close still
    // prevents the rewrite.
    return IoStatus();
}

namespace {
Status ConvertFile(const std::string& path) {
    bool exists = FileExistsAt(path);
    TAVRO_TRY(IoStatus());
    if (!exists) return Refuse("No .Z3E model file found");
    TAVRO_TRY(ReadVersion15Model(path));
    return WriteModelFileTo(path);
}
}  // namespace

Status ConvertModelFile(const std::string& path) {
    ClearErrorShown();
    Status s = ConvertFile(path);
    // Comes after the write, which needs the records, and runs for failures too, since a
    // broken-off read leaves some nodes or elements behind.
    ReleaseAll();
    ShowStatus(s);
    return s;
}

int RunConverter(int argc, char** argv) {
    ClearTextScreen();
    ShowBanner(1, "  -  TAVROCVT", true);
    std::string arg = CheckPatternName(ArgumentOf(argc, argv));
    if (arg.empty()) {
        WriteAt(2, 3, "Usage: TAVROCVT filename");
        WriteAt(2, 4, "       filename : V1.5 model name, wildcards accepted");
        NextLine();
        return 0;
    }
    if (!UserContinues()) return 0;
    // The full path is not cut to DOS length: a cut directory would name another one.
    PathParts parts = SplitPath(ExpandPath(arg));
    // Only the name part is upper-cased, the directory keeps its case: "beam*" in /work/ searches
    // for /work/BEAM*.Z3E.
    std::string pattern = parts.dir + UpperText(parts.name) + ".Z3E";
    const int failed = ConvertMatches(pattern, parts.dir);
    SetTextColors(LightGray, Black);
    NextLine();
    // A search without matches has no failures and therefore ends with 0.
    return failed > 0 ? 2 : 0;
}
