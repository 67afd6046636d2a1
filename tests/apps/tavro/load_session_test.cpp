// The load utility driven end to end through the script backend: loads entered
// with every command, saved, read back and analysed.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/screen.h"
#include "platform/graph.h"
#include "platform/raster.h"
#include "shell/config.h"
#include "ui/graphic_window.h"
#include "tests/apps/tavro/load_file_text.h"
#include "tests/apps/tavro/run_tavro.h"

namespace {

// Three nodes along X, 50 apart, joined by two beams (material 1, geometry 2).
const std::vector<std::string> LineModel = {
    "LINE",
    "",
    "   3          TOTAL NUMBER OF NODES",
    "   2          TOTAL NUMBER OF ELEMENTS",
    "   1          LARGEST DIFFERENCE BETWEEN 2 NODES",
    "",
    "X/Y/Z COORDINATES OF NODES",
    " 0.0000E+00   0.0000E+00   0.0000E+00",
    " 5.0000E+01   0.0000E+00   0.0000E+00",
    " 1.0000E+02   0.0000E+00   0.0000E+00       3",
    "",
    "TYPE   ELEMENT NODES   ROTATION ANGLE   MATERIAL   GEOMETRY",
    " 1        1     2      0.0000E+00         1          2",
    " 1        2     3      0.0000E+00         1          2       2",
    "",
};


class LoadUtilitySession : public ::testing::Test {
protected:
    TempDir dir{"load"};
    void SetUp() override {
        WriteBytes(dir.path / "LINE.Z3E", CrLf(LineModel));
        for (const char* f : {"MATERIAL.PRO", "GEOMETRY.PRO"})
            WriteBytes(dir.path / f, ReadBytes(fs::path(TAVRO_TEST_SOURCE_DIR) / "examples" / f));
    }
    void StartWith(const Sections& s) { WriteBytes(dir.path / "LINE.Z3L", LoadFile("LINE", s)); }
    // Opens LINE in the load utility, INPUT LOAD, `keys`, back to MAIN, quit with `save`.
    int Input(const std::string& keys, const std::string& save = "Y") {
        return RunTavro(dir.path, "A C LINE <Enter> L I " + keys + " Q Q " + save + " Q Q");
    }
    std::string Written() const { return ReadBytes(dir.path / "LINE.Z3L"); }
};

TEST_F(LoadUtilitySession, ConstraintPatternsAndTheirCount) {
    struct Case {
        const char* keys;
        int count;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"C 123 <Enter> 1,3,1 <Enter> <Esc> <Esc>", 9,
         {"   1      123", "   2      123", "   3      123"}},
        {"C 123 <Enter> 1,3,1 <Enter> <Esc> 1 <Enter> 2 <Enter> <Esc> <Esc>", 7,
         {"   1      123", "   2      1", "   3      123"}},
        {"C 123 <Enter> 1,3,1 <Enter> <Esc> 0 <Enter> 1,3,1 <Enter> <Esc> <Esc>", 0, {}},
        // Refused texts open the line again and leave nothing behind.
        {"C 1<Space>2 <Enter> 7 <Enter> -1 <Enter> 00 <Enter> 66 <Enter> 2 <Enter> <Esc> <Esc>", 1,
         {"   2      6"}},
        // The first default fixes all six; a descending range.
        {"C <Enter> 3,1,-2 <Enter> <Esc> <Esc>", 12, {"   1      123456", "   3      123456"}},
    };
    for (const Case& c : cases) {
        fs::remove(dir.path / "LINE.Z3L");
        ASSERT_EQ(Input(c.keys), 0) << c.keys;
        Sections want;
        want.counts[NCons] = c.count;
        want.data[Restraint] = c.lines;
        EXPECT_EQ(Written(), LoadFile("LINE", want)) << c.keys;
    }
}

