#include "model/property_tables.h"

#include <vector>

#include "model/read_helpers.h"
#include "model/records.h"
#include "platform/dos_files.h"
#include "platform/text_format.h"

namespace {

// The first two lines are headings, which ReadTable skips; entries start at the third. The values
// stand in the order in which the callbacks take them out of v.
const char* const kMaterialLines[] = {
    "3D Beam Element Material Property Table",
    "Mat.No.: Young's Modulus  Poisson's Ratio  Thermal Coeff.   Density     Comment",
    " 1       2.9000E+07       2.9000E-01       6.5000E-06       2.8299E-01  Steel",
    " 2       1.0000E+07       3.3000E-01       1.3000E-05       1.0000E-01  Aluminum",
    " 3       1.4500E+07       3.5000E-01       1.0000E-05       3.1000E-01  Brass",
    " 4       1.6000E+07       3.4000E-01       5.0000E-06       1.6000E-01  Titanium",
    " 5       3.5000E+06       1.5000E-01       6.0000E-06       8.3000E-02  Concrete",
};

const char* const kGeometryLines[] = {
    "3D Beam Cross Section Geometry Property Table",
    "Geo.No.: X-Area      J-Inertia   YY-Inertia  ZZ-Inertia  Y-Recovery  Z-Recovery  T-Recovery  Comment",
    " 1       4.9400E-01  1.7470E-01  8.7000E-02  8.7000E-02  5.0000E-01  5.0000E-01  5.0000E-01  1 inch pipe",
    " 2       8.0000E+00  7.3240E+00  2.6670E+00  1.0667E+01  2.0000E+00  1.0000E+00  2.0000E+00  2x4 rect.",
    " 3       1.7500E+00  1.3400E+00  9.1150E-01  9.1150E-01  1.0000E+00  1.0000E+00  8.7500E-01  2x2x1/4 tube",
    " 4       7.8540E-01  9.8170E-02  4.9090E-02  4.9090E-02  5.0000E-01  5.0000E-01  5.0000E-01  1 inch shaft",
    " 5       1.7320E+00  3.4641E-01  2.8864E-01  2.8864E-01  1.1548E+00  1.0000E+00  8.6600E-01  2 in. tria.",
};

template <size_t N> std::string JoinLines(const char* const (&lines)[N]) {
    std::string text;
    for (const char* line : lines) text += std::string(line) + "\r\n";
    return text;
}

// What differs between the two tables for reading.
struct TableKind {
    int valueCount;
    const char* numberMessage;
    const char* invalidMessage;
};
const TableKind kMaterialKind{4, "Material number must be (1-255) ",
                              "Invalid specification of material property "};
// Seven is also the size of v in ReadEntries, so a kind with more values needs a larger array
// there.
const TableKind kGeometryKind{7, "Geometry number must be (1-255) ",
                              "Invalid specification of geometry property "};

// An exact comparison: a single zero fails the entry, while negative or tiny values pass.
bool NoZero(const double* v, int count) {
    for (int i = 0; i < count; ++i)
        if (v[i] == 0.0) return false;
    return true;
}

// Reads the entry lines; store(n, values, comment) keeps a line.
template <class Store>
Status ReadEntries(TextFile& f, const TableKind& kind, bool withChecks, Store store) {
    while (!f.Eof()) {
        if (f.Eoln()) {  // an empty line counts as number 0
            f.SkipLine();
            TAVRO_TRY(IoStatus());
            continue;
        }
        long n = f.ReadInt();
        // Blanks after the last entry read as a final number 0, not as an error.
        const int code = IOResult();
        if (code == 100 && f.Eof()) break;
        if (code != 0) return Status::Io(code);
        double v[7] = {};
        for (int i = 0; i < kind.valueCount; ++i) {
            v[i] = f.ReadReal();
            TAVRO_TRY(IoStatus());
        }
        // The blanks after the last value are left out before the 30 characters
        // are counted, so a full-length comment written back reads back whole.
        std::string comment = TrimLeft(f.ReadLine(std::string::npos)).substr(0, MaxCommentLength);
        TAVRO_TRY(IoStatus());
        if (n == 0) continue;
        const bool inRange = n >= 1 && n <= MaxPropertyNumber;
        if (withChecks && !inRange) return Status::Message(kind.numberMessage);
        if (withChecks && !NoZero(v, kind.valueCount)) return Status::Message(kind.invalidMessage);
        if (inRange) store(static_cast<int>(n), v, comment);
    }
    return {};
}

template <class Table, class Store>
Status ReadTable(BlockPtr<Table>& table, const std::string& path, const TableKind& kind, bool withChecks,
                 Store store) {
    table.reset();
    TextFile f;
    TAVRO_TRY(OpenToRead(f, path));
    table = MakeBlock<Table>();
    if (!table) return NoMemory();
    TAVRO_TRY(SkipLines(f, 2));
    TAVRO_TRY(ReadEntries(f, kind, withChecks, store));
    return CloseRead(f);
}

// Returns nullopt when the file exists or was written. An existing file is left as it is, so the
// user's own entries survive. A failed lookup carries no text of its own; a failed creation
// carries fatalText.
FatalOutcome EnsureFile(const std::string& path, const char* const* lines, size_t count,
                        const char* fatalText) {
    bool exists = FileExistsAt(path);
    if (Status s = IoStatus(); !s.Ok()) return FatalFailure{s, ""};
    if (exists) return std::nullopt;
    TextFile f;
    f.Assign(path);
    f.Rewrite();
    if (Status s = IoStatus(); !s.Ok()) return FatalFailure{s, fatalText};
    for (size_t i = 0; i < count; ++i) f.WriteLine(lines[i]);
    f.Close();
    if (Status s = IoStatus(); !s.Ok()) return FatalFailure{s, fatalText};
    return std::nullopt;
}

}  // namespace

