// The model utility driven end to end through the script backend.
#include <gtest/gtest.h>

#include <cmath>

#include "run_tavro.h"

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
    TempDir dir;
    void SetUp() override { WriteFile(dir.path / "SQUARE.Z3E", CrLf(SquareModel)); }
    IndexedImage Snap(const std::string& name) {
        return ReadIndexedPng(dir.path / "snaps" / (name + ".png"));
    }
    // Agree, retrieve SQUARE, open the model utility, then `keys`, then leave.
    int Run(const std::string& keys, const std::string& save = "N") {
        return RunTavro(dir.path, "A C SQUARE <Enter> M " + keys + " Q " + save + " Q Q");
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
    const std::string before = ReadFile(dir.path / "SQUARE.Z3E");
    ASSERT_EQ(Run("", "<Esc>"), 0);
    EXPECT_EQ(ReadFile(dir.path / "SQUARE.Z3E"), before);
    // Y rewrites the model file in the program's own layout and makes no load file.
    WriteFile(dir.path / "SQUARE.Z3E", before + "trailing words the writer drops\r\n");
    ASSERT_EQ(Run("", "Y"), 0);
    EXPECT_EQ(ReadFile(dir.path / "SQUARE.Z3E"), before);
    EXPECT_FALSE(fs::exists(dir.path / "SQUARE.Z3L"));
}

}  // namespace
