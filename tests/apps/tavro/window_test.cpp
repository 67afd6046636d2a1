// The real window backend under a virtual X display: start tavro, type keys
// with xdotool, capture the screen and check that the model utility shows the
// expected picture. Skipped when the X tools are not installed (scripts/install-deps
// installs them). Every wait is for a condition (a mapped window, a size, a
// picture) with a generous time limit, so a busy machine only makes it slower.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#ifdef TAVRO_TEST_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#include "tests/support/program_runner.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// How long any one wait may take before the test gives up.
constexpr int Patience = 120;

bool ToolsPresent() { return !ToolPath("Xvfb").empty() && !ToolPath("xdotool").empty() && !ToolPath("import").empty(); }
#define SKIP_WITHOUT_X_TOOLS()                                                                             \
    if (!ToolsPresent())                                                                                   \
    GTEST_SKIP() << "Xvfb, xdotool or ImageMagick's import is not installed (scripts/install-deps installs them)"

// Pixels are stored row by row, three bytes each. A width of 0 marks a failed capture, and
// coordinates outside the picture match no colour, so scans may run past the edge.
struct Capture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    bool Is(int x, int y, int r, int g, int b) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return false;
        // In a picture 1280 wide, pixel (2, 1) starts at byte (1280 + 2) * 3 = 3846.
        const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
        return p[0] == r && p[1] == g && p[2] == b;
    }
};

Capture CaptureRoot(const VirtualDisplay& display) {
    Capture cap;
    const Captured shot =
        RunTool({"import", "-display", display.Name(), "-window", "root", "-depth", "8", "ppm:-"}, {}, Patience);
    int maxval = 0, header = 0;
    if (std::sscanf(shot.output.c_str(), "P6 %d %d %d%n", &cap.width, &cap.height, &maxval, &header) == 3 &&
        maxval == 255 && cap.width > 0 && cap.height > 0) {
        cap.rgb.assign(shot.output.begin() + std::min(shot.output.size(), size_t(header) + 1), shot.output.end());
        if (cap.rgb.size() != size_t(cap.width) * cap.height * 3) cap.width = 0;
    } else {
        cap.width = 0;
    }
    return cap;
}

// Where the emulated 640 x 480 screen lies in the capture: the title bar's
// first row is magenta from end to end.
struct Placement {
    int ox = -1, oy = -1, scale = 0;
};
// Scans row by row, so the first magenta pixel found is the left end of the title bar's first row.
// The length of the magenta run from there gives the scale.
Placement FindScreen(const Capture& cap) {
    Placement p;
    for (int y = 0; y < cap.height && p.ox < 0; ++y)
        for (int x = 0; x < cap.width; ++x)
            if (cap.Is(x, y, 170, 0, 170)) {
                p.ox = x;
                p.oy = y;
                break;
            }
    if (p.ox < 0) return p;
    int x = p.ox;
    while (cap.Is(x, p.oy, 170, 0, 170)) ++x;
    const int run = x - p.ox;
    // A run of 1280 gives scale 2. A run of 700 leaves the scale at 0, which callers take as no
    // usable screen. The run is at least 1, so 0 cannot pass as a multiple.
    if (run % 640 == 0) p.scale = run / 640;
    return p;
}

// The colour of raster pixel (x, y) matches palette colour rgb.
bool PixelIs(const Capture& cap, const Placement& p, int x, int y, int r, int g, int b) {
    const int s = p.scale;
    // Samples the middle of the scaled block: at scale 2, raster pixel (0, 300) is read at offset
    // (1, 601) from the placement.
    return cap.Is(p.ox + x * s + s / 2, p.oy + y * s + s / 2, r, g, b);
}

bool Xdotool(const VirtualDisplay& display, const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunTool(argv, {{"DISPLAY", display.Name()}}, Patience).outcome.exitCode == 0;
}

// A square of side 10 whose four elements form a ring. The closing element joins nodes 4 and 1,
// hence the largest node difference of 3.
const char* SquareModel =
    "SQUARE FRAME\r\n\r\n"
    "   4          TOTAL NUMBER OF NODES\r\n"
    "   4          TOTAL NUMBER OF ELEMENTS\r\n"
    "   3          LARGEST DIFFERENCE BETWEEN 2 NODES\r\n\r\n"
    "X/Y/Z COORDINATES OF NODES\r\n"
    " 5.0000E+00   5.0000E+00   0.0000E+00\r\n"
    " 1.5000E+01   5.0000E+00   0.0000E+00\r\n"
    " 1.5000E+01   1.5000E+01   0.0000E+00\r\n"
    " 5.0000E+00   1.5000E+01   0.0000E+00       4\r\n\r\n"
    "TYPE   ELEMENT NODES   ROTATION ANGLE   MATERIAL   GEOMETRY\r\n"
    " 1        1     2      0.0000E+00         1          1\r\n"
    " 1        2     3      0.0000E+00         1          1\r\n"
    " 1        3     4      0.0000E+00         1          1\r\n"
    " 1        4     1      0.0000E+00         1          1       4\r\n\r\n";

