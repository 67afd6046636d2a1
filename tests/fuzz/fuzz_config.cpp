// The configuration reader takes any bytes, and what it gives the view and the
// property files is usable; a side file of a long directory is taken only whole.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ConfigRecord r;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (DecodeConfig(bytes, r)) {
        std::string again = EncodeConfig(r);
        ConfigRecord s;
        if (!DecodeConfig(again, s) || EncodeConfig(s) != again) __builtin_trap();
        MendViewFields(r);
        MendPropertyNames(r);
        if (!PropertyNameAcceptable(r.materialName) || !PropertyNameAcceptable(r.geometryName)) __builtin_trap();
        for (int i = 0; i < 3; ++i) {
            if (!std::isfinite(r.viewMin[i]) || !std::isfinite(r.viewMax[i])) __builtin_trap();
            if (!(std::fabs(r.viewAngles[i]) <= 360)) __builtin_trap();
        }
        // The bytes after the record stand for the side file of a long directory:
        // taken only when they belong to the record, and then they come back alike.
        const std::string side = bytes.size() > 336 ? bytes.substr(336) : std::string();
        const bool marked = IsLongDirectoryMarker(r.fileDirectory);
        if (ResolveLongDirectory(r, side) && marked) {
            if (r.fileDirectory.size() <= 79 || LongDirectoryText(r) != side) __builtin_trap();
            ConfigRecord t;
            if (!DecodeConfig(EncodeConfig(r), t) || !ResolveLongDirectory(t, side) ||
                t.fileDirectory != r.fileDirectory)
                __builtin_trap();
        }
    }
    return 0;
}
