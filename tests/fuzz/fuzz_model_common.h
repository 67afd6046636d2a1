#pragma once
// Shared by the model-side fuzz targets: a private scratch directory, a silent
// error display, and a generous memory budget.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "model/model_files.h"
#include "model/property_tables.h"
#include "model/records.h"
#include "platform/dos_files.h"
#include "platform/dos_system.h"
#include "tests/support/temp_dir.h"
#include "ui/console.h"

namespace fuzzmodel {

inline void Silent(const std::string&) {}

inline const std::string& ScratchDir() {
    static const TempDir dir("fuzz-model");
    static const std::string path = dir.Dir();
    return path;
}

// A plain write: the input needs no crash safety, and syncing slows every run.
inline void Put(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

inline void Setup() {
    static bool done = false;
    if (done) return;
    done = true;
    SetErrorDisplay(Silent);
    MemReset(256u << 20);
    const std::string& d = ScratchDir();
    CurrentPropertyFiles() = {d + "MATERIAL.PRO", d + "GEOMETRY.PRO"};
    const std::string& mat = DefaultMaterialFileText();
    const std::string& geo = DefaultGeometryFileText();
    Put(CurrentPropertyFiles().materialPath, reinterpret_cast<const uint8_t*>(mat.data()), mat.size());
    Put(CurrentPropertyFiles().geometryPath, reinterpret_cast<const uint8_t*>(geo.data()), geo.size());
    ModelFamily& f = CurrentFamily();
    f.modelPath = d + "F.Z3E";
    f.loadPath = d + "F.Z3L";
    f.modelExists = f.loadExists = true;
    IOResult();
}


// The reader's promise: every element names existing nodes and fits the band.
inline void CheckModelInvariant() {
    const ModelData& m = Model();
    const int last = m.modelComplete ? m.elementCount : m.elementsCreated;
    for (int e = 1; e <= last; ++e) {
        const ElementRecord* el = m.elements[e].get();
        if (!el) continue;
        if (el->nodeI < 1 || el->nodeI > m.nodeCount || el->nodeJ < 1 || el->nodeJ > m.nodeCount) std::abort();
        if (!m.nodes[el->nodeI] || !m.nodes[el->nodeJ]) std::abort();
    }
    if (m.modelComplete && LargestNodeDifference() > m.largestNodeDifference) std::abort();
}

inline void Reset() {
    ReleaseAll();
    ClearErrorShown();
    IOResult();
}

}  // namespace fuzzmodel