// Raster pixel of a model point in the fitted top view (client area at (1, 21),
// 433 x 457 pixels; box of nodes and origin 0..15 with 8 % margin).
void TopViewPixel(double x, double y, int& px, int& py) {
    // The width sets the scale: -1.2 to 16.2 over 433 pixels, about 0.0402 units each. e centres
    // the box in the height at the same scale, and y is turned round because rows count downwards.
    // Point (15, 15) lands on (404, 63) and (5, 5) on (155, 312).
    const double W = 433, H = 457, m = 0.08, d = 15;
    const double x0 = -m * d, x1 = d + m * d;
    const double e = ((2 * m * d + d) / (W / H) - d) * 0.5;
    const double s = (x1 - x0) / W;
    px = 1 + int(std::lround((x - x0) / s));
    py = 21 + int(std::lround((d + e - y) / s));
}

bool ModelScreenShown(const Capture& cap, Placement& p) {
    p = FindScreen(cap);
    // Has to come before the pixel test, which needs a valid placement. p is filled in even when
    // the answer is false.
    if (p.scale == 0) return false;
    int px, py;
    TopViewPixel(15, 15, px, py);
    // The diagonal neighbour of node 3 lies off the horizontal and vertical element lines that
    // meet there, so it shows the node mark itself.
    return PixelIs(cap, p, px - 1, py - 1, 85, 255, 85);
}

class WindowBackend : public ::testing::Test {
protected:
    TempDir temp{"win"};
    // Initialised from temp, so it has to be declared after it.
    fs::path dir = temp.path;
    void SetUp() override {
        std::error_code ec;
        // With the error code a failed copy does not throw, and the test goes on without the font
        // file.
        fs::copy_file(fs::path(TAVRO_TEST_BIN_DIR) / "LITT.CHR", dir / "LITT.CHR", ec);
        std::ofstream(dir / "SQUARE.Z3E", std::ios::binary) << SquareModel;
    }

    // tavro in a window on the display, standard error into `errors`.
    Launch InWindow(const VirtualDisplay& display, const std::string& errors, const Env& extra = {}) const {
        Launch l{"tavro",
                 {"M=N"},
                 dir,
                 {{"DISPLAY", display.Name()},
                  {"TAVRO_DISPLAY", "window"},
                  {"TAVRO_HOME", dir.string()},
                  {"SDL_AUDIODRIVER", "dummy"}},
                 {},
                 "/dev/null",
                 (dir / "out.txt").string(),
                 (dir / errors).string()};
        l.env.insert(l.env.end(), extra.begin(), extra.end());
        return l;
    }

