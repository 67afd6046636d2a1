// Any bytes through the free-format text reader: numbers, lines, line tests.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dos_files.h"

namespace {
std::string ScratchFile() {
    static std::string path = [] {
        char tmpl[] = "/tmp/tavro-fuzz-textfile-XXXXXX";
        int fd = mkstemp(tmpl);
        if (fd >= 0) close(fd);
        static std::string name = tmpl;
        std::atexit([] { unlink(name.c_str()); });
        return name;
    }();
    return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = ScratchFile();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    IOResult();
    TextFile t;
    t.Assign(path);
    t.Reset();
    // The first byte picks the order of reads, so mixed records get explored.
    unsigned pick = size ? data[0] : 0;
    for (int step = 0; step < 200 && !t.Eof(); ++step) {
        switch ((pick >> (step % 4 * 2)) & 3) {
        case 0: t.ReadInt(); break;
        case 1: t.ReadReal(); break;
        case 2: t.ReadLine(pick % 80); break;
        default: t.Eoln(); t.SkipLine(); break;
        }
        IOResult();
    }
    t.Close();
    IOResult();
    return 0;
}
