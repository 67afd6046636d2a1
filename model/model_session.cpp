#include "model/model_session.h"

#include "platform/session.h"

ModelSessionState& ModelSession() { return SessionOf<ModelSessionState>(); }

// The old tables go with the old state, so pointers taken earlier from Materials() or Geometries()
// must not be used afterwards.
void ResetModelSession() { ModelSession() = ModelSessionState{}; }

ModelFamily& CurrentFamily() { return ModelSession().family; }
ModelData& Model() { return ModelSession().model; }
PropertyFiles& CurrentPropertyFiles() { return ModelSession().propertyFiles; }
MaterialTable* Materials() { return ModelSession().materials.get(); }
GeometryTable* Geometries() { return ModelSession().geometries.get(); }
BlockPtr<MaterialTable>& MaterialSlot() { return ModelSession().materials; }
BlockPtr<GeometryTable>& GeometrySlot() { return ModelSession().geometries; }
