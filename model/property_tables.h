#pragma once
// Material and geometry tables (255 entries each, numbers 1 to 255) with their
// comment tables, their files, and the default files written when none exists.
#include <array>
#include <memory>
#include <string>

#include "model/records.h"
#include "platform/result.h"

constexpr int MaxPropertyNumber = 255;
constexpr int MaxCommentLength = 30;

struct Material {
    double young = 0, poisson = 0, thermal = 0, density = 0;
};
struct Geometry {
    double area = 0, torsion = 0, inertiaY = 0, inertiaZ = 0;
    double recoveryY = 0, recoveryZ = 0, recoveryT = 0;
};

// Index 0 is unused.
struct MaterialTable {
    std::array<Material, MaxPropertyNumber + 1> entries{};
    std::array<std::string, MaxPropertyNumber + 1> comments;
};
struct GeometryTable {
    std::array<Geometry, MaxPropertyNumber + 1> entries{};
    std::array<std::string, MaxPropertyNumber + 1> comments;
};

// Full paths of the two property files (program directory + name + ".PRO"),
// bound by the caller before reading or ensuring.
struct PropertyFiles {
    std::string materialPath;
    std::string geometryPath;
};
PropertyFiles& CurrentPropertyFiles();  // kept in the model session

// The loaded tables (kept in the model session); null when not loaded.
MaterialTable* Materials();
GeometryTable* Geometries();
// Their owning slots, for the readers.
BlockPtr<MaterialTable>& MaterialSlot();
BlockPtr<GeometryTable>& GeometrySlot();

// Read the bound file into a fresh table (the old one is released first).
// A failure is returned for the caller to show; the table stays loaded with
// what was read until the caller releases it.
Status ReadMaterialTable(bool withChecks);
Status ReadGeometryTable(bool withChecks);
void ReleaseMaterialTable();
void ReleaseGeometryTable();

// Create the bound file with the default contents when it does not exist.
// A failure is fatal: its I/O failure, then "Cannot initialize material file!"
// / "... geometry file!" (or the standard text when the look-up failed); the
// program's entry point ends on it.
FatalOutcome EnsureMaterialFile();
FatalOutcome EnsureGeometryFile();
// The default file contents, CR LF line ends.
const std::string& DefaultMaterialFileText();
const std::string& DefaultGeometryFileText();

// Queries on the loaded tables; numbers outside 1..255 or no table give zeros/false.
Material MaterialOf(int n);
Geometry GeometryOf(int n);
std::string MaterialComment(int n);
std::string GeometryComment(int n);
bool MaterialDefined(int n);  // no value is 0
bool GeometryDefined(int n);
bool IsDefined(const Material& m);
bool IsDefined(const Geometry& g);
