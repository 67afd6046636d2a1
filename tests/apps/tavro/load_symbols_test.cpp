// Load symbols on the graphics screen (640 x 480 snapshots of the load utility).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/apps/tavro/load_file_text.h"
#include "tests/apps/tavro/run_tavro.h"

namespace {

// One beam from (5, 5, 0) to (15, 5, 0), seen from the top.
const std::vector<std::string> BeamModel = {
    "ONE BEAM",
    "",
    "   2          TOTAL NUMBER OF NODES",
    "   1          TOTAL NUMBER OF ELEMENTS",
    "   1          LARGEST DIFFERENCE BETWEEN 2 NODES",
    "",
    "X/Y/Z COORDINATES OF NODES",
    " 5.0000E+00   5.0000E+00   0.0000E+00",
    " 1.5000E+01   5.0000E+00   0.0000E+00       2",
    "",
    "TYPE   ELEMENT NODES   ROTATION ANGLE   MATERIAL   GEOMETRY",
    " 1        1     2      0.0000E+00         1          1       1",
    "",
};

// Colours of the screen set.
constexpr int MarkColour = 10, NumberColour = 12, ConstraintColour = 14, ForceColour = 4,
              TrapezoidColour = 6;
// The symbol size in pixels: 0.06 of the view's 433-pixel inner width.
constexpr double SPixels = 0.06 * 433;

struct Px {
    int x, y;
};

// Node marks: 3 x 3 outlines; their centres in reading order.
std::vector<Px> NodeCentres(const IndexedImage& img) {
    std::vector<Px> found;
    for (int y = 22; y < 477; ++y)
        for (int x = 2; x < 433; ++x)
            if (img.At(x - 1, y - 1) == MarkColour && img.At(x + 1, y - 1) == MarkColour &&
                img.At(x - 1, y + 1) == MarkColour && img.At(x + 1, y + 1) == MarkColour)
                found.push_back({x, y});
    return found;
}

int CountIn(const IndexedImage& img, int colour, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += img.At(x, y) == colour;
    return n;
}

// The view window's pixels of one colour as a set.
std::vector<bool> Mask(const IndexedImage& img, int colour) {
    std::vector<bool> m;
    for (int y = 21; y <= 477; ++y)
        for (int x = 1; x <= 433; ++x) m.push_back(img.At(x, y) == colour);
    return m;
}

class LoadSymbols : public ::testing::Test {
protected:
    TempDir dir{"load"};
    std::vector<Px> nodes;
    void SetUp() override { WriteBytes(dir.path / "BEAM.Z3E", CrLf(BeamModel)); }
    // Opens the load utility on the load case, then `keys` in the LOAD menu.
    IndexedImage Show(const Sections& s, const std::string& keys, const std::string& snap = "s") {
        WriteBytes(dir.path / "BEAM.Z3L", LoadFile("ONE BEAM", s));
        EXPECT_EQ(RunTavro(dir.path, "A C BEAM <Enter> L <snap base> L " + keys + " <snap " + snap +
                                         "> Q Q N Q Q"),
                  0);
        nodes = NodeCentres(Snap("base"));
        EXPECT_EQ(nodes.size(), 2u);
        return Snap(snap);
    }
    IndexedImage Snap(const std::string& name) {
        return ReadIndexedPng(dir.path / "snaps" / (name + ".png"));
    }
};

TEST_F(LoadSymbols, ConstraintDotsSitOnAHexagon) {
    Sections s;
    Put(s, Restraint, {"   1      123456", "   2      1"});
    const IndexedImage img = Show(s, "C");
    ASSERT_EQ(img.width, 640);
    ASSERT_EQ(nodes.size(), 2u);
    const int r = int(std::lround(0.2 * SPixels)), half = int(std::lround(0.5 * r));
    const int v = int(std::lround(r * 0.87));
    const Px at[6] = {{r, 0}, {-half, -v}, {-half, v}, {half, -v}, {-r, 0}, {half, v}};
    // The circle alone crosses a dot's box in a few pixels; a dot's outline rings it.
    auto dot = [&](Px n, Px d) {
        return CountIn(img, ConstraintColour, n.x + d.x - 2, n.y + d.y - 2, n.x + d.x + 2,
                       n.y + d.y + 2) >= 10;
    };
    for (int d = 0; d < 6; ++d) EXPECT_TRUE(dot(nodes[0], at[d])) << "all six, direction " << d + 1;
    // Node 2, fixed in X only: the dot to the right, none elsewhere; the circle all round.
    EXPECT_TRUE(dot(nodes[1], at[0]));
    for (int d = 1; d < 6; ++d) EXPECT_FALSE(dot(nodes[1], at[d])) << "X only, direction " << d + 1;
    EXPECT_EQ(img.At(nodes[1].x, nodes[1].y - r), ConstraintColour);
    EXPECT_EQ(img.At(nodes[1].x, nodes[1].y + r), ConstraintColour);
}

TEST_F(LoadSymbols, ForceArrowLengthDoesNotFollowTheMagnitude) {
    Sections small, large;
    Put(small, Force, {"   2     -5.0000E+00          1"});
    Put(large, Force, {"   2     -5.0000E+03          1"});
    const IndexedImage a = Show(small, "L", "small");
    const IndexedImage b = Show(large, "L", "large");
    ASSERT_EQ(a.width, 640);
    ASSERT_EQ(b.width, 640);
    EXPECT_TRUE(Mask(a, ForceColour) == Mask(b, ForceColour));
    // From node 2 towards -X, S long: the shaft ends at the tip, nothing beyond.
    const Px n = nodes[1];
    const int tip = n.x - int(std::lround(SPixels));
    EXPECT_EQ(a.At(n.x - 5, n.y), ForceColour);
    EXPECT_EQ(a.At(tip + 1, n.y), ForceColour);
    EXPECT_EQ(CountIn(a, ForceColour, tip - 6, n.y - 6, tip - 2, n.y + 6), 0);
    EXPECT_EQ(CountIn(a, ForceColour, n.x + 2, n.y - 6, n.x + 12, n.y + 6), 0);
}

TEST_F(LoadSymbols, MomentArcTurnsWithItsSign) {
    // A moment about Z, seen from the top: a half circle of radius S/2 over the
    // node through +Y, its head at the end the moment turns to (left for a
    // positive moment, right for a negative one).
    struct Case {
        const char* value;
        bool headLeft;
    };
    for (const Case& c : {Case{" 1.0000E+00", true}, Case{"-1.0000E+00", false}}) {
        Sections s;
        Put(s, Moment, {std::string("   2     ") + c.value + "          6"});
        const IndexedImage img = Show(s, "M");
        ASSERT_EQ(img.width, 640);
        const Px n = nodes[1];
        const int R = int(std::lround(0.5 * SPixels));
        // The top of the arc, and nothing below the node.
        EXPECT_GT(CountIn(img, ForceColour, n.x - 2, n.y - R - 1, n.x + 2, n.y - R + 2), 0) << c.value;
        EXPECT_EQ(CountIn(img, ForceColour, n.x - R - 4, n.y + 3, n.x + R + 4, n.y + R), 0) << c.value;
        const int left = CountIn(img, ForceColour, n.x - R - 4, n.y - R, n.x - R / 2, n.y + 2);
        const int right = CountIn(img, ForceColour, n.x + R / 2, n.y - R, n.x + R + 4, n.y + 2);
        EXPECT_GT(c.headLeft ? left : right, (c.headLeft ? right : left) + 4) << c.value;
    }
}

TEST_F(LoadSymbols, RisingTrapezoidStandsOnTheLoadedSide) {
    // Y1 = 0, Y2 = -10: zero at node I, full height S above node J (local y is
    // global +Y), arrows pointing down onto the element.
    Sections s;
    Put(s, Trap, {"   1      0.0000E+00   -1.0000E+01    0.0000E+00    0.0000E+00"});
    const IndexedImage img = Show(s, "P");
    ASSERT_EQ(img.width, 640);
    const Px i = nodes[0], j = nodes[1];
    const int h = int(std::lround(SPixels));
    EXPECT_EQ(CountIn(img, TrapezoidColour, j.x - 1, j.y - h - 1, j.x + 1, j.y - h + 1) > 0, true);
    const Px m{(i.x + j.x) / 2, i.y};
    EXPECT_GT(CountIn(img, TrapezoidColour, m.x - 1, m.y - h / 2 - 2, m.x + 1, m.y - h / 2 + 2), 0);
    // Nothing above node I beyond the arrowhead and nothing below the element.
    EXPECT_EQ(CountIn(img, TrapezoidColour, i.x - 3, i.y - h, i.x + 3, i.y - 3), 0);
    EXPECT_EQ(CountIn(img, TrapezoidColour, i.x - 5, i.y + 2, j.x + 5, i.y + h), 0);
    // The head at J points down: the widest row is above the element.
    const int headTop = j.y - int(std::lround(0.3 * h));
    EXPECT_GT(CountIn(img, TrapezoidColour, j.x - 4, headTop, j.x + 4, headTop), 2);
}

TEST_F(LoadSymbols, FactorDoublesAndTheOfferedDefaultBringsBack) {
    Sections s;
    Put(s, Force, {"   2     -5.0000E+00          1"});
    Put(s, Restraint, {"   1      123456"});
    const IndexedImage before = Show(s, "C L", "before");
    const IndexedImage twice = Show(s, "C L F 2 <Enter>", "twice");
    const IndexedImage back = Show(s, "C L F 2 <Enter> F <Enter>", "back");
    ASSERT_EQ(back.width, 640);
    const Px n = nodes[1];
    const int tip1 = n.x - int(std::lround(SPixels)), tip2 = n.x - int(std::lround(2 * SPixels));
    EXPECT_EQ(twice.At(tip2 + 1, n.y), ForceColour);
    EXPECT_EQ(before.At(tip2 + 1, n.y), 2);  // the element line only
    EXPECT_EQ(CountIn(back, ForceColour, tip2 - 2, n.y - 8, tip1 - 3, n.y + 8), 0);
    // The symbols are back as they were; only gaps left by erasing may differ elsewhere.
    EXPECT_TRUE(Mask(before, ForceColour) == Mask(back, ForceColour));
    EXPECT_TRUE(Mask(before, ConstraintColour) == Mask(back, ConstraintColour));
    EXPECT_FALSE(Mask(before, ConstraintColour) == Mask(twice, ConstraintColour));
}

TEST_F(LoadSymbols, LoadNumbersFollowTheirLayer) {
    Sections s;
    Put(s, Force, {"   2      5.0000E+00          2"});
    auto numberAt = [](const IndexedImage& img, Px n) {
        return CountIn(img, NumberColour, n.x - 4, n.y - 4, n.x + 4, n.y + 4) > 0;
    };
    // LOAD I.D. is on by default: the loaded node shows its number, the other not.
    const IndexedImage on = Show(s, "L");
    EXPECT_TRUE(numberAt(on, nodes[1]));
    EXPECT_FALSE(numberAt(on, nodes[0]));
    // Switching the layer off erases the number with the arrow.
    const IndexedImage off = Show(s, "L L", "off");
    EXPECT_FALSE(numberAt(off, nodes[1]));
    EXPECT_EQ(CountIn(off, ForceColour, 1, 21, 433, 477), 0);
    // Alt-L switches LOAD I.D. off: the arrow alone.
    const IndexedImage plain = Show(s, "<Alt-L> L", "plain");
    EXPECT_FALSE(numberAt(plain, nodes[1]));
    EXPECT_GT(CountIn(plain, ForceColour, 1, 21, 433, 477), 0);
    // With the node numbers shown, erasing the symbol leaves the number.
    const IndexedImage kept = Show(s, "L Q M N Q L L", "kept");
    EXPECT_TRUE(numberAt(kept, nodes[1]));
    EXPECT_TRUE(numberAt(kept, nodes[0]));
}

TEST_F(LoadSymbols, InformationScreenNumbersGoWhenItEnds) {
    // LOAD I.D. off (Alt-L) and AUTO INFO. on (Alt-N): the constraint screen
    // switches the node numbers on for its loop; back in the menu they are gone.
    Sections s;
    Put(s, Restraint, {"   1      123"});
    const IndexedImage after = Show(s, "<Alt-L> <Alt-N> C 1 <Enter> <snap info> <Esc> <Esc>", "after");
    const IndexedImage info = Snap("info");
    ASSERT_EQ(info.width, 640);
    ASSERT_EQ(after.width, 640);
    EXPECT_GT(CountIn(info, NumberColour, 1, 21, 433, 477), 0);
    EXPECT_EQ(CountIn(after, NumberColour, 1, 21, 433, 477), 0);
    EXPECT_GT(CountIn(after, ConstraintColour, 1, 21, 433, 477), 0);
}

TEST_F(LoadSymbols, AltIInTheInputMenuSwitchesTheAutomaticNumbers) {
    // AUTO I.D. is on by default: a constraint command shows every node number;
    // the unlabelled Alt-I item turns that off, and on again.
    WriteBytes(dir.path / "BEAM.Z3L", LoadFile("ONE BEAM", Sections{}));
    ASSERT_EQ(RunTavro(dir.path, "A C BEAM <Enter> L <snap base> I C <snap on> <Esc> <Alt-I> C <snap off> "
                                 "<Esc> <Alt-I> C <snap again> <Esc> Q Q N Q Q"),
              0);
    nodes = NodeCentres(Snap("base"));
    ASSERT_EQ(nodes.size(), 2u);
    auto numbers = [&](const char* name) {
        const IndexedImage img = Snap(name);
        return CountIn(img, NumberColour, nodes[1].x - 4, nodes[1].y - 4, nodes[1].x + 4, nodes[1].y + 4);
    };
    EXPECT_GT(numbers("on"), 0);
    EXPECT_EQ(numbers("off"), 0);
    EXPECT_GT(numbers("again"), 0);
}

TEST_F(LoadSymbols, DisplayFactorLastsUntilAnotherModelIsOpened) {
    Sections s;
    Put(s, Restraint, {"   1      123456"});
    WriteBytes(dir.path / "BEAM.Z3L", LoadFile("ONE BEAM", s));
    ASSERT_EQ(RunTavro(dir.path, "A C BEAM <Enter> L L C <snap normal> F 2 <Enter> <snap twice> Q Q N "
                                 "L L C <snap kept> Q Q N Q C BEAM <Enter> L L C <snap reset> Q Q N Q Q"),
              0);
    const auto mask = [&](const char* name) { return Mask(Snap(name), ConstraintColour); };
    EXPECT_FALSE(mask("normal") == mask("twice"));
    EXPECT_TRUE(mask("kept") == mask("twice"));
    EXPECT_TRUE(mask("reset") == mask("normal"));
}

}  // namespace
