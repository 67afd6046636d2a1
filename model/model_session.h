#pragma once
// The model session: the data of the current model in one owned object. The
// current file family, the node and element records, the bound property files
// and the loaded property tables. ModelSession() reaches it; the names the
// model code uses (Model(), CurrentFamily(), CurrentPropertyFiles(),
// Materials(), Geometries()) are its parts. ResetModelSession() releases what
// it holds and puts it back to its start.
#include "model/model_files.h"
#include "model/property_tables.h"
#include "model/records.h"

struct ModelSessionState {
    ModelFamily family;
    ModelData model;
    PropertyFiles propertyFiles;
    BlockPtr<MaterialTable> materials;  // null when not loaded
    BlockPtr<GeometryTable> geometries;
};

ModelSessionState& ModelSession();
void ResetModelSession();
