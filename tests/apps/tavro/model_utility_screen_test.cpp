// The model utility driven end to end through the script backend.
#include <gtest/gtest.h>

#include <cmath>

#include "run_tavro.h"
#include "shell/config.h"

namespace {

// A square of four beams in the plane z = 0, away from the origin.
const std::vector<std::string> SquareModel = {
    "SQUARE FRAME",
    "",
    "   4          TOTAL NUMBER OF NODES",
    "   4          TOTAL NUMBER OF ELEMENTS",
    "   3          LARGEST DIFFERENCE BETWEEN 2 NODES",
    "",
    "X/Y/Z COORDINATES OF NODES",
    " 5.0000E+00   5.0000E+00   0.0000E+00",
    " 1.5000E+01   5.0000E+00   0.0000E+00",
    " 1.5000E+01   1.5000E+01   0.0000E+00",
    " 5.0000E+00   1.5000E+01   0.0000E+00       4",
    "",
    "TYPE   ELEMENT NODES   ROTATION ANGLE   MATERIAL   GEOMETRY",
    " 1        1     2      0.0000E+00         1          1",
    " 1        2     3      0.0000E+00         1          1",
    " 1        3     4      0.0000E+00         1          1",
    " 1        4     1      0.0000E+00         1          1       4",
    "",
};

// Where a top view fitted into the VGA view window puts a model point: the
// window's client area starts at (1, 21) and is 433 x 457 pixels; the fitted
// box is the nodes and the origin (0..15 in x and y) with 8 % margin.
struct ScreenPoint { int x, y; };
ScreenPoint TopViewPixel(double x, double y) {
    const double W = 433, H = 457, m = 0.08, lo = 0, hi = 15, d = hi - lo;
    const double N = W / H;
    const double x0 = lo - m * d, x1 = hi + m * d;
    const double e = ((2 * m * d + d) / N - d) * 0.5;
    const double y1 = hi + e;
    const double s = (x1 - x0) / W;
    return {1 + int(std::lround((x - x0) / s)), 21 + int(std::lround((y1 - y) / s))};
}

// A node mark is a 3 x 3 outline in light green; its corners stay uncovered
// by the horizontal and vertical element lines through its centre.
void ExpectNodeMark(const IndexedImage& img, ScreenPoint p) {
    EXPECT_EQ(img.At(p.x - 1, p.y - 1), 10) << p.x << "," << p.y;
    EXPECT_EQ(img.At(p.x + 1, p.y + 1), 10) << p.x << "," << p.y;
}

class ModelUtilityScreen : public ::testing::Test {
protected:
    TempDir dir{"mu"};
    void SetUp() override { WriteBytes(dir.path / "SQUARE.Z3E", CrLf(SquareModel)); }
    IndexedImage Snap(const std::string& name) {
        return ReadIndexedPng(dir.path / "snaps" / (name + ".png"));
    }
    // Agree, retrieve SQUARE, open the model utility, then `keys`, then leave.
    int Run(const std::string& keys, const std::string& save = "N") {
        return RunTavro(dir.path, "A C SQUARE <Enter> M " + keys + " Q " + save + " Q Q");
    }
    // The configuration file with the given graphic card setting.
    void UseCard(int card) {
        ConfigRecord c = DefaultConfig(dir.path.string() + "/");
        c.card = card;
        WriteBytes(dir.path / "TAVRO.CFG", EncodeConfig(c));
    }
};

TEST_F(ModelUtilityScreen, LayoutFrameTitleBarNodesAndElements) {
    ASSERT_EQ(Run("<snap main>"), 0);
    const IndexedImage img = Snap("main");
    ASSERT_EQ(img.width, 640);
    ASSERT_EQ(img.height, 480);
    // Title bar in magenta across the top.
    EXPECT_EQ(img.At(1, 1), 5);
    EXPECT_EQ(img.At(638, 1), 5);
    // Window frames: view (0,11)-(435,479), message (438,11)-(639,263),
    // menu (438,265)-(639,479); title bars filled in white.
    EXPECT_EQ(img.At(0, 300), 15);
    EXPECT_EQ(img.At(435, 300), 15);
    EXPECT_EQ(img.At(200, 479), 15);
    EXPECT_EQ(img.At(438, 150), 15);
    EXPECT_EQ(img.At(639, 150), 15);
    EXPECT_EQ(img.At(438, 400), 15);
    EXPECT_EQ(img.At(1, 12), 15);
    EXPECT_EQ(img.At(439, 12), 15);
    EXPECT_EQ(img.At(439, 266), 15);
    // Between the windows: background.
    EXPECT_EQ(img.At(437, 300), 0);
    EXPECT_EQ(img.At(500, 264), 0);

    const ScreenPoint n1 = TopViewPixel(5, 5), n2 = TopViewPixel(15, 5);
    const ScreenPoint n3 = TopViewPixel(15, 15), n4 = TopViewPixel(5, 15);
    for (ScreenPoint p : {n1, n2, n3, n4}) ExpectNodeMark(img, p);
    // Element lines in green between the marks.
    EXPECT_EQ(img.At((n1.x + n2.x) / 2, n1.y), 2);
    EXPECT_EQ(img.At(n2.x, (n2.y + n3.y) / 2), 2);
    EXPECT_EQ(img.At((n3.x + n4.x) / 2, n3.y), 2);
    EXPECT_EQ(img.At(n4.x, (n4.y + n1.y) / 2), 2);
    // Inside the square: nothing.
    EXPECT_EQ(img.At((n1.x + n2.x) / 2, (n1.y + n4.y) / 2), 0);
    // The model triad in blue at the origin.
    const ScreenPoint o = TopViewPixel(0, 0);
    EXPECT_EQ(img.At(o.x + 5, o.y), 1);
    EXPECT_EQ(img.At(o.x, o.y - 5), 1);
}

TEST_F(ModelUtilityScreen, FrontViewShowsTheFlatModelEdgeOn) {
    ASSERT_EQ(Run("V F <snap front> Q"), 0);
    const IndexedImage img = Snap("front");
    ASSERT_EQ(img.width, 640);
    // Every element pixel lies on one row.
    int row = -1;
    bool oneRow = true;
    for (int y = 21; y < 478; ++y)
        for (int x = 1; x < 434; ++x)
            if (img.At(x, y) == 2) {
                if (row < 0) row = y;
                oneRow = oneRow && y == row;
            }
    EXPECT_GE(row, 0);
    EXPECT_TRUE(oneRow);
}

TEST_F(ModelUtilityScreen, NodeNumbersComeAndGo) {
    ASSERT_EQ(Run("M N <snap on> N <snap off> Q"), 0);
    auto countRed = [](const IndexedImage& img) {
        bool any = false;
        for (int y = 21; y < 478; ++y)
            for (int x = 1; x < 434; ++x) any = any || img.At(x, y) == 12;
        return any;
    };
    const IndexedImage on = Snap("on"), off = Snap("off");
    ASSERT_EQ(on.width, 640);
    ASSERT_EQ(off.width, 640);
    EXPECT_TRUE(countRed(on));
    EXPECT_FALSE(countRed(off));
    // The number 1 stands centred on node 1.
    const ScreenPoint n1 = TopViewPixel(5, 5);
    bool near = false;
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) near = near || on.At(n1.x + dx, n1.y + dy) == 12;
    EXPECT_TRUE(near);
}

