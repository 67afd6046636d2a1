/*
 * Reads the material table, the geometry table, the model and the load case in that order, each
 * step starting only if the one before it succeeded. The first failure ends the run, and its
 * Status carries the path of the file that caused it. The progress rows are cleared only on
 * success.
 */
#include "model/verify.h"

#include "model/load_file.h"
#include "model/model_file.h"
#include "model/model_files.h"
#include "model/property_tables.h"
#include "model/records.h"
#include "ui/console.h"

Status VerifyModel() {
    WriteAt(5, 16, "VERIFY MODEL . . .");
    WriteAt(5, 19, "Reading Material File . . .");
    if (Status s = ReadMaterialTable(true); !s.Ok()) {
        ReleaseMaterialTable();
        return s.About(CurrentPropertyFiles().materialPath);
    }
    WriteAt(5, 20, "Reading Geometry File . . .");
    if (Status s = ReadGeometryTable(true); !s.Ok()) {
        ReleaseMaterialTable();
        ReleaseGeometryTable();
        return s.About(CurrentPropertyFiles().geometryPath);
    }
    WriteAt(5, 22, "Reading Beam Model File . . .");
    // A failure names the file whose check it failed, for the line left on the terminal.
    Status s = ReadModelFile({.checks = true, .loads = true}).About(CurrentFamily().modelPath);
    if (s.Ok()) {
        WriteAt(5, 23, "Reading Beam Load File . . .");
        s = ReadLoadFile(true).About(CurrentFamily().loadPath);
    }
    // The node and element records go on both outcomes, so this stands before the test of s.
    ReleaseAll();
    if (!s.Ok()) {
        ReleaseMaterialTable();
        ReleaseGeometryTable();
        return s;
    }
    for (int row = 16; row <= 23; ++row) ClearLine(row);
    ClearFlags();
    return {};
}
