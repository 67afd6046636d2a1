// The real window backend under a virtual X display: start tavro, type keys
// with xdotool, capture the screen and check that the model utility shows the
// expected picture. Skips only when the X tools cannot be installed.
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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

bool HaveTool(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

bool ToolsPresent() { return HaveTool("Xvfb") && HaveTool("xdotool") && HaveTool("import"); }

// Installs the X tools when they are missing; false when they cannot be had.
bool EnsureTools() {
    if (ToolsPresent()) return true;
    const std::string script = std::string(TAVRO_TEST_SOURCE_DIR) + "/scripts/install-deps";
    std::system(("timeout 600 " + script + " >/dev/null 2>&1 </dev/null").c_str());
    return ToolsPresent();
}

struct Process {
    pid_t pid = -1;
    ~Process() { Stop(); }
    void Stop() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    // Exit code once it ended within `seconds`, -1 otherwise.
    int Wait(int seconds) {
        const auto end = Clock::now() + std::chrono::seconds(seconds);
        int status = 0;
        while (pid > 0 && Clock::now() < end) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return -1;
    }
};

// Starts Xvfb on a free display; returns the display number or -1.
int StartXvfb(Process& x, const char* screen = "1280x1024x24") {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    x.pid = fork();
    if (x.pid == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        freopen("/dev/null", "w", stderr);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen,
               "-nolisten", "tcp", (char*)nullptr);
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    const auto end = Clock::now() + std::chrono::seconds(15);
    char c;
    fcntl(fds[0], F_SETFL, O_NONBLOCK);
    while (Clock::now() < end) {
        const ssize_t n = read(fds[0], &c, 1);
        if (n == 1) {
            if (c == '\n') break;
            number += c;
        } else if (n == 0) {
            break;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    close(fds[0]);
    return number.empty() ? -1 : std::stoi(number);
}

struct Capture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    bool Is(int x, int y, int r, int g, int b) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return false;
        const uint8_t* p = &rgb[(size_t(y) * width + x) * 3];
        return p[0] == r && p[1] == g && p[2] == b;
    }
};

Capture CaptureRoot(int display) {
    Capture cap;
    const std::string cmd =
        "timeout 10 import -display :" + std::to_string(display) + " -window root -depth 8 ppm:- 2>/dev/null";
    FILE* f = popen(cmd.c_str(), "r");
    if (!f) return cap;
    int maxval = 0;
    if (std::fscanf(f, "P6 %d %d %d", &cap.width, &cap.height, &maxval) == 3 && maxval == 255) {
        std::fgetc(f);
        cap.rgb.resize(size_t(cap.width) * cap.height * 3);
        if (std::fread(cap.rgb.data(), 1, cap.rgb.size(), f) != cap.rgb.size()) cap.width = 0;
    } else {
        cap.width = 0;
    }
    pclose(f);
    return cap;
}

// Where the emulated 640 x 480 screen lies in the capture: the title bar's
// first row is magenta from end to end.
struct Placement {
    int ox = -1, oy = -1, scale = 0;
};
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
    if (run % 640 == 0) p.scale = run / 640;
    return p;
}

// The colour of raster pixel (x, y) matches palette colour rgb.
bool PixelIs(const Capture& cap, const Placement& p, int x, int y, int r, int g, int b) {
    const int s = p.scale;
    return cap.Is(p.ox + x * s + s / 2, p.oy + y * s + s / 2, r, g, b);
}

bool Xdotool(int display, const std::string& args) {
    const std::string cmd = "DISPLAY=:" + std::to_string(display) + " timeout 10 xdotool " + args +
                            " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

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
    const double W = 433, H = 457, m = 0.08, d = 15;
    const double x0 = -m * d, x1 = d + m * d;
    const double e = ((2 * m * d + d) / (W / H) - d) * 0.5;
    const double s = (x1 - x0) / W;
    px = 1 + int(std::lround((x - x0) / s));
    py = 21 + int(std::lround((d + e - y) / s));
}

bool ModelScreenShown(const Capture& cap, Placement& p) {
    p = FindScreen(cap);
    if (p.scale == 0) return false;
    int px, py;
    TopViewPixel(15, 15, px, py);
    return PixelIs(cap, p, px - 1, py - 1, 85, 255, 85);
}

class WindowBackend : public ::testing::Test {
protected:
    TempDir temp{"win"};
    fs::path dir = temp.path;
    void SetUp() override {
        std::error_code ec;
        fs::copy_file(fs::path(TAVRO_TEST_BIN_DIR) / "LITT.CHR", dir / "LITT.CHR", ec);
        std::ofstream(dir / "SQUARE.Z3E", std::ios::binary) << SquareModel;
    }