TEST_F(ModelUtilityScreen, SaveQuestionWritesOnlyWhatExists) {
    const std::string before = ReadBytes(dir.path / "SQUARE.Z3E");
    ASSERT_EQ(Run("", "<Esc>"), 0);
    EXPECT_EQ(ReadBytes(dir.path / "SQUARE.Z3E"), before);
    // Y rewrites the model file in the program's own layout and makes no load file.
    WriteBytes(dir.path / "SQUARE.Z3E", before + "trailing words the writer drops\r\n");
    ASSERT_EQ(Run("", "Y"), 0);
    EXPECT_EQ(ReadBytes(dir.path / "SQUARE.Z3E"), before);
    EXPECT_FALSE(fs::exists(dir.path / "SQUARE.Z3L"));
}

}  // namespace

namespace {

TEST_F(ModelUtilityScreen, ViewCommandsAgreeWithTheirAngles) {
    // Each row: keys that turn the view, and the same orientation typed as angles.
    struct Case { const char* keys; const char* angles; };
    const Case cases[] = {
        {"V I", "-45,-35.264,0"},
        {"V R", "-90,-90,0"},
        {"V D <PgUp> <Right> <End> <Esc>", "15,15,-15"},
        {"V D <Ins> <Ins> <Del> <PgDn> <Esc>", "0,0,16"},
        {"V A <Enter> <Enter> <Esc>", "10,10,10"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Run(std::string(c.keys) + " <snap a> Q"), 0) << c.keys;
        ASSERT_EQ(Run(std::string("V V ") + c.angles + " <Enter> <Esc> <snap b> Q"), 0) << c.keys;
        EXPECT_TRUE(SameView(Snap("a"), Snap("b"))) << c.keys;
    }
    // And a turned view differs from the top view.
    ASSERT_EQ(Run("<snap a>"), 0);
    ASSERT_EQ(Run("V V 10,0,0 <Enter> <Esc> <snap b> Q"), 0);
    EXPECT_FALSE(SameView(Snap("a"), Snap("b")));
}

TEST_F(ModelUtilityScreen, ZoomDoublesAboutTheWindowCentre) {
    // Crosshair starts at the centre; Enter picks it, Esc ends the zoom loop.
    ASSERT_EQ(Run("V Z <Enter> <Enter> <Esc> <snap z> Q"), 0);
    const IndexedImage img = Snap("z");
    ASSERT_EQ(img.width, 640);
    const int cx = 1 + 433 / 2, cy = 21 + 457 / 2;
    const ScreenPoint n1 = TopViewPixel(5, 5);
    // Doubling the rounded old offset may miss the new mark by one pixel.
    const ScreenPoint z{cx + 2 * (n1.x - cx), cy + 2 * (n1.y - cy)};
    bool mark = false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            mark = mark || (img.At(z.x + dx - 1, z.y + dy - 1) == 10 &&
                            img.At(z.x + dx + 1, z.y + dy + 1) == 10);
    EXPECT_TRUE(mark) << z.x << "," << z.y;
    // Fit again brings the first picture back.
    ASSERT_EQ(Run("V Z <Enter> <Enter> <Esc> S <snap fit> Q"), 0);
    ASSERT_EQ(Run("<snap top>"), 0);
    EXPECT_TRUE(SameView(Snap("fit"), Snap("top")));
}

TEST_F(ModelUtilityScreen, ShrinkStopsElementsShortOfTheirNodes) {
    ASSERT_EQ(Run("M S 0.25 <Enter> <snap s> Q"), 0);
    const IndexedImage img = Snap("s");
    ASSERT_EQ(img.width, 640);
    const ScreenPoint a = TopViewPixel(5, 5), b = TopViewPixel(15, 5);
    const int len = b.x - a.x;
    EXPECT_EQ(img.At(a.x + len / 2, a.y), 2);      // middle still drawn
    EXPECT_EQ(img.At(a.x + len / 8, a.y), 0);      // inside the shrunk end: erased
    EXPECT_EQ(img.At(a.x + len * 3 / 10, a.y), 2);
    ExpectNodeMark(img, a);
    // Esc at the factor leaves the elements whole; S again restores them.
    ASSERT_EQ(Run("M S <Esc> <snap esc> Q"), 0);
    EXPECT_EQ(Snap("esc").At(a.x + len / 8, a.y), 2);
    ASSERT_EQ(Run("M S 0.25 <Enter> S <snap back> Q"), 0);
    EXPECT_EQ(Snap("back").At(a.x + len / 8, a.y), 2);
}

TEST_F(ModelUtilityScreen, MainMenuAvailability) {
    // The hot letter of an available command stands on a red bar; rows 10 pixels
    // apart from y = 10 at x = 65 in the menu window's client area (439, 275).
    auto hot = [](const IndexedImage& img, int row) { return img.At(503, 284 + 10 * row) == 4; };
    ASSERT_EQ(Run("<snap full>"), 0);
    const IndexedImage full = Snap("full");
    for (int row = 0; row < 6; ++row) EXPECT_TRUE(hot(full, row)) << row;

    ASSERT_EQ(RunTavro(dir.path, "A C EMPTY <Enter> Y Empty <Enter> M <snap empty> Q N Q Q"), 0);
    const IndexedImage empty = Snap("empty");
    ASSERT_EQ(empty.width, 640);
    const bool expected[6] = {true, true, true, false, false, true};
    for (int row = 0; row < 6; ++row) EXPECT_EQ(hot(empty, row), expected[row]) << row;
}

TEST_F(ModelUtilityScreen, InformationLoopAndLayersEndCleanly) {
    // Auto info on (Alt-N): the node and element loops ask, show, and end on Esc.
    EXPECT_EQ(Run("M <Alt-N> N 3 <Enter> <Space> <Esc> E 4 <Enter> <Esc> P B V O 1,1,0 <Enter> "
                  "M <snap layers> Q V O X U Q"),
              0);
    EXPECT_EQ(Snap("layers").width, 640);
}

}  // namespace

