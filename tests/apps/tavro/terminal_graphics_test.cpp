// The graphics screens on a terminal that shows pictures: tavro on a
// pseudo-terminal that answers its queries; the pictures it sends, decoded,
// equal the emulated raster of the same keys on the script backend.
#include <gtest/gtest.h>

#include <signal.h>

#include "shell/config.h"
#include "tests/apps/tavro/run_tavro.h"
#include "tests/apps/tavro/terminal_picture.h"

namespace {

std::string Example(const std::string& name) {
    return ReadBytes(fs::path(TAVRO_TEST_SOURCE_DIR) / "examples" / name);
}

void PutExample(const fs::path& dir) {
    for (const char* f : {"FRAME3D.Z3E", "FRAME3D.Z3L", "MATERIAL.PRO", "GEOMETRY.PRO"}) WriteBytes(dir / f, Example(f));
    const fs::path font = fs::path(TAVRO_TEST_BIN_DIR) / "LITT.CHR";
    WriteBytes(dir / "LITT.CHR", ReadBytes(font));
}

// A step that waits for the picture before anything is typed.
TerminalStep Settle() { return {"", 0, 0, 0, 1500}; }

std::vector<TerminalStep> operator+(std::vector<TerminalStep> a, const std::vector<TerminalStep>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class TerminalGraphics : public ::testing::Test {
protected:
    TempDir reference{"tg-ref"}, run{"tg-run"};
    void SetUp() override {
        PutExample(reference.path);
        PutExample(run.path);
    }
    // The results of the batch solver beside both copies of the example.
    void Analyse() {
        for (const TempDir* d : {&reference, &run}) {
            WriteBytes(d->File("keys"), "NNNN\r\r\r\r");
            const Outcome o = RunProgram({"tavroc", {"FRAME3D", "MATERIAL", "GEOMETRY"}, d->path,
                                          {{"TAVRO_HOME", d->path.string() + "/"}}, {"TAVRO_MEMORY"}, d->File("keys"),
                                          "/dev/null", "", 120});
            ASSERT_EQ(o.exitCode, 0);
        }
    }
    // The emulated screen after `keys` on the script backend, snapshot `name`.
    IndexedImage Reference(const std::string& keys, const std::string& name) {
        EXPECT_EQ(RunTavro(reference.path, keys), 0);
        return ReadIndexedPng(reference.path / "snaps" / (name + ".png"));
    }
    EmulatedRun OnTerminal(const std::vector<TerminalStep>& steps, const EmulatedTerminal& t,
                           const std::string& graphics, bool mouse = false) {
        Launch l;
        l.program = "tavro";
        if (!mouse) l.args = {"M=N"};
        l.dir = run.path;
        l.env = {{"TAVRO_HOME", run.path.string()}, {"TAVRO_DISPLAY", "terminal"}, {"TERM", "xterm"}};
        if (!graphics.empty()) l.env.push_back({"TAVRO_GRAPHICS", graphics});
        l.unset = {"TAVRO_MEMORY", "NO_COLOR"};
        l.seconds = 60;
        return RunOnTerminal(l, steps, t);
    }
};

// The picture at the moment of step `mark`, compared with the raster at the
// picture's place; the blinking text cursor of a prompt may stand in one cell.
void ExpectShown(const EmulatedRun& r, size_t mark, const EmulatedTerminal& t, const IndexedImage& raster, int x0,
                 int y0, const TempDir& scratch) {
    ASSERT_EQ(raster.width, 640);
    ASSERT_LT(mark, r.marks.size());
    const TerminalCanvas c = ShownPictures(r.received, r.marks[mark], t, scratch);
    EXPECT_GT(c.sixels + c.kittyImages, 0);
    int box[4];
    const int n = Differences(c, x0, y0, raster, box);
    EXPECT_TRUE(n == 0 || (box[2] - box[0] < 9 && box[3] - box[1] < 9))
        << n << " pixels differ in " << box[0] << "," << box[1] << " .. " << box[2] << "," << box[3];
}

const std::vector<TerminalStep> OpenModelUtility = Typed("AC") + std::vector<TerminalStep>{{"FRAME3D\r"}} + Typed("M");
const std::vector<TerminalStep> LeaveModelUtility = Typed("QNQQ");

TEST_F(TerminalGraphics, ModelUtilityAsSixelAndKittyEqualsTheRaster) {
    const IndexedImage raster = Reference("A C FRAME3D <Enter> M <snap main> V F <snap front> Q Q N Q Q", "main");
    const IndexedImage front = ReadIndexedPng(reference.path / "snaps" / "front.png");
    struct Case { const char* graphics; bool sixel, kitty; };
    // Forced by TAVRO_GRAPHICS, and found by the queries.
    for (const Case& c : {Case{"sixel", false, false}, Case{"", true, false}, Case{"kitty", false, false},
                          Case{"", true, true}}) {
        EmulatedTerminal t;
        t.sixel = c.sixel, t.kitty = c.kitty;
        const EmulatedRun r = OnTerminal(OpenModelUtility + std::vector<TerminalStep>{Settle()} + Typed("VF") +
                                             std::vector<TerminalStep>{Settle(), {"Q"}} + LeaveModelUtility,
                                         t, c.graphics);
        SCOPED_TRACE(std::string(c.graphics) + (c.kitty ? " kitty answered" : c.sixel ? " sixel answered" : ""));
        EXPECT_EQ(r.outcome.exitCode, 0);
        ExpectShown(r, OpenModelUtility.size() + 1, t, raster, 0, 0, run);
        ExpectShown(r, OpenModelUtility.size() + 3, t, front, 0, 0, run);
    }
}

// A monochrome card (EGA mono, 640 x 350, and CGA mono, 640 x 200 shown with
// each row twice) on a sixel terminal.
TEST_F(TerminalGraphics, MonochromeCardsAsSixel) {
    struct Card { int setting, height, shownRows; };
    for (const Card& card : {Card{5, 350, 1}, Card{1, 200, 2}}) {
        SCOPED_TRACE(card.setting);
        for (const TempDir* d : {&reference, &run}) {
            ConfigRecord c = DefaultConfig(d->path.string() + "/");
            c.card = card.setting;
            WriteBytes(d->File("TAVRO.CFG"), EncodeConfig(c));
        }
        fs::remove_all(reference.path / "snaps");
        const IndexedImage raster = Reference("A C FRAME3D <Enter> M <snap main> Q N Q Q", "main");
        ASSERT_EQ(raster.height, card.height);
        EmulatedTerminal t;
        const EmulatedRun r = OnTerminal(OpenModelUtility + std::vector<TerminalStep>{Settle(), {"Q"}} + LeaveModelUtility, t,
                                         "sixel");
        EXPECT_EQ(r.outcome.exitCode, 0);
        const TerminalCanvas c = ShownPictures(r.received, r.marks[OpenModelUtility.size() + 1], t, run);
        const int y0 = (30 * 16 - card.height * card.shownRows) / 2 / 16 * 16;
        int wrong = 0;
        for (int y = 0; y < card.height * card.shownRows; ++y)
            for (int x = 0; x < 640; ++x)
                if (c.At(x, y0 + y) != raster.At(x, y / card.shownRows)) ++wrong;
        EXPECT_LE(wrong, 64 * card.shownRows);  // the blinking prompt cursor at most
    }
}

// The plot utility's axial stress diagram of the analysed example.
TEST_F(TerminalGraphics, StressDiagramAsSixelAndKittyEqualsTheRaster) {
    Analyse();
    const IndexedImage raster = Reference("A C FRAME3D <Enter> P P L <snap stress> Q Q Q Q", "stress");
    for (const char* graphics : {"sixel", "kitty"}) {
        SCOPED_TRACE(graphics);
        EmulatedTerminal t;
        const std::vector<TerminalStep> open = Typed("AC") + std::vector<TerminalStep>{{"FRAME3D\r"}} + Typed("PPL");
        const EmulatedRun r = OnTerminal(open + std::vector<TerminalStep>{Settle()} + Typed("QQQQ"), t, graphics);
        EXPECT_EQ(r.outcome.exitCode, 0);
        ExpectShown(r, open.size() + 1, t, raster, 0, 0, run);
    }
}

// The animation's playback: each picture sent is a whole frame, two frames take
// turns (of which the one the script backend catches), and nothing outside the
// frames' box changes.
TEST_F(TerminalGraphics, AnimationFramesAreThePlaybackImages) {
    Analyse();
    const IndexedImage frame = Reference("A C FRAME3D <Enter> P P A <Enter> 2 <Enter> <snap playing> x Q Q Q Q", "playing");
    ASSERT_EQ(frame.width, 640);
    EmulatedTerminal t;
    const std::vector<TerminalStep> open =
        Typed("AC") + std::vector<TerminalStep>{{"FRAME3D\r"}} + Typed("PPA") + std::vector<TerminalStep>{{"\r"}, {"2\r"}};
    const EmulatedRun r =
        OnTerminal(open + std::vector<TerminalStep>{{"", 0, 0, 0, 1000}, {"x"}} + Typed("QQQQ"), t, "kitty");
    EXPECT_EQ(r.outcome.exitCode, 0);
    const size_t to = r.marks[open.size() + 1];
    struct Shown { std::vector<int> pixels; bool isFrame; };
    std::vector<Shown> shown;
    ShownPictures(r.received, to, t, run, [&](const TerminalCanvas& c, size_t) {
        int box[4];
        shown.push_back({c.pixels, Differences(c, 0, 0, frame, box) == 0});
    });
    // The last pictures before the key are the playback (making the frames came before).
    ASSERT_GT(shown.size(), 12u);
    std::vector<std::vector<int>> states;
    int frames = 0;
    for (size_t i = shown.size() - 12; i < shown.size(); ++i) {
        if (std::find(states.begin(), states.end(), shown[i].pixels) == states.end()) states.push_back(shown[i].pixels);
        frames += shown[i].isFrame;
    }
    EXPECT_EQ(states.size(), 2u);
    EXPECT_EQ(frames, 6);  // every other picture
}

// A click as an SGR report: press and release at a 1-based position.
std::string Click(int x, int y, int button = 0) {
    const std::string at = std::to_string(button) + ";" + std::to_string(x) + ";" + std::to_string(y);
    return "\x1b[<" + at + "M\x1b[<" + at + "m";
}

// The mouse picks VIEW and then Isometric: with SGR-Pixels positions are pixels
// (from 1); without, the middle of the clicked cell counts.
TEST_F(TerminalGraphics, MouseSelectsAViewMenuItem) {
    {
        const IndexedImage iso = Reference("A C FRAME3D <Enter> M V I <snap iso> Q Q N Q Q", "iso");
        EmulatedTerminal t;
        t.pixelMouse = true;
        const EmulatedRun r = OnTerminal(OpenModelUtility + std::vector<TerminalStep>{Settle(), {Click(516, 290)}, Settle(),
                                                                                    {Click(561, 290)}, Settle(), {"Q"}} +
                                             LeaveModelUtility,
                                         t, "", true);
        EXPECT_EQ(r.outcome.exitCode, 0);
        EXPECT_NE(r.received.find("\x1b[?1006h"), std::string::npos);
        EXPECT_NE(r.received.find("\x1b[?1016h"), std::string::npos);
        ExpectShown(r, OpenModelUtility.size() + 5, t, iso, 0, 0, run);
    }
    {
        // Cell 65, 19 is pixels 512 .. 519, 288 .. 303; its middle row 296 is "Model".
        const IndexedImage model = Reference("A C FRAME3D <Enter> M M <snap model> Q Q N Q Q", "model");
        EmulatedTerminal t;
        const EmulatedRun r = OnTerminal(
            OpenModelUtility + std::vector<TerminalStep>{Settle(), {Click(65, 19)}, Settle(), {"Q"}} + LeaveModelUtility,
            t, "", true);
        EXPECT_EQ(r.outcome.exitCode, 0);
        EXPECT_EQ(r.received.find("\x1b[?1016h"), std::string::npos);
        ExpectShown(r, OpenModelUtility.size() + 3, t, model, 0, 0, run);
    }
}

// Leaving by the menus, by SIGTERM or by SIGHUP in the middle of a graphics
// screen: the kitty image deleted, mouse reports off, the user's screen back.
TEST_F(TerminalGraphics, TerminalRestoredWhateverEndsTheProgram) {
    struct Case { const char* graphics; int signal; };
    for (const Case& c : {Case{"sixel", 0}, Case{"kitty", 0}, Case{"sixel", SIGTERM}, Case{"kitty", SIGHUP},
                          Case{"kitty", SIGTERM}}) {
        SCOPED_TRACE(std::string(c.graphics) + " signal " + std::to_string(c.signal));
        EmulatedTerminal t;
        std::vector<TerminalStep> steps = OpenModelUtility;
        steps.push_back(Settle());
        if (c.signal) steps.push_back({"", c.signal});
        else steps = steps + LeaveModelUtility;
        const EmulatedRun r = OnTerminal(steps, t, c.graphics, true);
        EXPECT_FALSE(r.outcome.timedOut);
        if (c.signal) EXPECT_EQ(r.outcome.signal, c.signal);
        else EXPECT_EQ(r.outcome.exitCode, 0);
        const size_t lastPicture = r.received.rfind(std::string(c.graphics) == "kitty" ? "\x1b_Ga=T" : "\x1bP9;1q");
        ASSERT_NE(lastPicture, std::string::npos);
        const std::string after = r.received.substr(lastPicture);
        for (const char* restore : {"\x1b[?1000l", "\x1b[?1006l", "\x1b[?1016l", "\x1b[?25h"})
            EXPECT_NE(after.find(restore), std::string::npos) << restore;
        const std::string end = "\x1b[?1049l";
        EXPECT_EQ(r.received.substr(r.received.size() - std::min(r.received.size(), end.size())), end);
        EXPECT_EQ(after.find("a=d,d=A") != std::string::npos, std::string(c.graphics) == "kitty");
    }
}

// A new size draws the picture again, at the scale the new size allows.
TEST_F(TerminalGraphics, ResizeRedrawsAtTheNewScale) {
    const IndexedImage raster = Reference("A C FRAME3D <Enter> M <snap main> Q N Q Q", "main");
    EmulatedTerminal big;
    big.cols = 170, big.rows = 64;  // 1360 x 1024 pixels: scale 2, centred
    const EmulatedRun r = OnTerminal(
        OpenModelUtility + std::vector<TerminalStep>{Settle(), {"", 0, big.cols, big.rows}, Settle(), {"Q"}} +
            LeaveModelUtility,
        EmulatedTerminal{}, "sixel");
    EXPECT_EQ(r.outcome.exitCode, 0);
    const TerminalCanvas c = ShownPictures(r.received, r.marks[OpenModelUtility.size() + 2], big, run);
    const int x0 = 5 * 8, y0 = 1 * 16;  // (1360 - 1280) / 2 and (63 * 16 - 960) / 2 on whole cells
    int wrong = 0;
    for (int y = 0; y < raster.height; ++y)
        for (int x = 0; x < raster.width; ++x)
            if (c.At(x0 + 2 * x, y0 + 2 * y) != raster.At(x, y) || c.At(x0 + 2 * x + 1, y0 + 2 * y + 1) != raster.At(x, y))
                ++wrong;
    EXPECT_LE(wrong, 64);  // the blinking prompt cursor at most
}

// A terminal that takes sixel images of 1000 x 1000 at most (xterm's default)
// gets the picture at scale 1 on a screen that would allow scale 2, centred.
TEST_F(TerminalGraphics, SixelSizeLimitOfTheTerminalIsKept) {
    const IndexedImage raster = Reference("A C FRAME3D <Enter> M <snap main> Q N Q Q", "main");
    EmulatedTerminal t;
    t.cols = 170, t.rows = 64, t.sixelMaxW = 1000, t.sixelMaxH = 1000;
    const EmulatedRun r = OnTerminal(OpenModelUtility + std::vector<TerminalStep>{Settle(), {"Q"}} + LeaveModelUtility, t, "");
    EXPECT_EQ(r.outcome.exitCode, 0);
    EXPECT_EQ(r.received.find("\"1;1;1280;"), std::string::npos);
    // 125 x 62 cells fit the limit, centred in 170 x 63: the picture starts at cell 45, 23 of the rest.
    const int x0 = ((125 * 8 - 640) / 2 / 8 + (170 - 125) / 2) * 8, y0 = ((62 * 16 - 480) / 2 / 16 + (63 - 62) / 2) * 16;
    ExpectShown(r, OpenModelUtility.size() + 1, t, raster, x0, y0, run);
}

}  // namespace
