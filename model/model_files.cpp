/*
 * Derives the four file names of a family from one base and records which of them exist; the paths
 * must be set before LookUpFamily runs.
 */
#include "model/model_files.h"

#include "platform/file_lookup.h"

ModelFamily FamilyOf(const std::string& base) {
    ModelFamily f;
    f.modelPath = base + ".Z3E";
    f.loadPath = base + ".Z3L";
    f.outputPath = base + ".Z3O";
    f.plotPath = base + ".Z3P";
    return f;
}

void LookUpFamily(ModelFamily& family) {
    family.modelExists = FileExists(family.modelPath);
    family.loadExists = FileExists(family.loadPath);
    family.outputExists = FileExists(family.outputPath);
    family.plotExists = FileExists(family.plotPath);
}