    // tavro in a window on the display, standard error into `errors`.
    Launch InWindow(int display, const std::string& errors, const Env& extra = {}) const {
        Launch l{"tavro",
                 {"M=N"},
                 dir,
                 {{"DISPLAY", ":" + std::to_string(display)},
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
    static bool OpenSquare(int display, pid_t pid) {
        return FocusWindow(display, pid) && Xdotool(display, "key --delay 150 a c") &&
               Xdotool(display, "type --delay 80 SQUARE") && Xdotool(display, "key --delay 150 Return m");
    }
    // Gives the program's window the keyboard once it appears.
    static bool FocusWindow(int display, pid_t pid) {
        bool found = false;
        for (auto end = Clock::now() + std::chrono::seconds(20); !found && Clock::now() < end;) {
            found = Xdotool(display, "search --pid " + std::to_string(pid) + " windowfocus");
            if (!found) std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return found;
    }

    // Waits for the model utility's screen; the last capture is kept on failure.
    static bool WaitForModelScreen(int display, Capture& cap, Placement& place) {
        bool shown = false;
        for (auto end = Clock::now() + std::chrono::seconds(30); !shown && Clock::now() < end;) {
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
};

TEST_F(WindowBackend, ModelUtilityScreenInARealWindow) {
    if (!EnsureTools()) GTEST_SKIP() << "Xvfb, xdotool or imagemagick cannot be installed";
    Process xvfb;
    const int display = StartXvfb(xvfb);
    ASSERT_GE(display, 0) << "Xvfb did not start";

    StartedProgram tavro(InWindow(display, "err.txt"));
    ASSERT_TRUE(OpenSquare(display, tavro.Pid())) << "no tavro window";
    Capture cap;
    Placement place;
    ASSERT_TRUE(WaitForModelScreen(display, cap, place))
        << "the model utility screen did not appear (last capture in " << LastCapture() << ")";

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
    ASSERT_TRUE(Xdotool(display, "key --delay 200 q n q q"));
    EXPECT_EQ(tavro.Wait(20).exitCode, 0);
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
bool SendCloseRequest(int display, pid_t pid) {
    Display* dpy = XOpenDisplay((":" + std::to_string(display)).c_str());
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
Geometry WindowGeometry(int display, pid_t pid) {
    Geometry g;
    Display* dpy = XOpenDisplay((":" + std::to_string(display)).c_str());
    if (!dpy) return g;
    XWindowAttributes a{};
    Window child = 0;
    if (Window w = WindowOfPid(dpy, pid); w && XGetWindowAttributes(dpy, w, &a) &&
        XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), 0, 0, &g.x, &g.y, &child))
        g.w = a.width, g.h = a.height;
    XCloseDisplay(dpy);
    return g;
}

// Waits until the window has the size (the window system applies a resize a moment later).
Geometry WaitForSize(int display, pid_t pid, int w, int h) {
    Geometry g;
    for (auto end = Clock::now() + std::chrono::seconds(20); Clock::now() < end;) {
        g = WindowGeometry(display, pid);
        if (g.w == w && g.h == h) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return g;
}

// The close button in the model utility with an unsaved node: the save question
// comes first, and the answer Y keeps the node; then the program ends by itself.
TEST_F(WindowBackend, CloseRequestAsksToSaveTheEdits) {
    if (!EnsureTools()) GTEST_SKIP() << "Xvfb, xdotool or imagemagick cannot be installed";
    Process xvfb;
    const int display = StartXvfb(xvfb);
    ASSERT_GE(display, 0) << "Xvfb did not start";
    StartedProgram tavro(InWindow(display, "err.txt"));
    ASSERT_TRUE(OpenSquare(display, tavro.Pid())) << "no tavro window";
    Capture cap;
    Placement place;
    ASSERT_TRUE(WaitForModelScreen(display, cap, place)) << "the model utility screen did not appear";
    // NODE, Node: a fifth node at 1,2,3; its next prompt waits when the close comes.
    ASSERT_TRUE(Xdotool(display, "key --delay 200 n n"));
    ASSERT_TRUE(Xdotool(display, "type --delay 80 1,2,3"));
    ASSERT_TRUE(Xdotool(display, "key --delay 300 Return"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(SendCloseRequest(display, tavro.Pid()));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(Xdotool(display, "key y"));  // kept for the save question, whenever it comes
    EXPECT_EQ(tavro.Wait(30).exitCode, 0);
    std::ifstream in(dir / "SQUARE.Z3E", std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("   5          TOTAL NUMBER OF NODES"), std::string::npos) << saved;
}

// On a 1280 x 540 display scale 2 cannot show the 480 rows of graphics: it is
// lowered, with a line saying so. The centred text window (rows 70 to 470)
// grows for graphics and moves up to stay on the screen, and returns to its
// text-mode size and place after them. An invalid
// scale is reported and the automatic one used.
TEST_F(WindowBackend, WindowFitsTheDisplayAndReturnsAfterGraphics) {
    if (!EnsureTools()) GTEST_SKIP() << "Xvfb, xdotool or imagemagick cannot be installed";
    Process xvfb;
    const int display = StartXvfb(xvfb, "1280x540x24");
    ASSERT_GE(display, 0) << "Xvfb did not start";
    auto launch = [&](const char* scale, const char* err) { return InWindow(display, err, {{"TAVRO_WINDOW_SCALE", scale}}); };
    auto firstLine = [&](const char* err) {
        std::ifstream in(dir / err);
        std::string line;
        std::getline(in, line);
        return line;
    };
    {
        StartedProgram invalid(launch("1.5", "invalid.txt"));
        const Geometry g = WaitForSize(display, invalid.Pid(), 640, 400);  // automatic: 1 on this screen
        EXPECT_EQ(g.w, 640);
        EXPECT_EQ(firstLine("invalid.txt"),
                  "tavro: TAVRO_WINDOW_SCALE=1.5 is not a whole number from 1 to 8; the automatic scale is used");
    }
    StartedProgram tavro(launch("2", "err.txt"));
    const Geometry text = WaitForSize(display, tavro.Pid(), 640, 400);
    ASSERT_EQ(text.w, 640) << "scale 1";
    EXPECT_EQ(firstLine("err.txt"), "tavro: TAVRO_WINDOW_SCALE=2 does not fit the display (1280x540 usable); scale 1 is used");
    ASSERT_TRUE(OpenSquare(display, tavro.Pid()));
    const Geometry graphics = WaitForSize(display, tavro.Pid(), 640, 480);
    EXPECT_EQ(graphics.h, 480);
    EXPECT_GE(graphics.y, 0);
    EXPECT_LE(graphics.y + graphics.h, 540) << "moved up from " << text.y;
    ASSERT_TRUE(Xdotool(display, "key --delay 300 q n"));
    const Geometry back = WaitForSize(display, tavro.Pid(), 640, 400);
    EXPECT_TRUE(back == text) << back.x << "," << back.y << " " << back.w << "x" << back.h << " was " << text.x << ","
                              << text.y;
    ASSERT_TRUE(Xdotool(display, "key --delay 200 q q"));
    EXPECT_EQ(tavro.Wait(20).exitCode, 0);
}

// Only the window manager's close and Ctrl-C ask first: termination and hang-up
// still end the program at once, with a model open in the utility.
TEST_F(WindowBackend, TerminationAndHangUpStillEndAtOnce) {
    if (!EnsureTools()) GTEST_SKIP() << "Xvfb, xdotool or imagemagick cannot be installed";
    Process xvfb;
    const int display = StartXvfb(xvfb);
    ASSERT_GE(display, 0) << "Xvfb did not start";
    for (int sig : {SIGTERM, SIGHUP}) {
        StartedProgram tavro(InWindow(display, "err.txt"));
        ASSERT_TRUE(OpenSquare(display, tavro.Pid())) << "no tavro window";
        ASSERT_EQ(WaitForSize(display, tavro.Pid(), 640, 480).h, 480) << "the model utility's graphics";
        ASSERT_EQ(kill(tavro.Pid(), sig), 0);
        const Outcome o = tavro.Wait(5);
        EXPECT_FALSE(o.timedOut) << sig;
        EXPECT_EQ(o.signal, sig);
    }
}

// On a German layout '@' and '{' are AltGr-Q and AltGr-7: they reach the title as
// characters, with the 'ä' of its own key, and the model file keeps them in CP437.
TEST_F(WindowBackend, AltGrCharactersOfAGermanLayoutAreTyped) {
    if (!EnsureTools()) GTEST_SKIP() << "Xvfb, xdotool or imagemagick cannot be installed";
    if (access("/usr/bin/setxkbmap", X_OK) != 0) GTEST_SKIP() << "setxkbmap is not installed";
    Process xvfb;
    const int display = StartXvfb(xvfb);
    ASSERT_GE(display, 0) << "Xvfb did not start";
    Launch layout;
    layout.program = "/usr/bin/setxkbmap";
    layout.args = {"de"};
    layout.dir = dir;
    layout.env = {{"DISPLAY", ":" + std::to_string(display)}};
    layout.seconds = 20;
    ASSERT_EQ(RunProgram(layout).exitCode, 0);
    StartedProgram tavro(InWindow(display, "err.txt"));
    ASSERT_TRUE(FocusWindow(display, tavro.Pid())) << "no tavro window";
    ASSERT_TRUE(Xdotool(display, "key --delay 150 a c"));
    ASSERT_TRUE(Xdotool(display, "type --delay 80 NEWM"));
    ASSERT_TRUE(Xdotool(display, "key --delay 150 Return y"));
    ASSERT_TRUE(Xdotool(display, "type --delay 150 'T\xC3\xA4@{'"));
    ASSERT_TRUE(Xdotool(display, "key --delay 150 Return m"));
    ASSERT_EQ(WaitForSize(display, tavro.Pid(), 640, 480).h, 480) << "the model utility's graphics";
    ASSERT_TRUE(Xdotool(display, "key q"));
    ASSERT_EQ(WaitForSize(display, tavro.Pid(), 640, 400).h, 400) << "the save question";
    ASSERT_TRUE(Xdotool(display, "key --delay 300 y q q"));
    EXPECT_EQ(tavro.Wait(20).exitCode, 0) << ReadBytes(dir / "err.txt");
    std::ifstream in(dir / "NEWM.Z3E", std::ios::binary);
    std::string title;
    std::getline(in, title);
    EXPECT_EQ(title, "T\x84@{\r");
}
#endif

}  // namespace
