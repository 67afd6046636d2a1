// Hard copies of a 600-node, 600-element model, loaded and with results, with
// every layer on (load symbols, displaced shape and every diagram): a 300-dpi
// LaserJet page and a PostScript page, from closing the screen to the finished
// output and the screen restored.
// Usage: bench_hardcopy [repetitions] [keep]   (prints mean and best time per page;
// with keep the pages stay in the temporary directory as bench_hardcopy.pcl and .ps)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_model.h"
#include "bench/bench_results.h"
#include "bench/bench_screen.h"
#include "graphics/load_symbols.h"
#include "graphics/model_draw.h"
#include "graphics/view.h"
#include "hardcopy/hard_copy.h"
#include "hardcopy/printer_tables.h"
#include "platform/dos_files.h"
#include "platform/dos_system.h"
#include "plotutil/result_diagram.h"

namespace {

void Measure(const char* what, int printer, int mode, int reps, const HardCopyPlaces& places, bool keep) {
    HardCopyRequest r;
    r.printer = printer;
    r.mode = mode;
    r.port = 5;
    r.toFile = true;
    r.size = MaxPrintSize(printer, mode, 1);
    r.outputFile = places.fileDirectory + (printer == 8 ? "bench_hardcopy.ps" : "bench_hardcopy.pcl");
    double total = 0, best = 1e9;
    for (int k = 0; k < reps; ++k) {
        const auto t0 = std::chrono::steady_clock::now();
        const Status s = PrintView(r, places);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (!s.Ok()) {
            std::fprintf(stderr, "%s: the hard copy failed\n", what);
            std::exit(1);
        }
        total += ms;
        best = std::min(best, ms);
    }
    std::printf("%s: mean %.1f ms, best %.1f ms (%d runs, %lld bytes)\n", what, total / reps, best, reps,
                (long long)FileSizeAt(r.outputFile));
    if (!keep) EraseFile(r.outputFile);
    IOResult();
}

}  // namespace

int main(int argc, char** argv) {
    const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    BuildBenchModel(true);
    LoadEverything(false);
    FindResultExtremes();
    InstallLoadSymbolLayers();
    RegisterResultPainters();
    if (!OpenBenchScreen("HARD COPY BENCHMARK", "600 nodes, 600 elements")) return 1;
    const std::string tmp = std::getenv("TMPDIR") ? std::string(std::getenv("TMPDIR")) + "/" : "/tmp/";
    const HardCopyPlaces places{ProgramDir(), tmp, "BENCH"};
    InstallHardCopy([places] { return places; });
    SetOrientation(View(), -45, -35.264, 0);
    FitView();
    ClearLayers();
    for (int l = 0; l < LayerCount; ++l) Layers().on[l] = true;
    Redraw();
    std::printf("%d nodes, %d elements, every layer on\n", int(Model().nodeCount), int(Model().elementCount));
    const bool keep = argc > 2 && std::string(argv[2]) == "keep";
    Measure("HP LaserJet Letter 300 dpi", 5, 4, reps, places, keep);
    Measure("Postscript Letter 16 grayscale", 8, 2, reps, places, keep);
    LeaveGraphicsScreen();
    return 0;
}