namespace {

// Every layer hands the white drawing colour back: the window titles and the
// prompts drawn after it stay white on black instead of taking the layer's
// colour (or the black of an erased layer).
TEST_F(ModelUtilityScreen, LayersLeaveTitlesAndPromptsWhite) {
    const char* const cases[] = {
        "M N",              "M N N",         "M E E", "M P", "M B", "M S 0.3 <Enter>",
        "M M",              "M O",           "M <Alt-N> N", "M <Alt-N> E 2 <Enter>",
        "V I U Q M P",      "V X Q M B B",
    };
    for (const char* keys : cases) {
        ASSERT_EQ(Run(std::string(keys) + " <snap s> <Esc> Q"), 0) << keys;
        const IndexedImage img = Snap("s");
        ASSERT_EQ(img.width, 640) << keys;
        EXPECT_EQ(img.At(441, 13), 15) << keys;   // message window title bar
        EXPECT_EQ(img.At(441, 267), 15) << keys;  // menu window title bar
        bool plain = true;
        for (int y = 21; y <= 262; ++y)
            for (int x = 439; x <= 638; ++x) plain = plain && (img.At(x, y) == 0 || img.At(x, y) == 15);
        EXPECT_TRUE(plain) << keys;
    }
}

}  // namespace

namespace {

// The colour each pixel of a colour screen takes on a monochrome card of the
// same resolution: the title bar and the menus' key letters in reverse video,
// every drawing layer in the foreground colour.
int MonoOf(int colour, bool reverse) {
    if (colour == 0) return 0;
    if (reverse) return colour == 15 ? 0 : 15;
    return 15;
}

bool AreaMatches(const IndexedImage& col, const IndexedImage& mono, int x1, int y1, int x2, int y2,
                 bool reverse, std::string& where) {
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (mono.At(x, y) != MonoOf(col.At(x, y), reverse)) {
                where = std::to_string(x) + "," + std::to_string(y);
                return false;
            }
    return true;
}

TEST_F(ModelUtilityScreen, MonochromeCardsShowTheColourPictureInTheForeground) {
    // Every layer of the MODEL menu on, in a turned view.
    const std::string keys = "V I Q M N E P B <snap s> Q";
    // colour card, monochrome card of the same screen, largest x and y
    struct Case { int colour, mono, maxX, maxY; };
    const Case cases[] = {{3, 4, 639, 349}, {3, 5, 639, 349}, {9, 2, 639, 479}};
    for (const Case& c : cases) {
        UseCard(c.colour);
        ASSERT_EQ(Run(keys), 0) << c.colour;
        const IndexedImage col = Snap("s");
        UseCard(c.mono);
        ASSERT_EQ(Run(keys), 0) << c.mono;
        const IndexedImage mono = Snap("s");
        ASSERT_EQ(col.width, c.maxX + 1);
        ASSERT_EQ(col.height, c.maxY + 1);
        ASSERT_EQ(mono.width, col.width);
        ASSERT_EQ(mono.height, col.height);
        EXPECT_EQ(col.At(1, 1), 5) << c.colour;
        const int splitX = int(std::lround(0.68 * c.maxX)), splitY = int(std::lround(0.55 * c.maxY));
        std::string where;
        // Title bar with the banner.
        EXPECT_TRUE(AreaMatches(col, mono, 0, 0, c.maxX, 8, true, where)) << c.mono << " at " << where;
        // The view window's client area.
        EXPECT_TRUE(AreaMatches(col, mono, 1, 21, splitX - 2, c.maxY - 2, false, where))
            << c.mono << " at " << where;
        // The MODEL menu's commands: key letters on bars, the rest in the menu text colour.
        EXPECT_TRUE(AreaMatches(col, mono, splitX + 4, splitY + 12, c.maxX - 1, splitY + 70, true, where))
            << c.mono << " at " << where;
    }
    // The 8514 shows what the VGA shows.
    UseCard(9);
    ASSERT_EQ(Run(keys), 0);
    const IndexedImage vga = Snap("s");
    UseCard(6);
    ASSERT_EQ(Run(keys), 0);
    const IndexedImage ibm = Snap("s");
    EXPECT_EQ(vga.pixels, ibm.pixels);
}

TEST_F(ModelUtilityScreen, OtherMonochromeCardsShowModelAndNumbers) {
    struct Case { int card, width, height; };
    const Case cases[] = {{1, 640, 200}, {7, 720, 348}, {8, 640, 400}, {10, 720, 350}};
    for (const Case& c : cases) {
        UseCard(c.card);
        ASSERT_EQ(Run("<snap plain> M N <snap numbers> Q"), 0) << c.card;
        const IndexedImage plain = Snap("plain"), numbers = Snap("numbers");
        ASSERT_EQ(plain.width, c.width) << c.card;
        ASSERT_EQ(plain.height, c.height) << c.card;
        ASSERT_EQ(numbers.width, c.width) << c.card;
        // Title bar in the foreground, banner letters in the background colour.
        EXPECT_EQ(plain.At(1, 1), 15) << c.card;
        bool banner = false;
        for (int x = 0; x < c.width; ++x) banner = banner || plain.At(x, 4) == 0;
        EXPECT_TRUE(banner) << c.card;
        // Elements and node numbers are lit in the view's client area.
        const int right = int(std::lround(0.68 * (c.width - 1))) - 2;
        int lit = 0, changed = 0;
        for (int y = 21; y <= c.height - 3; ++y)
            for (int x = 1; x <= right; ++x) {
                lit += plain.At(x, y) == 15;
                changed += numbers.At(x, y) != plain.At(x, y);
            }
        EXPECT_GT(lit, 0) << c.card;
        EXPECT_GT(changed, 0) << c.card;
    }
}

TEST_F(ModelUtilityScreen, ZoomFactorZeroIsTheNextDefault) {
    // The second zoom's Enter takes the 0 typed before, so nothing is zoomed.
    ASSERT_EQ(Run("<snap top>"), 0);
    ASSERT_EQ(Run("V Z 0 <Enter> Z <Enter> <snap z> Q"), 0);
    EXPECT_TRUE(SameView(Snap("top"), Snap("z")));
}

}  // namespace
