// Model file reader on arbitrary bytes, with and without checks, then written back:
// what an unchecked read accepted is saved and reads back with the same numbers.
#include <vector>

#include "fuzz_model_common.h"
#include "model/model_file.h"

namespace {
std::vector<long> ElementNumbers() {
    std::vector<long> v;
    for (int e = 1; e <= Model().elementCount; ++e) {
        const ElementRecord& el = *Model().elements[e];
        v.insert(v.end(), {el.nodeI, el.nodeJ, el.type, el.material, el.geometry});
    }
    return v;
}

// A save without an edit must neither fail nor change a number the file holds.
void CheckSavedModelReadsBack() {
    const std::vector<long> before = ElementNumbers();
    const int nodes = Model().nodeCount;
    if (!ShowStatus(WriteModelFile())) std::abort();
    fuzzmodel::Reset();
    if (!ShowStatus(ReadModelFile())) std::abort();
    if (Model().nodeCount != nodes || ElementNumbers() != before) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace fuzzmodel;
    Setup();
    Put(CurrentFamily().modelPath, data, size);
    ShowStatus(ReadMaterialTable(true));
    ShowStatus(ReadGeometryTable(true));
    for (bool checks : {true, false}) {
        const bool ok = ShowStatus(ReadModelFile({.checks = checks, .loads = !checks, .results = checks}));
        CheckModelInvariant();
        if (ok) {
            for (int e = 1; e <= Model().elementCount; ++e) ToGlobal(e, ToLocal(e, {1, 2, 3}));
            (void)ModelFileText();
            if (!checks) CheckSavedModelReadsBack();
        }
        Reset();
    }
    return 0;
}
