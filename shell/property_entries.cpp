/*
 * Gives the material and geometry tables one interface, addressed by kind, entry number and value
 * index. Reads and writes go through Slot and CommentSlot, which check the number and the table
 * and yield null when either fails. Reading then gives 0 or an empty text, and writing does
 * nothing, so callers need no checks of their own. Copying, clearing and the search for a free
 * number are built on these accessors.
 */
#include "shell/property_entries.h"

#include "model/property_tables.h"

namespace {

// The order fixes what each value index means. The entry screen's labels and the file's columns
// follow it, so a reordering here must be made there as well.
constexpr double Material::*MaterialFields[4] = {&Material::young, &Material::poisson,
                                                 &Material::thermal, &Material::density};
constexpr double Geometry::*GeometryFields[7] = {
    &Geometry::area,      &Geometry::torsion,   &Geometry::inertiaY, &Geometry::inertiaZ,
    &Geometry::recoveryY, &Geometry::recoveryZ, &Geometry::recoveryT};

// Entries count from 1, so 0 is outside the table and can serve elsewhere as "no entry".
bool InTable(int n) { return n >= 1 && n <= MaxPropertyNumber; }

// The value slot, or null without a table, for a number or index outside it.
double* Slot(PropertyKind kind, int n, int index) {
    // The index limit depends on the kind: index 5 is valid for a geometry but refused for a
    // material, whose last index is 3.
    if (!InTable(n) || index < 0 || index >= ValueCount(kind)) return nullptr;
    if (kind == PropertyKind::Material)
        return Materials() ? &(Materials()->entries[n].*MaterialFields[index]) : nullptr;
    return Geometries() ? &(Geometries()->entries[n].*GeometryFields[index]) : nullptr;
}

std::string* CommentSlot(PropertyKind kind, int n) {
    if (!InTable(n)) return nullptr;
    if (kind == PropertyKind::Material) return Materials() ? &Materials()->comments[n] : nullptr;
    return Geometries() ? &Geometries()->comments[n] : nullptr;
}

}  // namespace

int ValueCount(PropertyKind kind) { return kind == PropertyKind::Material ? 4 : 7; }

double EntryValue(PropertyKind kind, int n, int index) {
    double* v = Slot(kind, n, index);
    return v ? *v : 0.0;
}

void SetEntryValue(PropertyKind kind, int n, int index, double value) {
    if (double* v = Slot(kind, n, index)) *v = value;
}

std::string EntryComment(PropertyKind kind, int n) {
    std::string* c = CommentSlot(kind, n);
    return c ? *c : std::string();
}

void SetEntryComment(PropertyKind kind, int n, const std::string& comment) {
    if (std::string* c = CommentSlot(kind, n)) *c = comment.substr(0, MaxCommentLength);
}

bool EntryDefined(PropertyKind kind, int n) {
    return kind == PropertyKind::Material ? MaterialDefined(n) : GeometryDefined(n);
}

// The target is overwritten without a question; callers check first that it is free. A source
// number outside the table reads as zeros and an empty comment, and so would clear the target.
void CopyPropertyEntry(PropertyKind kind, int from, int to) {
    for (int i = 0; i < ValueCount(kind); ++i) SetEntryValue(kind, to, i, EntryValue(kind, from, i));
    SetEntryComment(kind, to, EntryComment(kind, from));
}

void ClearPropertyEntry(PropertyKind kind, int n) {
    for (int i = 0; i < ValueCount(kind); ++i) SetEntryValue(kind, n, i, 0.0);
    SetEntryComment(kind, n, "");
}

// With 1, 2 and 4 defined the answer is 3: gaps are filled before the end is extended.
int FirstFreeNumber(PropertyKind kind) {
    for (int n = 1; n <= MaxPropertyNumber; ++n)
        if (!EntryDefined(kind, n)) return n;
    return 0;
}

std::string PropertyFilePath(PropertyKind kind) {
    return kind == PropertyKind::Material ? CurrentPropertyFiles().materialPath
                                          : CurrentPropertyFiles().geometryPath;
}

Status ReadPropertyTable(PropertyKind kind) {
    return kind == PropertyKind::Material ? ReadMaterialTable(false) : ReadGeometryTable(false);
}

void ReleasePropertyTable(PropertyKind kind) {
    if (kind == PropertyKind::Material)
        ReleaseMaterialTable();
    else
        ReleaseGeometryTable();
}
