// The configuration reader takes any bytes, and what it gives the view and the
// property files is usable.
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
    }
    return 0;
}
