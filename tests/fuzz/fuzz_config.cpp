// The configuration reader takes any bytes.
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
    }
    return 0;
}