    // Gives the program's window the keyboard once it appears, agrees, retrieves
    // SQUARE and opens the model utility; false when no window came.
    static bool OpenSquare(const VirtualDisplay& display, StartedProgram& tavro) {
        return FocusWindow(display, tavro) && Xdotool(display, {"key", "--delay", "150", "a", "c"}) &&
               Xdotool(display, {"type", "--delay", "80", "SQUARE"}) &&
               Xdotool(display, {"key", "--delay", "150", "Return", "m"});
    }
    // Gives the program's window the keyboard once it is mapped; false when the
    // program ended or no window came in all that time.
    static bool FocusWindow(const VirtualDisplay& display, StartedProgram& tavro) {
        const std::vector<std::string> focus = {"search", "--onlyvisible", "--pid", std::to_string(tavro.Pid()),
                                                "windowfocus"};
        for (auto end = Clock::now() + std::chrono::seconds(Patience); Clock::now() < end && tavro.Running();) {
            if (Xdotool(display, focus)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return false;
    }

    // Waits for the model utility's screen; the last capture is kept on failure.
    static bool WaitForModelScreen(const VirtualDisplay& display, StartedProgram& tavro, Capture& cap,
                                   Placement& place) {
        bool shown = false;
        for (auto end = Clock::now() + std::chrono::seconds(Patience); !shown && Clock::now() < end && tavro.Running();) {
            cap = CaptureRoot(display);
            shown = cap.width > 0 && ModelScreenShown(cap, place);
            if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        if (!shown && cap.width > 0) {
            // Leave the last capture for whoever reads the failure.
            std::ofstream out(LastCapture(), std::ios::binary);
            out << "P6\n" << cap.width << " " << cap.height << "\n255\n";
            out.write(reinterpret_cast<const char*>(cap.rgb.data()), std::streamsize(cap.rgb.size()));
        }
        return shown;
    }
    static fs::path LastCapture() { return fs::temp_directory_path() / "tavro-window-last.ppm"; }
    // Starts at the menus, opens SQUARE in the model utility and waits for its
    // screen, kept in cap and place; wrap in ASSERT_NO_FATAL_FAILURE.
    Capture cap;
    Placement place;
    void OpenModelScreen(const VirtualDisplay& display, StartedProgram& tavro) {
        ASSERT_TRUE(OpenSquare(display, tavro)) << "no tavro window: " << ReadBytes(dir / "err.txt");
        ASSERT_TRUE(WaitForModelScreen(display, tavro, cap, place))
            << "the model utility screen did not appear (last capture in " << LastCapture() << ")";
    }
};

TEST_F(WindowBackend, ModelUtilityScreenInARealWindow) {
    SKIP_WITHOUT_X_TOOLS();
    const VirtualDisplay display;
    ASSERT_TRUE(display.Ready()) << "Xvfb did not start: " << display.Log();

    StartedProgram tavro(InWindow(display, "err.txt"));
    ASSERT_NO_FATAL_FAILURE(OpenModelScreen(display, tavro));

    // Frames in white, node marks in light green, element lines in green.
    EXPECT_TRUE(PixelIs(cap, place, 0, 300, 255, 255, 255));
    EXPECT_TRUE(PixelIs(cap, place, 435, 300, 255, 255, 255));
    EXPECT_TRUE(PixelIs(cap, place, 438, 150, 255, 255, 255));
    EXPECT_TRUE(PixelIs(cap, place, 438, 400, 255, 255, 255));
    const double pts[4][2] = {{5, 5}, {15, 5}, {15, 15}, {5, 15}};
    for (const auto& pt : pts) {
        int px, py;
        TopViewPixel(pt[0], pt[1], px, py);
        EXPECT_TRUE(PixelIs(cap, place, px - 1, py - 1, 85, 255, 85)) << pt[0] << "," << pt[1];
        EXPECT_TRUE(PixelIs(cap, place, px + 1, py + 1, 85, 255, 85)) << pt[0] << "," << pt[1];
    }
    int ax, ay, bx, by;
    TopViewPixel(5, 5, ax, ay);
    TopViewPixel(15, 5, bx, by);
    EXPECT_TRUE(PixelIs(cap, place, (ax + bx) / 2, ay, 0, 170, 0));

    // Quit the utility without saving, then the menus; the program ends.
    ASSERT_TRUE(Xdotool(display, {"key", "--delay", "200", "q", "n", "q", "q"}));
    EXPECT_EQ(tavro.Wait(Patience).exitCode, 0);
}

#ifdef TAVRO_TEST_HAVE_X11
// The top-level window of a process, by its _NET_WM_PID; 0 when there is none.
Window WindowOfPid(Display* dpy, pid_t pid) {
    const Atom pidAtom = XInternAtom(dpy, "_NET_WM_PID", False);
    Window root = DefaultRootWindow(dpy), parent = 0, *children = nullptr, found = 0;
    unsigned n = 0;
    if (!XQueryTree(dpy, root, &root, &parent, &children, &n)) return 0;
    for (unsigned i = 0; i < n && !found; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(dpy, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after,
                               &data) == Success && data && items == 1 &&
            pid_t(*reinterpret_cast<unsigned long*>(data)) == pid)
            found = children[i];
        if (data) XFree(data);
    }
    if (children) XFree(children);
    return found;
}

// What a window manager sends for the close button (wmctrl -c asks it to): a
// WM_DELETE_WINDOW message to the client's window.
bool SendCloseRequest(const VirtualDisplay& display, pid_t pid) {
    Display* dpy = XOpenDisplay(display.Name().c_str());
    if (!dpy) return false;
    bool sent = false;
    if (Window w = WindowOfPid(dpy, pid)) {
        XEvent ev{};
        ev.xclient.type = ClientMessage;
        ev.xclient.window = w;
        ev.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
        ev.xclient.format = 32;
        ev.xclient.data.l[0] = long(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
        ev.xclient.data.l[1] = CurrentTime;
        sent = XSendEvent(dpy, w, False, NoEventMask, &ev) != 0;
    }
    XCloseDisplay(dpy);
    return sent;
}

struct Geometry {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Geometry& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

// Where the process's window is on the screen; w 0 when it has none.
Geometry WindowGeometry(const VirtualDisplay& display, pid_t pid) {
    Geometry g;
    Display* dpy = XOpenDisplay(display.Name().c_str());
    if (!dpy) return g;
    XWindowAttributes a{};
    Window child = 0;
    if (Window w = WindowOfPid(dpy, pid); w && XGetWindowAttributes(dpy, w, &a) &&
        XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), 0, 0, &g.x, &g.y, &child))
        g.w = a.width, g.h = a.height;
    XCloseDisplay(dpy);
    return g;
}

// Waits until the window has the size (the window system applies a resize a
// moment later); stops early when the program ended.
Geometry WaitForSize(const VirtualDisplay& display, StartedProgram& program, int w, int h) {
    Geometry g;
    for (auto end = Clock::now() + std::chrono::seconds(Patience); Clock::now() < end && program.Running();) {
        g = WindowGeometry(display, program.Pid());
        if (g.w == w && g.h == h) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return g;
}

// The close button in the model utility with an unsaved node: the save question
// comes first, and the answer Y keeps the node; then the program ends by itself.
TEST_F(WindowBackend, CloseRequestAsksToSaveTheEdits) {
    SKIP_WITHOUT_X_TOOLS();
    const VirtualDisplay display;
    ASSERT_TRUE(display.Ready()) << "Xvfb did not start: " << display.Log();
    StartedProgram tavro(InWindow(display, "err.txt"));
    ASSERT_NO_FATAL_FAILURE(OpenModelScreen(display, tavro));
    // NODE, Node: a fifth node at 1,2,3; its next prompt waits when the close comes.
    ASSERT_TRUE(Xdotool(display, {"key", "--delay", "200", "n", "n"}));
    ASSERT_TRUE(Xdotool(display, {"type", "--delay", "80", "1,2,3"}));
    ASSERT_TRUE(Xdotool(display, {"key", "--delay", "300", "Return"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(SendCloseRequest(display, tavro.Pid()));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(Xdotool(display, {"key", "y"}));  // kept for the save question, whenever it comes
    EXPECT_EQ(tavro.Wait(Patience).exitCode, 0);
    const std::string saved = ReadBytes(dir / "SQUARE.Z3E");
    EXPECT_NE(saved.find("   5          TOTAL NUMBER OF NODES"), std::string::npos) << saved;
}

// On a 1280 x 540 display scale 2 cannot show the 480 rows of graphics: it is
// lowered, with a line saying so. The centred text window (rows 70 to 470)
// grows for graphics and moves up to stay on the screen, and returns to its
// text-mode size and place after them. An invalid
// scale is reported and the automatic one used.
TEST_F(WindowBackend, WindowFitsTheDisplayAndReturnsAfterGraphics) {
    SKIP_WITHOUT_X_TOOLS();
    const VirtualDisplay display("1280x540x24");
    ASSERT_TRUE(display.Ready()) << "Xvfb did not start: " << display.Log();
    auto launch = [&](const char* scale, const char* err) { return InWindow(display, err, {{"TAVRO_WINDOW_SCALE", scale}}); };
    auto firstLine = [&](const char* err) {
        std::ifstream in(dir / err);
        std::string line;
        std::getline(in, line);
        return line;
    };
    {
        StartedProgram invalid(launch("1.5", "invalid.txt"));
        const Geometry g = WaitForSize(display, invalid, 640, 400);  // automatic: 1 on this screen
        EXPECT_EQ(g.w, 640);
        EXPECT_EQ(firstLine("invalid.txt"),
                  "tavro: TAVRO_WINDOW_SCALE=1.5 is not a whole number from 1 to 8; the automatic scale is used");
    }
    StartedProgram tavro(launch("2", "err.txt"));
    const Geometry text = WaitForSize(display, tavro, 640, 400);
    ASSERT_EQ(text.w, 640) << "scale 1: " << ReadBytes(dir / "err.txt");
    EXPECT_EQ(firstLine("err.txt"), "tavro: TAVRO_WINDOW_SCALE=2 does not fit the display (1280x540 usable); scale 1 is used");
    ASSERT_TRUE(OpenSquare(display, tavro));
    const Geometry graphics = WaitForSize(display, tavro, 640, 480);
    EXPECT_EQ(graphics.h, 480);
    EXPECT_GE(graphics.y, 0);
    EXPECT_LE(graphics.y + graphics.h, 540) << "moved up from " << text.y;
    ASSERT_TRUE(Xdotool(display, {"key", "--delay", "300", "q", "n"}));
    const Geometry back = WaitForSize(display, tavro, 640, 400);
    EXPECT_TRUE(back == text) << back.x << "," << back.y << " " << back.w << "x" << back.h << " was " << text.x << ","
                              << text.y;
    ASSERT_TRUE(Xdotool(display, {"key", "--delay", "200", "q", "q"}));
    EXPECT_EQ(tavro.Wait(Patience).exitCode, 0);
}

// Only the window manager's close and Ctrl-C ask first: termination and hang-up
// still end the program at once, with a model open in the utility.
TEST_F(WindowBackend, TerminationAndHangUpStillEndAtOnce) {
    SKIP_WITHOUT_X_TOOLS();
    const VirtualDisplay display;
    ASSERT_TRUE(display.Ready()) << "Xvfb did not start: " << display.Log();
    for (int sig : {SIGTERM, SIGHUP}) {
        StartedProgram tavro(InWindow(display, "err.txt"));
        ASSERT_TRUE(OpenSquare(display, tavro)) << "no tavro window: " << ReadBytes(dir / "err.txt");
        ASSERT_EQ(WaitForSize(display, tavro, 640, 480).h, 480) << "the model utility's graphics: " << ReadBytes(dir / "err.txt");
        ASSERT_EQ(kill(tavro.Pid(), sig), 0);
        const Outcome o = tavro.Wait(Patience);  // a question first would never end it
        EXPECT_FALSE(o.timedOut) << sig;
        EXPECT_EQ(o.signal, sig);
    }
}

// On a German layout '@' and '{' are AltGr-Q and AltGr-7: they reach the title as
// characters, with the 'ä' of its own key, and the model file keeps them in CP437.
TEST_F(WindowBackend, AltGrCharactersOfAGermanLayoutAreTyped) {
    SKIP_WITHOUT_X_TOOLS();
    if (ToolPath("setxkbmap").empty()) GTEST_SKIP() << "setxkbmap is not installed (scripts/install-deps installs it)";
    const VirtualDisplay display;
    ASSERT_TRUE(display.Ready()) << "Xvfb did not start: " << display.Log();
    const Captured layout = RunTool({"setxkbmap", "de"}, {{"DISPLAY", display.Name()}}, Patience);
    ASSERT_EQ(layout.outcome.exitCode, 0) << layout.errors;
    StartedProgram tavro(InWindow(display, "err.txt"));
    ASSERT_TRUE(FocusWindow(display, tavro)) << "no tavro window: " << ReadBytes(dir / "err.txt");
    ASSERT_TRUE(Xdotool(display, {"key", "--delay", "150", "a", "c"}));
    ASSERT_TRUE(Xdotool(display, {"type", "--delay", "80", "NEWM"}));
    ASSERT_TRUE(Xdotool(display, {"key", "--delay", "150", "Return", "y"}));
    ASSERT_TRUE(Xdotool(display, {"type", "--delay", "150", "T\xC3\xA4@{"}));
    ASSERT_TRUE(Xdotool(display, {"key", "--delay", "150", "Return", "m"}));
    ASSERT_EQ(WaitForSize(display, tavro, 640, 480).h, 480) << "the model utility's graphics: " << ReadBytes(dir / "err.txt");
    ASSERT_TRUE(Xdotool(display, {"key", "q"}));
    ASSERT_EQ(WaitForSize(display, tavro, 640, 400).h, 400) << "the save question: " << ReadBytes(dir / "err.txt");
    ASSERT_TRUE(Xdotool(display, {"key", "--delay", "300", "y", "q", "q"}));
    EXPECT_EQ(tavro.Wait(Patience).exitCode, 0) << ReadBytes(dir / "err.txt");
    std::ifstream in(dir / "NEWM.Z3E", std::ios::binary);
    std::string title;
    std::getline(in, title);
    EXPECT_EQ(title, "T\x84@{\r");
}
#endif

}  // namespace
