// Model file reader on arbitrary bytes, with and without checks, then written back.
#include "fuzz_model_common.h"
#include "model/model_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace fuzzmodel;
    Setup();
    Put(CurrentFamily().modelPath, data, size);
    ShowStatus(ReadMaterialTable(true));
    ShowStatus(ReadGeometryTable(true));
    for (bool checks : {true, false}) {
        const bool ok = ShowStatus(ReadModelFile(checks, !checks, checks));
        CheckModelInvariant();
        if (ok) {
            for (int e = 1; e <= Model().elementCount; ++e) ToGlobal(e, ToLocal(e, {1, 2, 3}));
            (void)ModelFileText();
        }
        Reset();
    }
    return 0;
}