TEST_F(LoadUtilitySession, NodeValuesReplaceWhatTheNodeHad) {
    Sections start;
    Put(start, Force, {"   2      3.0000E+00          2"});
    Put(start, Spring, {"   3      7.0000E+00          4"});
    struct Case {
        const char* keys;
        int force, spring, moment, disp;
        std::vector<std::string> forces, springs, moments, disps;
    };
    const Case cases[] = {
        // X = 5 on node 2: Y goes, X comes; the count stays 1.
        {"L 5 <Enter> <Enter> <Enter> 2 <Enter> <Esc> <Esc>", 1, 1, 0, 0,
         {"   2      5.0000E+00          1"}, start.data[Spring], {}, {}},
        // Esc at the nodes keeps the typed values and range for the next pass.
        {"L 5 <Enter> <Enter> <Enter> 1 <Enter> <Esc> <Enter> 7 <Enter> <Enter> <Enter> <Esc> <Esc>",
         3, 1, 0, 0, {"   1      5.0000E+00          1", "   1      7.0000E+00          2",
                      "   2      3.0000E+00          2"}, start.data[Spring], {}, {}},
        // A vector load of 10 from (0,0,0) towards (3,4,0); equal points remove.
        {"V 0,0,0 <Enter> 3,4,0 <Enter> 10 <Enter> 3 <Enter> <Esc> N1 <Enter> N1 <Enter> <Enter> "
         "2 <Enter> <Esc> <Esc>",
         2, 1, 0, 0, {"   3      6.0000E+00          1", "   3      8.0000E+00          2"},
         start.data[Spring], {}, {}},
        // A spring of -1 is refused; 0 removes the spring of node 3.
        {"S -1 <Enter> 2 <Enter> <Enter> <Enter> <Enter> <Enter> <Enter> 1 <Enter> <Esc> "
         "0 <Enter> <Enter> <Enter> <Enter> <Enter> <Enter> 3 <Enter> <Esc> <Esc>",
         1, 1, 0, 0, start.data[Force], {"   1      2.0000E+00          1"}, {}, {}},
        {"M <Enter> -4 <Enter> 1 <Enter> 2 <Enter> <Esc> <Esc>", 1, 1, 2, 0, start.data[Force],
         start.data[Spring], {"   2     -4.0000E+00          5", "   2      1.0000E+00          6"}, {}},
        {"D <Enter> 0.5 <Enter> <Enter> <Enter> <Enter> -0.01 <Enter> 1,2,1 <Enter> <Esc> <Esc>", 1, 1,
         0, 4, start.data[Force], start.data[Spring], {},
         {"   1      5.0000E-01          2", "   1     -1.0000E-02          6",
          "   2      5.0000E-01          2", "   2     -1.0000E-02          6"}},
    };
    for (const Case& c : cases) {
        StartWith(start);
        ASSERT_EQ(Input(c.keys), 0) << c.keys;
        Sections want = start;
        want.counts[NLoad] = c.force;
        want.counts[NSpri] = c.spring;
        want.counts[NMome] = c.moment;
        want.counts[NDisp] = c.disp;
        want.data[Force] = c.forces;
        want.data[Spring] = c.springs;
        want.data[Moment] = c.moments;
        want.data[Disp] = c.disps;
        EXPECT_EQ(Written(), LoadFile("LINE", want)) << c.keys;
    }
}

TEST_F(LoadUtilitySession, ElementLoadsCountElementsAndReplace) {
    // Temperature 30 on both, then 0 on element 2; the trapezoid twice on one
    // element counts once; the second uniform load replaces the first.
    ASSERT_EQ(Input("T 30 <Enter> 1,2,1 <Enter> <Esc> 0 <Enter> 2 <Enter> <Esc> <Esc> "
                    "P <Enter> <Enter> 2 <Enter> <Enter> 1 <Enter> <Esc> -1 <Enter> -3 <Enter> "
                    "<Enter> <Enter> 1 <Enter> <Esc> <Esc> "
                    "G <Enter> -5 <Enter> <Enter> 2 <Enter> <Esc> 1 <Enter> 0 <Enter> <Enter> "
                    "<Enter> <Esc> <Esc>"),
              0);
    Sections want;
    Put(want, Temp, {"   1      3.0000E+01"});
    Put(want, Trap, {"   1     -1.0000E+00   -3.0000E+00    2.0000E+00    0.0000E+00"});
    Put(want, Unif, {"   2      1.0000E+00    0.0000E+00    0.0000E+00"});
    EXPECT_EQ(Written(), LoadFile("LINE", want));
}

