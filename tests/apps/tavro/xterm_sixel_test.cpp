// A real terminal: xterm as a VT340 under a virtual X display runs tavro, finds
// sixel by itself, and its screen, captured, shows the model utility exactly as
// the emulated raster. Skipped where Xvfb, xterm, xdotool or ImageMagick are missing.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/apps/tavro/run_tavro.h"
#include "tests/apps/tavro/terminal_picture.h"

namespace {

struct XtermSixel : ::testing::Test {
    TempDir reference{"xt-ref"}, run{"xt-run"};
    std::string display;  // of the virtual X display, once it runs
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xterm", "xdotool", "import"})
            if (ToolPath(tool).empty()) GTEST_SKIP() << tool << " is not installed";
        for (const TempDir* d : {&reference, &run}) {
            for (const char* f : {"FRAME3D.Z3E", "FRAME3D.Z3L", "MATERIAL.PRO", "GEOMETRY.PRO"})
                WriteBytes(d->File(f), ReadBytes(fs::path(TAVRO_TEST_SOURCE_DIR) / "examples" / f));
            WriteBytes(d->File("LITT.CHR"), ReadBytes(fs::path(TAVRO_TEST_BIN_DIR) / "LITT.CHR"));
        }
    }
    int X(const std::string& tool, std::vector<std::string> args) {
        args.insert(args.begin(), tool);
        return RunTool(args, {{"DISPLAY", display}}, 20, run.path).outcome.exitCode;
    }
    IndexedImage Capture() {
        const std::string png = run.File("screen.png");
        if (X("import", {"-window", "root", "png24:" + png}) != 0) return {};
        return PngToIndices(ReadBytes(png));
    }
};

// Where the raster stands in the capture: the offset at which a sample of its
// pixels all match; -1 when nowhere.
bool FindRaster(const IndexedImage& shot, const IndexedImage& raster, int& ox, int& oy) {
    for (oy = 0; oy < 80; ++oy)
        for (ox = 0; ox < 80; ++ox) {
            bool all = true;
            for (int y = 0; all && y < raster.height; y += 7)
                for (int x = 0; all && x < raster.width; x += 5) all = shot.At(ox + x, oy + y) == raster.At(x, y);
            if (all) return true;
        }
    return false;
}

TEST_F(XtermSixel, ModelUtilityInXtermAsVt340) {
    ASSERT_EQ(RunTavro(reference.path, "A C FRAME3D <Enter> M <snap main> Q N Q Q"), 0);
    const IndexedImage raster = ReadIndexedPng(reference.path / "snaps" / "main.png");
    ASSERT_EQ(raster.width, 640);

    const VirtualDisplay server("800x600x24");
    ASSERT_TRUE(server.Ready()) << "Xvfb did not start: " << server.Log();
    display = server.Name();

    // 110 x 40 cells of 6 x 13: the picture at scale 1 with room around it.
    Launch xterm;
    xterm.program = ToolPath("xterm");
    xterm.args = {"-ti", "vt340", "-geometry", "110x40+0+0", "-fn", "fixed", "-e", ProgramPath("tavro"), "M=N"};
    xterm.dir = run.path;
    xterm.env = {{"DISPLAY", display}, {"TAVRO_HOME", run.path.string()}, {"TAVRO_DISPLAY", "terminal"}};
    xterm.unset = {"TAVRO_GRAPHICS", "TAVRO_MEMORY", "NO_COLOR"};
    xterm.seconds = 120;
    StartedProgram terminal(xterm);
    // Keys go in once the first screen is up (its title bar is magenta), so
    // none is typed before the program takes the terminal.
    bool shown = false;
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
         !shown && std::chrono::steady_clock::now() < end;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const IndexedImage first = Capture();
        for (size_t i = 0; !shown && i < first.pixels.size(); ++i) shown = first.pixels[i] == 5;
    }
    ASSERT_TRUE(shown) << "tavro's first screen did not appear in xterm";
    // No window manager: the keyboard follows the pointer.
    ASSERT_EQ(X("xdotool", {"mousemove", "300", "250"}), 0);
    for (const char* keys : {"a", "c", "FRAME3D"}) {
        X("xdotool", {"type", "--delay", "100", keys});
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
    }
    X("xdotool", {"key", "Return"});
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    X("xdotool", {"type", "m"});

    IndexedImage shot;
    int ox = 0, oy = 0;
    bool found = false;
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         !found && std::chrono::steady_clock::now() < end;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        shot = Capture();
        found = shot.width > 0 && FindRaster(shot, raster, ox, oy);
    }
    ASSERT_TRUE(found) << "the model utility's picture did not appear in xterm";
    int wrong = 0;
    for (int y = 0; y < raster.height; ++y)
        for (int x = 0; x < raster.width; ++x) wrong += shot.At(ox + x, oy + y) != raster.At(x, y);
    EXPECT_LE(wrong, 64) << "pixels differ beyond the blinking prompt cursor";

    // Quit the utility and the menus: the program ends, and with it the xterm.
    for (const char* key : {"q", "n", "q", "q"}) {
        X("xdotool", {"type", key});
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    EXPECT_EQ(terminal.Wait(20).exitCode, 0);
}

}  // namespace
