// Version-1.5 converter on arbitrary bytes: a refused file stays byte for byte as
// it was; a converted one reads back through the model file reader, and every
// element names existing nodes.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "apps/common/converter.h"
#include "model/model_file.h"
#include "model/model_files.h"
#include "model/records.h"
#include "platform/dos_files.h"
#include "platform/dos_system.h"
#include "tests/support/temp_dir.h"
#include "ui/console.h"

namespace {

void Silent(const std::string&) {}

// The file name is appended straight to this path, so it has to end in a separator. The static
// directory object serves all inputs of one process.
const std::string& Scratch() {
    static const TempDir dir("fuzz-cvt");
    static const std::string path = dir.Dir();
    return path;
}

void CheckElementEnds() {
    const ModelData& m = Model();
    // A model that was not read to its end is checked only as far as its elements were created.
    // Slots count from 1 and may be empty.
    const int last = m.modelComplete ? m.elementCount : m.elementsCreated;
    for (int e = 1; e <= last; ++e) {
        const ElementRecord* el = m.elements[size_t(e)].get();
        if (!el) continue;
        if (el->nodeI < 1 || el->nodeI > m.nodeCount || el->nodeJ < 1 || el->nodeJ > m.nodeCount) std::abort();
    }
}

void Release() {
    ReleaseAll();
    ClearErrorShown();
    IOResult();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        SetErrorDisplay(Silent);
        MemReset(256u << 20);
        return true;
    }();
    (void)ready;
    const std::string path = Scratch() + "V15.Z3E";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    WriteFileAtomically(path, bytes);
    IOResult();
    if (ShowStatus(ReadVersion15Model(path))) CheckElementEnds();
    // The plain read and the conversion are checked separately, so the model left by the first is
    // dropped before the second starts.
    Release();
    const bool converted = ConvertModelFile(path).Ok();
    std::string after;
    ReadWholeFile(path, after);
    IOResult();
    if (!converted && after != bytes) std::abort();
    if (converted) {
        // ReadModelFile takes no path: it goes by the current family, which therefore has to name
        // the converted file first.
        CurrentFamily().modelPath = path;
        CurrentFamily().modelExists = true;
        if (!ShowStatus(ReadModelFile())) std::abort();
        CheckElementEnds();
    }
    Release();
    return 0;
}