TEST_F(LoadUtilitySession, AccelerationIsKeptWholeOnEsc) {
    ASSERT_EQ(Input("A 1 <Enter> -2 <Enter> 3.5 <Enter>"), 0);
    Sections want;
    want.acc[0] = " 1.0000E+00";
    want.acc[1] = "-2.0000E+00";
    want.acc[2] = " 3.5000E+00";
    EXPECT_EQ(Written(), LoadFile("LINE", want));
    // Esc at Acc.Y after a new Acc.X keeps all three.
    ASSERT_EQ(Input("A 9 <Enter> <Esc>"), 0);
    EXPECT_EQ(Written(), LoadFile("LINE", want));
    // The offered defaults are the current values.
    ASSERT_EQ(Input("A <Enter> <Enter> <Enter>"), 0);
    EXPECT_EQ(Written(), LoadFile("LINE", want));
}

TEST_F(LoadUtilitySession, LoadFactorsAskOnlyForTheKindsPresent) {
    Sections start;
    Put(start, Restraint, {"   1      123"});
    Put(start, Spring, {"   3      7.0000E+00          4"});
    Put(start, Force, {"   2      3.0000E+00          2", "   3     -1.0000E+00          1"});
    // Only forces (with constraints and springs that are never scaled): one question.
    StartWith(start);
    ASSERT_EQ(Input("K 2 <Enter>"), 0);
    Sections doubled = start;
    doubled.data[Force] = {"   2      6.0000E+00          2", "   3     -2.0000E+00          1"};
    EXPECT_EQ(Written(), LoadFile("LINE", doubled));
    // Forces and an acceleration: two questions in table order.
    start.acc[2] = " 1.0000E+00";
    StartWith(start);
    ASSERT_EQ(Input("K 2 <Enter> -3 <Enter>"), 0);
    doubled.acc[2] = "-3.0000E+00";
    EXPECT_EQ(Written(), LoadFile("LINE", doubled));
    // Factor 0: the values go; the written counters follow the values.
    start.acc[2] = " 0.0000E+00";
    StartWith(start);
    ASSERT_EQ(Input("K 0 <Enter>"), 0);
    Sections zero = start;
    Put(zero, Force, {});
    EXPECT_EQ(Written(), LoadFile("LINE", zero));
    // Esc at a factor changes nothing; an empty load case asks nothing.
    StartWith(start);
    ASSERT_EQ(Input("K 5 <Enter>", "<Esc>"), 0);
    ASSERT_EQ(Input("K <Esc>"), 0);
    EXPECT_EQ(Written(), LoadFile("LINE", start));
    fs::remove(dir.path / "LINE.Z3L");
    ASSERT_EQ(Input("K"), 0);
    EXPECT_EQ(Written(), LoadFile("LINE", Sections{}));
}

TEST_F(LoadUtilitySession, SaveQuestionWritesOnlyTheLoadFile) {
    Sections start;
    Put(start, Force, {"   2      3.0000E+00          2"});
    StartWith(start);
    const std::string model = ReadBytes(dir.path / "LINE.Z3E");
    // N and Esc at the save question leave the file as it was.
    for (const char* answer : {"N", "<Esc>"}) {
        ASSERT_EQ(Input("L 1 <Enter> <Enter> <Enter> 1,3,1 <Enter> <Esc> <Esc>", answer), 0);
        EXPECT_EQ(Written(), LoadFile("LINE", start)) << answer;
    }
    // Esc at the first value prompt ends the command; Y writes the file unchanged.
    ASSERT_EQ(Input("L <Esc>"), 0);
    EXPECT_EQ(Written(), LoadFile("LINE", start));
    EXPECT_EQ(ReadBytes(dir.path / "LINE.Z3E"), model);
}

