// The graphics screen as a terminal picture: the model utility's screen of the
// bundled example encoded as sixel and as a kitty image, timed, and the bytes a
// terminal is sent for a full redraw, for the switch from the MAIN to the VIEW
// menu and for one blink of the prompt cursor.
// Usage: bench_terminal_picture [repetitions] [example base, default ../../examples/FRAME3D]
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/bench_screen.h"
#include "bench/timing.h"
#include "graphics/model_draw.h"
#include "graphics/view.h"
#include "model/model_file.h"
#include "model/model_files.h"
#include "model/records.h"
#include "platform/backend.h"
#include "platform/backend_script.h"
#include "platform/graph.h"
#include "platform/raster.h"
#include "platform/terminal_graphics.h"
#include "ui/console.h"
#include "ui/menu.h"

namespace {
struct MenuDrawn {};

// Draws a menu as the utility does; the benchmark's script has no key, so the
// menu's wait for one ends here.
template <class Run> void DrawMenu(Run run) {
    InstallBackend(std::make_unique<ScriptBackend>(std::vector<ScriptToken>{}, "", [](int) { throw MenuDrawn{}; }));
    try {
        run();
    } catch (const MenuDrawn&) {
    }
}
}  // namespace

int main(int argc, char** argv) {
    const int reps = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const std::string base = argc > 2 ? argv[2] : ExecutableDir() + "/../../examples/FRAME3D";
    CurrentFamily() = FamilyOf(base);
    LookUpFamily(CurrentFamily());
    if (!OpenBenchScreen("TERMINAL PICTURE BENCHMARK", "FRAME3D")) return 1;
    if (!ShowStatus(ReadModelFile({.loads = true})) || Model().nodeCount == 0) {
        std::fprintf(stderr, "cannot read %s.Z3E\n", base.c_str());
        return 1;
    }
    FitView();
    Redraw();
    DrawMenu([] { RunCommandColumn("MAIN", 65, {{"View"}, {"Model"}, {"Node"}, {"Element"}, {"Renumber"}, {"Quit"}}); });
    const Raster main = ScreenRaster();
    DrawMenu([] {
        RunCommandMenu("VIEW", {{"Top"}, {"Front"}, {"VAngle"}, {"Dynamic"}, {"SFit"}, {"XClear"}, {"HardCopy"}},
                       {{"Isometric"}, {"Right"}, {"ARotate"}, {"Zoom"}, {"Update"}, {"Orientation"}, {"QGoUp"}});
    });
    const Raster view = ScreenRaster();
    Raster blink = main;  // the prompt's block cursor blinked off
    for (int y = 251; y <= 258; ++y)
        for (int x = 595; x <= 602; ++x) blink.At(x, y) = 0;

    const ImagePlacement p = PlaceImage(640, 480, 80, 30, 8, 16);
    std::string sixel, kitty;
    const Timing ts = Measure(reps, [&](int) { sixel = EncodeSixel(main, p, 0, p.height - 1); });
    const Timing tk = Measure(std::max(1, reps / 4), [&](int) { kitty = EncodeKitty(main, p, kKittyImageId); });
    std::printf("Full redraw of the bundled example, 640 x 480 at scale 1:\n");
    std::printf("  sixel encode: mean %.3f ms, best %.3f ms (%d runs), %zu bytes\n", ts.mean, ts.best, reps,
                sixel.size());
    std::printf("  kitty encode (PNG): mean %.3f ms, best %.3f ms (%d runs), %zu bytes\n", tk.mean, tk.best,
                std::max(1, reps / 4), kitty.size());
    const ImagePlacement p2 = PlaceImage(640, 480, 160, 62, 8, 16);
    const Timing t2 = Measure(std::max(1, reps / 4), [&](int) { sixel = EncodeSixel(main, p2, 0, p2.height - 1); });
    std::printf("  sixel encode at scale 2 (1280 x 960): mean %.3f ms, best %.3f ms, %zu bytes\n", t2.mean, t2.best,
                sixel.size());

    for (ImageProtocol protocol : {ImageProtocol::Sixel, ImageProtocol::Kitty}) {
        TerminalPicture picture(protocol);
        const size_t full = picture.Update(main, p, true).size();
        const size_t menu = picture.Update(view, p, false).size();
        picture.Update(main, p, false);
        const size_t cursor = picture.Update(blink, p, false).size();
        std::printf("%s bytes sent: full redraw %zu, MAIN to VIEW menu %zu, prompt cursor blink %zu\n",
                    protocol == ImageProtocol::Sixel ? "sixel" : "kitty", full, menu, cursor);
    }
    return 0;
}
