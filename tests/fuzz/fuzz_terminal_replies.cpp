// Any bytes as terminal input: answers and mouse reports split from the keys,
// in reads cut where the first byte says, then the keys decoded.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend_terminal.h"
#include "platform/terminal_replies.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t cut = 1 + data[0] % 16;
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    ReplySplitter splitter;
    KeyDecoder decoder(true);
    TerminalFacts facts;
    TerminalMouse mouse;
    std::vector<int> keys;
    auto place = [](int cx, int cy, int& x, int& y) { x = cx, y = cy; };
    for (size_t at = 0; at < bytes.size(); at += cut) {
        std::string keyBytes;
        std::vector<TerminalReply> replies;
        splitter.Feed(bytes.substr(at, cut), keyBytes, replies);
        decoder.Feed(keyBytes, keys);
        for (const TerminalReply& r : replies) {
            facts.Take(r);
            mouse.Take(r, place);
        }
        if (at % 64 == 0) {
            std::string rest;
            splitter.Flush(rest);
            decoder.Feed(rest, keys);
        }
    }
    std::string rest;
    splitter.Flush(rest);
    decoder.Feed(rest, keys);
    decoder.Flush(keys);
    mouse.Read();
    return 0;
}