TEST_F(LoadUtilitySession, FailedWriteKeepsTheOldFileAndAsksAgain) {
    Sections start;
    Put(start, Force, {"   2      3.0000E+00          2"});
    StartWith(start);
    chmod((dir.path / "LINE.Z3L").c_str(), 0444);
    // Root may write a read-only file: the program runs as an ordinary user,
    // who owns everything in the directory but that file's write permission.
    fs::create_directories(dir.path / "snaps");
    for (const auto& e : fs::recursive_directory_iterator(dir.path))
        if (lchown(e.path().c_str(), 65534, 65534) != 0) GTEST_SKIP() << "no ordinary user to test with";
    if (chown(dir.path.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "no ordinary user to test with";
    const int code = RunTavro(dir.path,
                              "A C LINE <Enter> L I L 1 <Enter> <Enter> <Enter> 1 <Enter> <Esc> "
                              "<Esc> Q Q Y <snap failed> <Enter> <snap again> N Q Q",
                              60, true);
    if (code == NotOrdinaryUser) GTEST_SKIP() << "no ordinary user to test with";
    ASSERT_EQ(code, 0);
    EXPECT_EQ(Written(), LoadFile("LINE", start));
    const std::string failed = ReadBytes(dir.path / "snaps" / "failed.txt");
    EXPECT_NE(failed.find("Writing Beam Load File . . ."), std::string::npos);
    EXPECT_NE(failed.find("File access denied"), std::string::npos);
    EXPECT_NE(ReadBytes(dir.path / "snaps" / "again.txt").find("    Save Beam Load File (Y/N) > Y"),
              std::string::npos);
}

// Whether the message window of a 640 x 200 snapshot shows exactly these
// texts at (5, MessageRow(y)) of its client area (the prompt line for "Press a
// key . . ."), compared with the same texts drawn off screen on that card; and
// each inside the client area below the one before with its bar (a text clears
// the row above it).
struct Placed {
    int y;
    std::string text;
    int x = 5;
};
void ExpectMessageLines(const IndexedImage& img, const std::vector<Placed>& lines, bool smallest = true) {
    int driver = smallest ? gr::CGA : gr::VGA, mode = smallest ? 4 : 2;  // 640 x 200 or 640 x 480
    gr::OpenGraph(driver, mode, std::string(TAVRO_TEST_BIN_DIR) + "/");
    ASSERT_EQ(gr::GraphResult(), gr::Ok);
    const ScreenLayout l = ComputeLayout(gr::MaxX(), gr::MaxY());
    SetWindowGeometry(MessageWindow, l.splitX + 3, 11, l.maxX, l.splitY, 9, 1);
    ActivateMessageWindow(true);
    int left = 0, top = 0;
    ViewportOrigin(left, top);
    const int paper = img.At(left + 150, top + PromptLineY() - 3);
    int previousEnd = -2, previousY = -100;
    for (const Placed& p : lines) {
        const int y = p.text == "Press a key . . ." ? PromptLineY() : MessageRow(p.y);
        if (y != previousY) {  // a field beside its label shares the row
            EXPECT_GT(y - 1, previousEnd) << p.text;
        }
        previousY = y;
        EXPECT_LE(y + 8, MessageWindow.innerHeight) << p.text;
        previousEnd = y + 7;
        DrawText(p.x, y, p.text);
        EXPECT_LE(p.x + 8 * int(p.text.size()), MessageWindow.innerWidth) << p.text;
        int differing = 0;
        // A label's last blank may lie under its field; a field's cursor follows it.
        const int end = p.x == 5 ? std::min(68, 5 + 8 * int(p.text.size())) : p.x + 8 * int(p.text.size()) - 2;
        for (int row = top + y; row < top + y + 8; ++row)
            for (int col = left + p.x; col < left + end; ++col)
                differing += (ScreenRaster().At(col, row) != 0) != (img.At(col, row) != paper);
        EXPECT_EQ(differing, 0) << p.text;
    }
    gr::CloseGraph();
}

TEST_F(LoadUtilitySession, PromptsStayInsideTheMessageWindowOnTheSmallestScreen) {
    // The 640 x 200 card: the six spring values and "Nodes > ", the spring
    // information with its "Press a key . . ." and the hard copy dialog, each on
    // a line of its own. (The input switched the spring layer on: S switches it
    // off, S on with AUTO INFO.)
    ConfigRecord config = DefaultConfig(dir.path.string() + "/");
    config.card = 1;
    WriteBytes(dir.path / "TAVRO.CFG", EncodeConfig(config));
    Sections start;
    Put(start, Spring, {"   2      7.0000E+00          5"});
    StartWith(start);
    ASSERT_EQ(RunTavro(dir.path, "A C LINE <Enter> L I S 1 <Enter> 2 <Enter> 3 <Enter> 4 <Enter> 5 <Enter> "
                                 "6 <Enter> <snap pass> <Esc> <Esc> Q L <Alt-N> S S 2 <Enter> <snap info> <Esc> "
                                 "Q V H 12 <Enter> 1 <Enter> 5 <Enter> 1 <Enter> <Enter> <Enter> <snap dialog> <Esc> "
                                 "Q Q N Q Q"),
              0);
    const IndexedImage pass = ReadIndexedPng(dir.path / "snaps" / "pass.png");
    const IndexedImage info = ReadIndexedPng(dir.path / "snaps" / "info.png");
    const IndexedImage dialog = ReadIndexedPng(dir.path / "snaps" / "dialog.png");
    ASSERT_EQ(pass.height, 200);
    ASSERT_EQ(info.height, 200);
    ExpectMessageLines(pass, {{5, "nn=3 | nspri=1"}, {20, "Spring Pattern >"}, {30, "     X = "}, {40, "     Y = "},
                              {50, "     Z = "}, {60, "    RX = "}, {70, "    RY = "}, {80, "    RZ = "},
                              {100, "Nodes > "}});
    ExpectMessageLines(info, {{5, "nn=3 | nspri=1"}, {20, "Node > "}, {30, "   X : "}, {40, "   Y : "},
                              {50, "   Z : "}, {60, "  RX : "}, {70, "  RY : "}, {80, "  RZ : "},
                              {0, "Press a key . . ."}});
    // The hard copy dialog down to the plot file's name.
    ASSERT_EQ(dialog.height, 200);
    ExpectMessageLines(dialog, {{20, "Printer > "}, {30, "   Mode > "}, {40, "   Port > "}, {50, " Orient > "},
                                {60, "   Size > "}, {70, "  FFeed > "}, {80, "PlotFile> "}});
}

TEST_F(LoadUtilitySession, LoadFactorFieldEndsAtTheWindowEdgeAndScrolls) {
    // Twelve digits typed into the factor field, which holds eight: the last
    // seven show inside the window with the cursor in the eighth place.
    Sections start;
    Put(start, Force, {"   2      3.0000E+00          2"});
    StartWith(start);
    ASSERT_EQ(RunTavro(dir.path, "A C LINE <Enter> L I K 123456789012 <snap typed> <Esc> Q Q N Q Q"), 0);
    const IndexedImage typed = ReadIndexedPng(dir.path / "snaps" / "typed.png");
    ASSERT_EQ(typed.width, 640);
    ExpectMessageLines(typed, {{10, " Load Factor   > "}, {10, "6789012", 135}}, false);
}

TEST_F(LoadUtilitySession, AccelerationDefaultsAcceptedKeepTheFileByteForByte) {
    // Three decimals would offer 0.000 and -9.807 for these.
    Sections start;
    Put(start, Restraint, {"   1      123456"});
    start.acc[0] = " 4.0000E-04";
    start.acc[1] = "-9.8066E+00";
    start.acc[2] = " 1.2345E-07";
    StartWith(start);
    const std::string before = Written();
    ASSERT_EQ(Input("A <Enter> <Enter> <Enter>"), 0);
    EXPECT_EQ(Written(), before);
}

TEST_F(LoadUtilitySession, PictureAndLoadNumbersStayWholeAfterAnInputCommand) {
    // Constraints and forces shown with LOAD I.D.; an input command switches the
    // node numbers on for itself (AUTO I.D.) and off again at its end, which
    // must leave the load numbers and every symbol as a fresh redraw shows them.
    Sections start;
    Put(start, Restraint, {"   1      123456"});
    Put(start, Force, {"   2      3.0000E+00          2", "   3     -1.0000E+00          1"});
    StartWith(start);
    ASSERT_EQ(RunTavro(dir.path, "A C LINE <Enter> L L C L Q <snap before> "
                                 "I L 3 <Enter> <Enter> <Enter> 2 <Enter> <Esc> <Esc> Q <snap after> "
                                 "V U <snap redrawn> Q Q N Q Q"),
              0);
    auto snap = [&](const char* name) {
        return ReadIndexedPng(dir.path / "snaps" / (std::string(name) + ".png"));
    };
    const IndexedImage before = snap("before"), after = snap("after"), redrawn = snap("redrawn");
    ASSERT_EQ(after.width, 640);
    ASSERT_EQ(redrawn.width, 640);
    constexpr int NodeNumber = 12;
    auto count = [](const IndexedImage& img, int colour) {
        int n = 0;
        for (int y = 21; y <= 477; ++y)
            for (int x = 1; x <= 433; ++x) n += img.At(x, y) == colour;
        return n;
    };
    EXPECT_GT(count(before, NodeNumber), 0);
    EXPECT_EQ(count(after, NodeNumber), count(before, NodeNumber));
    int differing = 0;
    for (int y = 21; y <= 477; ++y)
        for (int x = 1; x <= 433; ++x) differing += after.At(x, y) != redrawn.At(x, y);
    EXPECT_EQ(differing, 0);
}

// The value of node n, direction d (1..6) in the report's displacement table.
double ReportedDisplacement(const std::string& report, int node, int d) {
    std::istringstream in(report);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("Node    X-Displ.", 0) == 0) break;
    for (int k = 1; k <= node && std::getline(in, line);) {
        std::istringstream row(line);
        int n = 0;
        if (!(row >> n)) continue;
        if (n != node) continue;
        double v[6] = {};
        for (double& x : v) row >> x;
        return v[d - 1];
    }
    return NAN;
}

TEST_F(LoadUtilitySession, SavedLoadCaseAnalysesLikeTheClosedForm) {
    // A cantilever fixed at node 1: a tip force of -500 along Y given as a vector
    // load, and a uniform load of -2 along Y on both elements.
    ASSERT_EQ(RunTavro(dir.path,
                       "A C LINE <Enter> L I C <Enter> 1 <Enter> <Esc> <Esc> "
                       "V 0,0,0 <Enter> 0,-1,0 <Enter> 500 <Enter> 3 <Enter> <Esc> <Esc> "
                       "G <Enter> -2 <Enter> <Enter> 1,2,1 <Enter> <Esc> <Esc> Q Q Y "
                       "R <Enter> Y N <Enter> <Enter> Q Q"),
              0);
    const std::string report = ReadBytes(dir.path / "LINE.Z3O");
    ASSERT_FALSE(report.empty());
    const double E = 2.9e7, I = 1.0667e1, L = 100, P = -500, w = -2;
    auto deflection = [&](double x) {
        return P * x * x * (3 * L - x) / (6 * E * I) +
               w * x * x * (6 * L * L - 4 * L * x + x * x) / (24 * E * I);
    };
    for (int node : {2, 3}) {
        const double x = 50.0 * (node - 1), got = ReportedDisplacement(report, node, 2);
        EXPECT_NEAR(got, deflection(x), 1e-3 * std::fabs(deflection(x))) << node;
    }
}

}  // namespace
