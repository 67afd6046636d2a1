#include "model/verify.h"

#include "model/load_file.h"
#include "model/model_file.h"
#include "model/property_tables.h"
#include "model/records.h"
#include "ui/console.h"

bool VerifyModel() {
    WriteAt(5, 16, "VERIFY MODEL . . .");
    WriteAt(5, 19, "Reading Material File . . .");
    if (!ReadMaterialTable(true)) {
        ReleaseMaterialTable();
        return false;
    }
    WriteAt(5, 20, "Reading Geometry File . . .");
    if (!ReadGeometryTable(true)) {
        ReleaseMaterialTable();
        ReleaseGeometryTable();
        return false;
    }
    WriteAt(5, 22, "Reading Beam Model File . . .");
    bool ok = ReadModelFile(true, true, false);
    if (ok) {
        WriteAt(5, 23, "Reading Beam Load File . . .");
        ok = ReadLoadFile(true);
    }
    ReleaseAll(true, false);
    if (!ok) {
        ReleaseMaterialTable();
        ReleaseGeometryTable();
        return false;
    }
    for (int row = 16; row <= 23; ++row) ClearLine(row);
    ClearFlags();
    return true;
}