Status ReadMaterialTable(bool withChecks) {
    return ReadTable(MaterialSlot(), CurrentPropertyFiles().materialPath, kMaterialKind, withChecks,
                     [](int n, const double* v, const std::string& comment) {
                         Materials()->entries[n] = Material{v[0], v[1], v[2], v[3]};
                         Materials()->comments[n] = comment;
                     });
}

Status ReadGeometryTable(bool withChecks) {
    return ReadTable(GeometrySlot(), CurrentPropertyFiles().geometryPath, kGeometryKind, withChecks,
                     [](int n, const double* v, const std::string& comment) {
                         Geometries()->entries[n] = Geometry{v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
                         Geometries()->comments[n] = comment;
                     });
}

// Afterwards the lookups answer as if the table had never been read.
void ReleaseMaterialTable() { MaterialSlot().reset(); }
void ReleaseGeometryTable() { GeometrySlot().reset(); }

FatalOutcome EnsureMaterialFile() {
    return EnsureFile(CurrentPropertyFiles().materialPath, kMaterialLines, std::size(kMaterialLines),
               "Cannot initialize material file!");
}

FatalOutcome EnsureGeometryFile() {
    return EnsureFile(CurrentPropertyFiles().geometryPath, kGeometryLines, std::size(kGeometryLines),
               "Cannot initialize geometry file!");
}

const std::string& DefaultMaterialFileText() {
    // Built at the first call and kept, so the returned reference stays valid.
    static const std::string text = JoinLines(kMaterialLines);
    return text;
}

const std::string& DefaultGeometryFileText() {
    static const std::string text = JoinLines(kGeometryLines);
    return text;
}

static bool InTable(int n) { return n >= 1 && n <= MaxPropertyNumber; }

// A missing table or a number outside 1..255 gives a blank value instead of an error, so callers
// that must tell the difference ask MaterialDefined or GeometryDefined.
Material MaterialOf(int n) { return Materials() && InTable(n) ? Materials()->entries[n] : Material{}; }
Geometry GeometryOf(int n) { return Geometries() && InTable(n) ? Geometries()->entries[n] : Geometry{}; }
std::string MaterialComment(int n) { return Materials() && InTable(n) ? Materials()->comments[n] : ""; }
std::string GeometryComment(int n) { return Geometries() && InTable(n) ? Geometries()->comments[n] : ""; }

bool IsDefined(const Material& m) {
    const double v[4] = {m.young, m.poisson, m.thermal, m.density};
    return NoZero(v, 4);
}

// All seven values count, the recovery values included: a section with recoveryT 0 is undefined
// even if its area and inertias are given.
bool IsDefined(const Geometry& g) {
    const double v[7] = {g.area, g.torsion, g.inertiaY, g.inertiaZ, g.recoveryY, g.recoveryZ, g.recoveryT};
    return NoZero(v, 7);
}

bool MaterialDefined(int n) { return Materials() && InTable(n) && IsDefined(Materials()->entries[n]); }
bool GeometryDefined(int n) { return Geometries() && InTable(n) && IsDefined(Geometries()->entries[n]); }
