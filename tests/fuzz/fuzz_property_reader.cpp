// Material and geometry readers on arbitrary bytes, with and without checks.
#include "fuzz_model_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace fuzzmodel;
    Setup();
    const std::string path = ScratchDir() + "FUZZ.PRO";
    Put(path, data, size);
    // Setup fills in the property paths only once per process, so they are saved here and put back
    // at the end.
    const PropertyFiles saved = CurrentPropertyFiles();
    CurrentPropertyFiles() = {path, path};
    for (bool checks : {true, false}) {
        ShowStatus(ReadMaterialTable(checks));
        ShowStatus(ReadGeometryTable(checks));
        // Read results are ignored, so these lookups also run after a refused read, with numbers
        // from 0 to 256 inclusive.
        for (int n = 0; n <= 256; ++n) {
            (void)MaterialDefined(n);
            (void)GeometryComment(n).size();
        }
        ReleaseMaterialTable();
        ReleaseGeometryTable();
        ClearErrorShown();
        IOResult();
    }
    CurrentPropertyFiles() = saved;
    return 0;
}
