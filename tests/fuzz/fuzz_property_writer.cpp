// A property table read from any bytes and written back reads again as the same
// table: the writer's text is a fixed point of reading and writing.
#include "fuzz_model_common.h"
#include "shell/property_file_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace fuzzmodel;
    Setup();
    const std::string path = ScratchDir() + "ROUND.PRO";
    const PropertyFiles saved = CurrentPropertyFiles();
    CurrentPropertyFiles() = {path, path};
    for (PropertyKind kind : {PropertyKind::Material, PropertyKind::Geometry}) {
        Put(path, data, size);
        if (ReadPropertyTable(kind).Ok()) {
            const std::string text = PropertyFileText(kind);
            if (!WritePropertyFile(kind).Ok()) std::abort();
            ReleasePropertyTable(kind);
            if (!ReadPropertyTable(kind).Ok() || PropertyFileText(kind) != text) std::abort();
        }
        ReleasePropertyTable(kind);
        ClearErrorShown();
        IOResult();
    }
    CurrentPropertyFiles() = saved;
    return 0;
}
