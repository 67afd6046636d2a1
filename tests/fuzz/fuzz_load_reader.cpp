// Load file reader on arbitrary bytes over a small fixed model, with and without
// checks, then written back.
#include <cstring>

#include "fuzz_model_common.h"
#include "model/load_file.h"
#include "model/model_file.h"

namespace {
// Four nodes; beams 1-2 and 3-4, a truss 2-3.
const char* const kModel =
    "FUZZ\r\n\r\n4\r\n3\r\n1\r\n\r\nXYZ\r\n0 0 0\r\n1 0 0\r\n1 1 0\r\n1 1 1\r\n\r\nTYPE\r\n"
    "1 1 2 0 1 1\r\n0 2 3 0 1 1\r\n1 3 4 0 1 1\r\n\r\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace fuzzmodel;
    Setup();
    static bool modelWritten = false;
    if (!modelWritten) {
        Put(CurrentFamily().modelPath, reinterpret_cast<const uint8_t*>(kModel), std::strlen(kModel));
        modelWritten = true;
    }
    Put(CurrentFamily().loadPath, data, size);
    for (bool checks : {true, false}) {
        if (!ShowStatus(ReadModelFile({.loads = true}))) std::abort();
        if (ShowStatus(ReadLoadFile(checks))) (void)LoadFileText();
        Reset();
    }
    return 0;
}
