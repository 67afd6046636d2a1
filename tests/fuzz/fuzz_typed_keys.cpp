// Any bytes typed at a terminal or piped in, and any file name on the disk: the
// key decoder gives only key codes the program knows, the typed text decoder
// likewise, and a name read from the disk names the same file again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend_terminal.h"
#include "platform/keys.h"
#include "platform/text_screen.h"

namespace {
bool Known(int k) { return (k >= 1 && k <= Key::LastCode) || k == Key::NoCharacter; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (bool terminal : {true, false}) {
        KeyDecoder d(terminal);
        std::vector<int> keys;
        // Fed in pieces whose lengths the first byte picks, as reads split them.
        const size_t step = size ? data[0] % 7 + 1 : 1;
        for (size_t at = 0; at < bytes.size(); at += step) d.Feed(bytes.substr(at, step), keys);
        d.Flush(keys);
        if (d.HasPending()) std::abort();
        for (int k : keys)
            if (!Known(k)) std::abort();
    }
    std::vector<int> typed;
    AppendTypedKeys(bytes, typed);
    if (typed.size() > bytes.size()) std::abort();
    for (int k : typed)
        if (!Key::IsCharacter(k) && k != Key::NoCharacter) std::abort();
    // A disk name shown in the program's spelling goes back to the same disk name.
    if (DiskName(NameFromDisk(bytes)) != bytes && IsValidUtf8(bytes)) std::abort();
    return 0;
}
