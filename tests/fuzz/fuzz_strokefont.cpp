// The stroked font reader survives any bytes, also behind a well-formed first record.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/font.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    StrokeFont font;
    ParseStrokeFont(bytes, font);
    ParseStrokeFont("12345  1JZ\n12345  3JZRFRT\n" + bytes, font);
    std::string record = "12345" + std::string(bytes.substr(0, 3)) + bytes;
    ParseStrokeFont(record, font);
    return 0;
}
