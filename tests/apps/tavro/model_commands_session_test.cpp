// Sessions of the model utility on the script backend that build and edit
// models through the NODE, ELEMENT and Renumber commands and save them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_tavro.h"

namespace {

// The model file lines of nodes and elements as the writer lays them out.
struct Text {
    std::vector<std::string> lines;
    Text& operator<<(const std::string& l) {
        lines.push_back(l);
        return *this;
    }
    std::string CrLfText() const { return CrLf(lines); }
};

// Takes a complete file as literal lines, headers included, so a test can spell out counts and
// layout by hand instead of trusting ModelText to build them.
std::string Lines(std::initializer_list<std::string> lines) { return CrLf(lines); }

// A load file with the given data lines under each heading; counts as written.
struct LoadCase {
    // Finished data lines, already in file layout; Text copies them unchanged, so a wrong column
    // here shows up as a mismatch in the whole-file comparison.
    std::vector<std::string> constraints, springs, loads, moments, displacements;
    // Kept apart from the vector because the file counts fixed directions, not lines: one line "
    // 1      123456" counts 6, and four such lines need 24. Whoever fills constraints has to set
    // this too.
    int constraintCount = 0;
    // Builds the header first, then the three element sections, which stay empty with a count of
    // 0, then the five node sections. The other node counts come from the vector sizes, so they
    // cannot drift from the lines.
    std::string Text(const std::string& title) const {
        // Right-aligns the number in four columns, 10 giving "  10". The width is computed
        // unsigned, so a number of five digits would wrap round and make the string constructor
        // throw; keep counts at 9999 or below.
        auto count = [](size_t n, const char* label) {
            std::string s = std::to_string(n);
            return std::string(4 - s.size(), ' ') + s + "          " + label;
        };
        std::vector<std::string> l = {title, "",
            count(size_t(constraintCount), "TOTAL NUMBER OF CONSTRAINTS"),
            count(springs.size(), "TOTAL NUMBER OF SPRINGS"),
            count(0, "TOTAL NUMBER OF DELTA TEMPERATURES"),
            count(loads.size(), "TOTAL NUMBER OF LOADS"),
            count(0, "TOTAL NUMBER OF TRAPEZOIDAL LOADED ELEMENTS"),
            count(0, "TOTAL NUMBER OF GLOBAL UNIFORM LOADED ELEMENTS"),
            count(moments.size(), "TOTAL NUMBER OF MOMENTS"),
            count(displacements.size(), "TOTAL NUMBER OF DISPLACED NODES"),
            " 0.0000E+00    ACCELERATION X", " 0.0000E+00    ACCELERATION Y",
            " 0.0000E+00    ACCELERATION Z",
            "", "ELEMENT   DELTA_TEMPERATURE",
            "", "ELEMENT   TRAP_Y1       TRAP_Y2       TRAP_Z1       TRAP_Z2",
            "", "ELEMENT   UNIFORM_X     UNIFORM_Y     UNIFORM_Z"};
        // Pairs each heading with a pointer to its member, which avoids copying the vectors. The
        // order here is the order in the file and differs from the order of the counts above,
        // where the element kinds sit between the node kinds.
        const std::pair<const char*, const std::vector<std::string>*> sections[] = {
            {"NODE      RESTRAINT_DIRECTION(1-X/2-Y/3-Z/4-RX/5-RY/6-RZ)", &constraints},
            {"NODE      SPRING_STIFFNESS    DIRECTION(1-X/2-Y/3-Z/4-RX/5-RY/6-RZ)", &springs},
            {"NODE      LOAD                DIRECTION(1-X/2-Y/3-Z)", &loads},
            {"NODE      MOMENT              DIRECTION(4-RX/5-RY/6-RZ)", &moments},
            {"NODE      DISPLACE/ROTATE     DIRECTION(1-X/2-Y/3-Z/4-RX/5-RY/6-RZ)", &displacements}};
        for (const auto& [heading, lines] : sections) {
            // The blank line and heading go in even when the section has no lines, since a load
            // file carries the headings of its empty sections as well.
            l.push_back("");
            l.push_back(heading);
            l.insert(l.end(), lines->begin(), lines->end());
        }
        l.push_back("");
        return CrLf(l);
    }
};

class ModelCommands : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so the tests do not see each other's
    // files. Cases looped inside one test do share this directory and must reset their files
    // themselves.
    TempDir dir{"mc"};
    // Agree, create or retrieve `name`, open the model utility, `keys`, then
    // leave it with the save question answered Y and leave the program.
    int Edit(const std::string& name, const std::string& keys, bool create = false) {
        // `keys` has to end in the model utility's own menu, because the Q appended below leaves
        // that menu and the Y answers its save question. Keys that enter the NODE or ELEMENT menu
        // therefore finish with their own Q, while the Renumber sequences need none. Creating a
        // model adds "Y <Enter>" after the name; using the wrong form shifts the keys that follow.
        const std::string open = create ? "A C " + name + " <Enter> Y <Enter> M " : "A C " + name + " <Enter> M ";
        return RunTavro(dir.path, open + keys + " Q Y Q Q");
    }
    std::string Read(const std::string& file) { return ReadBytes(dir.path / file); }
    void Write(const std::string& file, const std::string& text) { WriteBytes(dir.path / file, text); }
    // Splits a text snapshot into screen rows indexed from 0, so row 24 is the 25th line. Trailing
    // blanks are cut, which lets a test compare a message without padding it to the screen width.
    // Text after the last newline is not returned.
    std::vector<std::string> Screen(const std::string& snap) {
        std::vector<std::string> rows;
        std::string text = ReadBytes(dir.path / "snaps" / (snap + ".txt")), row;
        for (char c : text) {
            if (c != '\n') {
                row += c;
                continue;
            }
            // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the row
            // becomes an empty string and still keeps its place in the numbering.
            rows.push_back(row.substr(0, row.find_last_not_of(' ') + 1));
            row.clear();
        }
        return rows;
    }
};

TEST_F(ModelCommands, LinesArcsAndEllipsesThenOverlappedNodes) {
    // The commands make 4 + 3 + 3 + 5 = 15 nodes, so the circle holds numbers 11 to 15. Its angles
    // 0 and 360 both give (7,5,0); the overlap check over 11 to 15 then drops one of the two and
    // leaves 14.
    const std::string keys =
        "N L 4 <Enter> 0,0,0 <Enter> 10,0,0 <Enter> 2 <Enter> <Esc> "
        "A 3 <Enter> <Enter> 90,0,0 <Enter> 1 <Enter> 0,90 <Enter> <Enter> <Esc> "
        // Radii 0,0 give no ellipse: the field opens again.
        "E 3 <Enter> <Enter> <Enter> 0,0 <Enter> 2,1 <Enter> 0,90,0 <Enter> <Enter> <Esc> "
        // A full circle puts its last node on its first; the overlap merges them.
        "A 5 <Enter> 5,5,0 <Enter> <Enter> 2 <Enter> 0,360 <Enter> <Enter> <Esc> "
        "X 11 <Enter> 15 <Enter> 0.001,0.001,0.001 <Enter> <Esc> Q";
    ASSERT_EQ(Edit("GEN", keys, true), 0);
    // The mantissas are cut after four decimals, not rounded: 10/7 = 1.42857 reads 1.4285 and
    // 0.707107 reads 7.0710E-01. The values near 1E-17 are what the cosine of 90 degrees leaves in
    // double arithmetic, so a change in the order of the rotation arithmetic can alter this text
    // without moving a node noticeably. The middle ellipse node has x = y = 2/sqrt(5) = 0.894427;
    // taking 45 as the ellipse parameter would give 1.4142 and 0.7071 instead.
    EXPECT_EQ(Read("GEN.Z3E"),
              Lines({"GEN", "", "  14          TOTAL NUMBER OF NODES",
                     "   0          TOTAL NUMBER OF ELEMENTS",
                     "   0          LARGEST DIFFERENCE BETWEEN 2 NODES", "",
                     "X/Y/Z COORDINATES OF NODES",
                     // line, 4 nodes, weight 2: intervals 10/7, 20/7, 40/7
                     " 0.0000E+00   0.0000E+00   0.0000E+00",
                     " 1.4285E+00   0.0000E+00   0.0000E+00",
                     " 4.2857E+00   0.0000E+00   0.0000E+00",
                     " 1.0000E+01   0.0000E+00   0.0000E+00",
                     // quarter arc turned into the X-Z plane
                     " 1.0000E+00   0.0000E+00   0.0000E+00",
                     " 7.0710E-01   4.3297E-17   7.0710E-01",
                     " 6.1232E-17   6.1232E-17   1.0000E+00",
                     // ellipse 2,1: the middle node at polar angle 45
                     " 2.0000E+00   0.0000E+00   0.0000E+00",
                     " 8.9442E-01   8.9442E-01   0.0000E+00",
                     " 0.0000E+00   1.0000E+00   0.0000E+00      10",
                     " 7.0000E+00   5.0000E+00   0.0000E+00",
                     " 5.0000E+00   7.0000E+00   0.0000E+00",
                     " 3.0000E+00   5.0000E+00   0.0000E+00",
                     " 5.0000E+00   3.0000E+00   0.0000E+00      14", "",
                     "TYPE   ELEMENT NODES   ROTATION ANGLE   MATERIAL   GEOMETRY", ""}));
}

// The header lines of a model file.
std::vector<std::string> ModelHead(const std::string& title, int nodes, int elements, int diff) {
    // Same four-column layout as the counts of a load file, with the same limit of 9999.
    auto count = [](int n, const char* label) {
        std::string s = std::to_string(n);
        return std::string(4 - s.size(), ' ') + s + "          " + label;
    };
    // `diff` is the largest gap between the two node numbers of an element, and it is passed in as
    // an expected value, not worked out here. An element 4-8 gives 4; a model without elements
    // gives 0.
    return {title, "", count(nodes, "TOTAL NUMBER OF NODES"), count(elements, "TOTAL NUMBER OF ELEMENTS"),
            count(diff, "LARGEST DIFFERENCE BETWEEN 2 NODES"), "", "X/Y/Z COORDINATES OF NODES"};
}

// Written even when there are no elements, as the GEN test expects.
const char* const ElementHeading = "TYPE   ELEMENT NODES   ROTATION ANGLE   MATERIAL   GEOMETRY";

// The writer's count aid: the running number every tenth line and on the last.
std::vector<std::string> WithCountAid(std::vector<std::string> lines) {
    for (size_t i = 1; i <= lines.size(); ++i)
        if (i % 10 == 0 || i == lines.size()) {
            const std::string n = std::to_string(i);
            // The tag fills eight columns, so 6 becomes seven blanks and a 6. Fixtures that write
            // the tag by hand must use the same width.
            lines[i - 1] += std::string(8 - n.size(), ' ') + n;
        }
    return lines;
}

// A whole model file from its node and element lines.
std::string ModelText(const std::string& title, const std::vector<std::string>& nodes,
                      const std::vector<std::string>& elements, int diff) {
    // A node's number is its place in `nodes`, so the list order is part of what a test checks.
    // The counts come from the list sizes and the difference from the caller.
    std::vector<std::string> m = ModelHead(title, int(nodes.size()), int(elements.size()), diff);
    // Nodes and elements are tagged separately, because the running number starts again at 1 for
    // the elements.
    const std::vector<std::string> n = WithCountAid(nodes), e = WithCountAid(elements);
    m.insert(m.end(), n.begin(), n.end());
    m.insert(m.end(), {"", ElementHeading});
    m.insert(m.end(), e.begin(), e.end());
    m.push_back("");
    return CrLf(m);
}

TEST_F(ModelCommands, NewUserBuildsAFrameRenumbersItSavesAndAnalysesIt) {
    // The line makes nodes 1 and 2, the arc 3 (0,4), 4 (5,9) and 5 (10,4). Mirroring the four
    // elements in z = 3 adds nodes 6 to 10, node n + 5 being the image of n at z = 6. The purlins
    // are therefore 3-8, 4-9 and 5-10, and they are what sets the difference of 5 before
    // renumbering.
    const std::string keys =
        // Two base nodes by line, three roof nodes by arc.
        "N L 2 <Enter> 0,0,0 <Enter> 10,0,0 <Enter> <Enter> <Esc> "
        "A 3 <Enter> 5,4,0 <Enter> <Enter> 5 <Enter> 180,0 <Enter> <Enter> <Esc> Q "
        // Columns n-n (1-3, 2-5), rafters 1-n (4-3, 4-5).
        "E C 1,2,1 <Enter> 3,5,2 <Enter> <Enter> <Enter> <Enter> <Enter> <Esc> "
        "B 4 <Enter> 3,5,2 <Enter> <Enter> <Enter> <Enter> <Enter> <Esc> "
        // A mirror copy in the plane z = 3, and the purlins between the two frames.
        "M 1,4,1 <Enter> 0,0,3 <Enter> 1,0,3 <Enter> 0,1,3 <Enter> Y <Esc> "
        "C 3,5,1 <Enter> 8,10,1 <Enter> <Enter> <Enter> <Enter> <Enter> <Esc> Q "
        // Renumbered from difference 5 to 4 and accepted.
        "R <Enter> <Enter> <Enter> <Enter>";
    ASSERT_EQ(Edit("FRAME", keys, true), 0);
    // Listed in the new numbering: the old nodes 1, 3, 4, 8, 5, 9, 6, 2, 10, 7 now stand at 1 to
    // 10. The four feet, where y is 0, end up as 1, 7, 8 and 10, which is where the load case
    // below puts its constraints.
    const std::vector<std::string> nodes = {
        " 0.0000E+00   0.0000E+00   0.0000E+00", " 0.0000E+00   4.0000E+00   0.0000E+00",
        " 5.0000E+00   9.0000E+00   0.0000E+00", " 0.0000E+00   4.0000E+00   6.0000E+00",
        " 1.0000E+01   4.0000E+00   0.0000E+00", " 5.0000E+00   9.0000E+00   6.0000E+00",
        " 0.0000E+00   0.0000E+00   6.0000E+00", " 1.0000E+01   0.0000E+00   0.0000E+00",
        " 1.0000E+01   4.0000E+00   6.0000E+00", " 1.0000E+01   0.0000E+00   6.0000E+00"};
    // Renumbering changes the end numbers but keeps the elements in the order they were made. The
    // second column, made as 2-5, now reads 8-5, and the last purlin 5-10 reads 5-9, which gives
    // the new difference of 4.
    const std::vector<std::string> elements = {
        " 1        1     2      0.0000E+00         1          1",
        " 1        8     5      0.0000E+00         1          1",
        " 1        3     2      0.0000E+00         1          1",
        " 1        3     5      0.0000E+00         1          1",
        " 1        7     4      0.0000E+00         1          1",
        " 1       10     9      0.0000E+00         1          1",
        " 1        6     4      0.0000E+00         1          1",
        " 1        6     9      0.0000E+00         1          1",
        " 1        2     4      0.0000E+00         1          1",
        " 1        3     6      0.0000E+00         1          1",
        " 1        5     9      0.0000E+00         1          1"};
    EXPECT_EQ(Read("FRAME.Z3E"), ModelText("FRAME", nodes, elements, 4));
    // The model had no load case, so saving it must not leave a load file behind.
    EXPECT_FALSE(fs::exists(dir.path / "FRAME.Z3L"));

    // Constraints at the four feet and a load on the ridge, typed by hand.
    LoadCase load;
    load.constraints = {"   1      123456", "   7      123456", "   8      123456", "  10      123456"};
    load.constraintCount = 24;
    // Node 3 is the ridge at (5,9,0) in the renumbered model; before that it was node 4.
    load.loads = {"   3     -1.0000E+01          2"};
    Write("FRAME.Z3L", load.Text("FRAME"));
    ASSERT_EQ(RunTavro(dir.path, "A C FRAME <Enter> R <Enter> <Enter> <Enter> <Enter> <snap run> <Enter> Q Q"), 0);
    // at() throws when the snapshot is missing or short, so the test fails cleanly instead of
    // reading past the rows.
    EXPECT_EQ(Screen("run").at(24), std::string(18, ' ') + "ANALYSIS SUCCESSFUL. . . . press any key");
    EXPECT_TRUE(fs::exists(dir.path / "FRAME.Z3O"));
}

// Ten nodes at x = 1..10, each loaded in X by its own number, one element 4-8.
class ModelCommandsWithLoads : public ModelCommands {
protected:
    void SetUp() override {
        // Each node has its original number both as its x and as its load value. After deletions
        // and renumbering the saved files therefore still show which original node, and which
        // original load, ended up at each place. The running-number tags are left out of this
        // input.
        std::vector<std::string> m = ModelHead("LOADED", 10, 1, 4);
        for (int k = 1; k <= 10; ++k) m.push_back(Node(k, 0, 0));
        m.insert(m.end(), {"", ElementHeading, " 1        4     8      0.0000E+00         1          1", ""});
        Write("LOADED.Z3E", CrLf(m));
        LoadCase load;
        for (int k = 1; k <= 10; ++k) load.loads.push_back(LoadLine(k, k, 1));
        Write("LOADED.Z3L", load.Text("LOADED"));
    }
    // Writes an integer as the program's files do, with a blank or minus sign, one digit, four
    // decimals and the exponent: 589 gives " 5.8900E+02" and -10 gives "-1.0000E+01". Zero gives
    // exponent 0. Digits after the fifth are cut, and the fixed "E+0" holds for exponents up to 9.
    static std::string Sci(int v) {
        std::string digits = std::to_string(std::abs(v));
        const int exponent = int(digits.size()) - 1;
        std::string mantissa = digits.substr(0, 1) + "." + (digits.substr(1) + "0000").substr(0, 4);
        return std::string(v < 0 ? "-" : " ") + mantissa + "E+0" + std::to_string(exponent);
    }
    static std::string Node(int x, int y, int z) { return Sci(x) + "  " + Sci(y) + "  " + Sci(z); }
    static std::string Number(int n) {
        std::string s = std::to_string(n);
        return std::string(4 - s.size(), ' ') + s;
    }
    // Loads, moments and displacements share this layout and differ in the direction codes
    // allowed, so RenumberSession uses it for all three.
    static std::string LoadLine(int node, int value, int direction) {
        return Number(node) + "     " + Sci(value) + "          " + std::to_string(direction);
    }
};

TEST_F(ModelCommandsWithLoads, DeleteAndCombineTakeTheLoadsAlong) {
    // 2,10,2 with nodes 4 and 8 in use removes the nodes that were 2, 6 and 10;
    // then combining 7 and 3 moves the element end from 3 to 7 and drops node 3
    // (the former 4) with its load.
    ASSERT_EQ(Edit("LOADED", "N D 2,10,2 <Enter> <Esc> S 7 <Enter> 3 <Enter> <Esc> Q"), 0);
    // Original numbers of the surviving nodes in their new order: the index plus 1 is the number
    // in the saved files, the entry is the x and the load value. Node 3, for instance, carries the
    // load 5.
    const std::vector<int> left = {1, 3, 5, 7, 8, 9};
    std::vector<std::string> m = ModelHead("LOADED", 6, 1, 1);
    for (size_t i = 0; i < left.size(); ++i)
        m.push_back(Node(left[i], 0, 0) + (i + 1 == left.size() ? "       6" : ""));
    m.insert(m.end(), {"", ElementHeading, " 1        6     5      0.0000E+00         1          1       1", ""});
    EXPECT_EQ(Read("LOADED.Z3E"), CrLf(m));
    LoadCase load;
    for (size_t i = 0; i < left.size(); ++i) load.loads.push_back(LoadLine(int(i + 1), left[i], 1));
    EXPECT_EQ(Read("LOADED.Z3L"), load.Text("LOADED"));
}

// The chain 1-5, 5-2, 2-4, 4-3 (difference 4) with a constraint, a spring, a
// load, a moment and a prescribed displacement on different nodes.
class RenumberSession : public ModelCommandsWithLoads {
protected:
    void SetUp() override {
        // This replaces the parent's SetUp without calling it, so no LOADED files are written. The
        // running-number tags are included here because the refused cases save the model and
        // expect the file to match this text byte for byte.
        std::vector<std::string> m = ModelHead("CHAIN", 5, 4, 4);
        for (int k = 1; k <= 5; ++k) m.push_back(Node(k, 0, 0) + (k == 5 ? "       5" : ""));
        m.insert(m.end(), {"", ElementHeading, " 1        1     5      0.0000E+00         1          1",
                           " 1        5     2      0.0000E+00         1          1",
                           " 1        2     4      0.0000E+00         1          1",
                           " 1        4     3      0.0000E+00         1          1       4", ""});
        original = CrLf(m);
        Write("CHAIN.Z3E", original);
        Write("CHAIN.Z3L", Loads(1, 3, 5, 4, 2));
    }
    // Takes just the node each kind sits on and keeps the values fixed, so an expected result is
    // the same call with the node numbers mapped. With the five kinds on five different nodes, a
    // kind that misses its renumbering cannot go unnoticed.
    static std::string Loads(int constrained, int spring, int load, int moment, int displaced) {
        LoadCase l;
        l.constraints = {Number(constrained) + "      123456"};
        l.constraintCount = 6;
        l.springs = {Number(spring) + "      1.0000E+02          2"};
        l.loads = {LoadLine(load, -10, 2)};
        l.moments = {LoadLine(moment, 5, 6)};
        l.displacements = {LoadLine(displaced, 2, 1)};
        return l.Text("CHAIN");
    }
    std::string original;
};

TEST_F(RenumberSession, AcceptedNumbersCarryTheLoadsWhenAsked) {
    // The start node 1 numbers the nodes 1, 5, 2, 4, 3 as 1 to 5.
    std::vector<std::string> renumbered = ModelHead("CHAIN", 5, 4, 1);
    // The x of each node is its old number, so this sequence is the new order: old 5 becomes node
    // 2, old 2 becomes 3, 4 stays 4 and old 3 becomes 5.
    for (int x : {1, 5, 2, 4}) renumbered.push_back(Node(x, 0, 0));
    renumbered.push_back(Node(3, 0, 0) + "       5");
    renumbered.insert(renumbered.end(), {"", ElementHeading});
    // The chain 1-5, 5-2, 2-4, 4-3 maps to 1-2, 2-3, 3-4, 4-5, which brings the difference from 4
    // down to 1.
    for (int e = 1; e <= 4; ++e)
        renumbered.push_back(" 1        " + std::to_string(e) + "     " + std::to_string(e + 1) +
                             "      0.0000E+00         1          1" + (e == 4 ? "       4" : ""));
    renumbered.push_back("");
    struct Case { const char* keys; std::string model, loads; };
    // The first case maps the loaded nodes 1, 3, 5, 4, 2 to 1, 5, 2, 4, 3. Answering N to Cfg Load
    // renumbers the model but leaves the node numbers in the load file as they were. The remaining
    // cases give up the renumbering at different points, and both files must come back unchanged
    // although the session still saves.
    const Case cases[] = {
        // Renumber, Start, End, Cfg Load, Accept.
        {"R <Enter> <Enter> <Enter> <Enter> <Enter>", CrLf(renumbered), Loads(1, 5, 2, 4, 3)},
        {"R <Enter> <Enter> <Enter> N <Enter>", CrLf(renumbered), Loads(1, 3, 5, 4, 2)},
        {"R <Enter> <Enter> <Enter> <Enter> N", original, Loads(1, 3, 5, 4, 2)},
        {"R <Enter> <Enter> <Enter> <Enter> !<Esc>", original, Loads(1, 3, 5, 4, 2)},
        {"R N", original, Loads(1, 3, 5, 4, 2)},
    };
    for (const Case& c : cases) {
        // Writes both files afresh, since the previous case saved over them and its numbering
        // would carry into this one.
        SetUp();
        ASSERT_EQ(Edit("CHAIN", c.keys), 0) << c.keys;
        EXPECT_EQ(Read("CHAIN.Z3E"), c.model) << c.keys;
        EXPECT_EQ(Read("CHAIN.Z3L"), c.loads) << c.keys;
    }
}

// Files stop growing at 1000 bytes: the renumbered model fits, its load file does
// not. The new model must never stand beside the old load file (the loads would act
// on other nodes), whether the limit's signal ends the program or the write fails.
TEST_F(RenumberSession, ModelAndLoadFileAreReplacedTogetherOrNotAtAll) {
    ASSERT_LT(original.size(), 1000u);
    ASSERT_GT(Read("CHAIN.Z3L").size(), 1000u);
    const struct {
        const char* what;
        SizeLimit limit;
    } cases[] = {
        {"the limit's signal", {1000, false}},
        {"a failed write", {1000, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        RunTavro(dir.path, "A C CHAIN <Enter> M R <Enter> <Enter> <Enter> <Enter> <Enter> Q Y Q Q", 60, false, c.limit);
        EXPECT_EQ(Read("CHAIN.Z3E"), original);
        EXPECT_EQ(Read("CHAIN.Z3L"), Loads(1, 3, 5, 4, 2));
        for (const auto& e : fs::directory_iterator(dir.path))
            EXPECT_FALSE(Has(e.path().filename().string(), ".~")) << e.path();
    }
}

TEST_F(ModelCommands, ElementGenerationAndEdits) {
    // The ten chain elements lose 3-4, 6-7 and 9-10, leaving seven. Node 5 then adds nine, the
    // overlap takes two of those away, and 14 remain. Later commands use the numbers as they stand
    // at that moment: element 5 is 7-8, elements 3 and 4 are 4-5 and 5-6, and 14 is 5-10.
    const std::string keys =
        "N L 11 <Enter> 0,0,0 <Enter> 10,0,0 <Enter> <Enter> <Esc> N 0.5,0,1 <Enter> <Esc> Q "
        // Ten elements k-(k+1); deleting 3,9,3 takes those that were 3, 6 and 9.
        "E C 1,10,1 <Enter> 2,11,1 <Enter> <Enter> <Enter> <Enter> <Enter> <Esc> "
        "D 3,9,3 <Enter> <Esc> "
        // 5 to 1..10 skips 5-5; the overlap then removes 5-4 and 5-6.
        "B 5 <Enter> 1,10,1 <Enter> <Enter> <Enter> <Enter> <Enter> <Esc> "
        "X <Enter> <Enter> <Esc> "
        // Local y towards node 12 (90) and away from it (270).
        "T 1 <Enter> 12 <Enter> <Enter> 2 <Enter> <Enter> N <Esc> "
        "O 5 <Enter> 45 <Enter> <Esc> "
        "P 3,4,1 <Enter> 2 <Enter> 3 <Enter> <Esc> "
        "Y 14 <Enter> 0 <Enter> <Esc> Q";
    ASSERT_EQ(Edit("ELEMS", keys, true), 0);
    const std::vector<std::string> nodes = {
        " 0.0000E+00   0.0000E+00   0.0000E+00", " 1.0000E+00   0.0000E+00   0.0000E+00",
        " 2.0000E+00   0.0000E+00   0.0000E+00", " 3.0000E+00   0.0000E+00   0.0000E+00",
        " 4.0000E+00   0.0000E+00   0.0000E+00", " 5.0000E+00   0.0000E+00   0.0000E+00",
        " 6.0000E+00   0.0000E+00   0.0000E+00", " 7.0000E+00   0.0000E+00   0.0000E+00",
        " 8.0000E+00   0.0000E+00   0.0000E+00", " 9.0000E+00   0.0000E+00   0.0000E+00",
        " 1.0000E+01   0.0000E+00   0.0000E+00", " 5.0000E-01   0.0000E+00   1.0000E+00"};
    // The seven survivors of the chain come first, then the seven from node 5 in the order they
    // were made. The overlap treats 5-4 and 4-5 as the same element whichever end comes first, and
    // keeps the earlier one. The last line, 5-10, sets the difference of 5.
    const std::vector<std::string> elements = {
        " 1        1     2      9.0000E+01         1          1",
        " 1        2     3      2.7000E+02         1          1",
        " 1        4     5      0.0000E+00         2          3",
        " 1        5     6      0.0000E+00         2          3",
        " 1        7     8      4.5000E+01         1          1",
        " 1        8     9      0.0000E+00         1          1",
        " 1       10    11      0.0000E+00         1          1",
        " 1        5     1      0.0000E+00         1          1",
        " 1        5     2      0.0000E+00         1          1",
        " 1        5     3      0.0000E+00         1          1",
        " 1        5     7      0.0000E+00         1          1",
        " 1        5     8      0.0000E+00         1          1",
        " 1        5     9      0.0000E+00         1          1",
        " 0        5    10      0.0000E+00         1          1"};
    EXPECT_EQ(Read("ELEMS.Z3E"), ModelText("ELEMS", nodes, elements, 5));
}

TEST_F(ModelCommandsWithLoads, CopiesStopAtTheTableLimit) {
    // 590 nodes at x = 0..589; 12 elements on nodes 1..10.
    const std::string build =
        "N L 590 <Enter> 0,0,0 <Enter> 589,0,0 <Enter> <Enter> <Esc> Q "
        "E B 1 <Enter> 2,10,1 <Enter> <Enter> <Enter> <Enter> <Enter> <Esc> "
        "C 2,4,1 <Enter> 3,5,1 <Enter> <Enter> <Enter> <Enter> <Enter> <Esc> ";
    std::vector<std::string> nodes, elements;
    for (int k = 1; k <= 590; ++k) nodes.push_back(Node(k - 1, 0, 0));
    // In the order they are made, because a copy repeats that order. The longest, 1-10, gives the
    // difference of 9, and its mirror copy 591-600 gives the same, so both cases expect 9.
    const std::pair<int, int> made[] = {{1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7},
                                        {1, 8}, {1, 9}, {1, 10}, {2, 3}, {3, 4}, {4, 5}};
    auto element = [](int i, int j) {
        return " 1     " + Number(i) + "  " + Number(j) + "      0.0000E+00         1          1";
    };
    for (auto [i, j] : made) elements.push_back(element(i, j));
    struct Case { std::string keys; std::vector<std::string> nodes, elements; };
    std::vector<Case> cases;
    {
        // The mirror copy's 10 nodes reach exactly 600; its 12 elements still follow.
        Case c{build + "M 1,12,1 <Enter> -1,0,0 <Enter> -1,1,0 <Enter> -1,0,1 <Enter> Y <Esc> Q "
                       "N N Q", nodes, elements};
        // Mirroring x = k - 1 in the plane x = -1 gives -2 - (k - 1) = -1 - k, so node 1 at 0 goes
        // to -2. The keys then ask for one more node with 600 in the table, and the expected file
        // has none beyond these ten.
        for (int k = 1; k <= 10; ++k) c.nodes.push_back(Node(-1 - k, 0, 0));
        for (auto [i, j] : made) c.elements.push_back(element(i + 590, j + 590));
        cases.push_back(c);
    }
    {
        // A node copy of 20 stops silently after the tenth.
        Case c{build + "Q N G 1,20,1 <Enter> 0,1,0 <Enter> Y <Esc> Q", nodes, elements};
        // Room is left for 10 of the 20 copies, so nodes 1 to 10 get a copy at y = 1 and 11 to 20
        // get none. The copies already made are kept, not taken back.
        for (int k = 1; k <= 10; ++k) c.nodes.push_back(Node(k - 1, 1, 0));
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        // Edit is told to create the model and sends the extra answer for a new name; a file left
        // by the previous case would put those keys out of step.
        fs::remove(dir.path / "FULL.Z3E");
        ASSERT_EQ(Edit("FULL", c.keys, true), 0) << c.keys;
        EXPECT_EQ(Read("FULL.Z3E"), ModelText("FULL", c.nodes, c.elements, 9)) << c.keys;
    }
}

// Pixels of a colour in the view window's client area.
int CountColour(const IndexedImage& img, int colour) {
    int n = 0;
    // These limits leave out the window's frame and the menu beside it, where the same colours
    // could be counted by mistake.
    for (int y = 21; y <= 477; ++y)
        for (int x = 1; x <= 433; ++x) n += img.At(x, y) == colour;
    return n;
}

TEST_F(ModelCommands, NewItemsAppearAndNumberLayersLastOnlyForTheCommand) {
    // Four nodes of a square; a diagonal made by 1-1 is drawn at once with its
    // number, and the numbers switched on for the command go when it ends.
    const std::string keys =
        "N L 2 <Enter> 0,0,0 <Enter> 10,0,0 <Enter> <Enter> <Esc> "
        "L 2 <Enter> 0,10,0 <Enter> 10,10,0 <Enter> <Enter> <Esc> Q <snap before> "
        "E A 1 <Enter> 4 <Enter> <Enter> <Enter> <Enter> <Enter> <snap made> <Esc> <snap after> Q";
    ASSERT_EQ(Edit("SQ", keys, true), 0);
    auto snap = [&](const char* name) { return ReadIndexedPng(dir.path / "snaps" / (std::string(name) + ".png")); };
    const IndexedImage before = snap("before"), made = snap("made"), after = snap("after");
    // The pixel limits in CountColour fit a 640-wide screen, so the counts mean nothing for an
    // image of another width.
    ASSERT_EQ(made.width, 640);
    // Palette indexes, not RGB values; nodes, elements and their numbers can be told apart in one
    // image because each layer has its own index.
    constexpr int Element = 2, NodeNumber = 12, ElementNumber = 3;
    EXPECT_EQ(CountColour(before, Element), 0);
    EXPECT_GT(CountColour(made, Element), 50);
    EXPECT_GT(CountColour(made, NodeNumber), 0);
    EXPECT_GT(CountColour(made, ElementNumber), 0);
    EXPECT_EQ(CountColour(after, NodeNumber), 0);
    EXPECT_EQ(CountColour(after, ElementNumber), 0);
    // The element has to outlive the number layers: clearing the whole view when the command ends
    // would pass the two checks above but fail here.
    EXPECT_GT(CountColour(after, Element), 50);
}

TEST_F(ModelCommands, PictureStaysWholeAfterCommandsWithAutoId) {
    // With AUTO I.D. the number layers are on for the command only; switching
    // them off again must leave exactly what a fresh redraw (VIEW Update) shows.
    const std::string square =
        "N L 2 <Enter> 2,2,0 <Enter> 12,2,0 <Enter> <Enter> <Esc> "
        "L 2 <Enter> 2,12,0 <Enter> 12,12,0 <Enter> <Enter> <Esc> Q <snap before> ";
    const char* const commands[] = {
        "E A 1 <Enter> 4 <Enter> <Enter> <Enter> <Enter> <Enter> <Esc>",
        "E B 1 <Enter> 2,4,1 <Enter> <Enter> <Enter> <Enter> <Enter> <Esc> "
        "G 1 <Enter> 0,1,0 <Enter> <Enter> <Esc> T 1,3,1 <Enter> 30 <Enter> <Esc>",
        "E B 1 <Enter> 2,4,1 <Enter> <Enter> <Enter> <Enter> <Enter> <Esc> "
        "D 2 <Enter> <Esc>",
    };
    constexpr int NodeMark = 10;
    for (const char* command : commands) {
        ASSERT_EQ(Edit("SQ", square + command + " <snap after> Q V U <snap redrawn> Q", true), 0);
        auto snap = [&](const char* name) {
            return ReadIndexedPng(dir.path / "snaps" / (std::string(name) + ".png"));
        };
        const IndexedImage before = snap("before"), after = snap("after"), redrawn = snap("redrawn");
        EXPECT_EQ(CountColour(before, NodeMark), 4 * 8);
        EXPECT_EQ(CountColour(after, NodeMark), CountColour(redrawn, NodeMark)) << command;
        EXPECT_TRUE(SameView(after, redrawn)) << command;
        fs::remove(dir.path / "SQ.Z3E");
    }
}

TEST_F(ModelCommands, RefusedRenumberingClearsTheProgressLine) {
    // Renumbering nodes 3 to 7 of this model would put two nodes on one number:
    // refused. Its " . . . press a key" replaces " Optimizing 1 . . .", one
    // letter longer, and leaves nothing of it behind.
    std::vector<std::string> nodes;
    for (int k = 0; k < 7; ++k) nodes.push_back(" " + std::to_string(k) + ".0000E+00   0.0000E+00   0.0000E+00");
    std::vector<std::string> elements;
    for (const auto& [i, j] : {std::pair{6, 5}, {5, 4}, {3, 4}, {7, 2}, {7, 5}, {6, 7}, {1, 3}})
        elements.push_back(" 1        " + std::to_string(i) + "     " + std::to_string(j) +
                           "      0.0000E+00         1          1");
    Write("HOOK.Z3E", ModelText("HOOK", nodes, elements, 5));
    ASSERT_EQ(Edit("HOOK", "R <Enter> 3 <Enter> <Enter> <snap refused> x"), 0);
    const IndexedImage img = ReadIndexedPng(dir.path / "snaps" / "refused.png");
    ASSERT_EQ(img.width, 640);
    constexpr int Left = 439, Top = 21, Width = 199;  // the message window's client area
    auto inkRight = [&](int y, int from) {
        int n = 0;
        for (int row = Top + y; row < Top + y + 8; ++row)
            for (int x = Left + from; x < Left + Width; ++x) n += img.At(x, row) != 0;
        return n;
    };
    EXPECT_GT(inkRight(55, 5), 20);                        // " . . . press a key" is there
    EXPECT_EQ(inkRight(55, 5 + 8 * 18), 0);                // and nothing after it
    EXPECT_EQ(inkRight(45, 5 + 8 * 21), 0);                // nor after "Cannot renumber nodes"
}

TEST_F(ModelCommands, MovesMirrorsAndRotationsAsMovesOrCopies) {
    // Nodes at x = 0, 1, 2; a beam 1-2 and a truss 2-3 at 30 degrees with properties 4, 5.
    const std::string beam = " 1        1     2      0.0000E+00         1          1";
    const std::string truss = " 0        2     3      3.0000E+01         4          5";
    // Both elements join neighbouring nodes, and so does the rotated copy 4-5, so the difference
    // stays 1 in all the cases.
    const std::string original = ModelText("TRIO",
        {" 0.0000E+00   0.0000E+00   0.0000E+00", " 1.0000E+00   0.0000E+00   0.0000E+00",
         " 2.0000E+00   0.0000E+00   0.0000E+00"}, {beam, truss}, 1);
    struct Case { const char* keys; std::vector<std::string> nodes, elements; };
    // Y at the last question makes a copy, while the offered default moves the nodes themselves. A
    // quarter turn about Z takes (2,0,0) to (1.2246E-16,2,0), the tiny x again being the cosine of
    // 90 degrees. In the mirror case the two bare Enters accept the earlier points 5,0,0 and
    // 5,1,0, and 5,0,1 then completes the plane x = 5, so node 1 is copied to x = 10.
    const Case cases[] = {
        // Moving element 1 moves node 2, which the truss shares.
        {"E G 1 <Enter> 0,1,0 <Enter> <Enter> <Esc> Q",
         {" 0.0000E+00   1.0000E+00   0.0000E+00", " 1.0000E+00   1.0000E+00   0.0000E+00",
          " 2.0000E+00   0.0000E+00   0.0000E+00"},
         {beam, truss}},
        // Angles 0,0,0 are asked again.
        {"N R 1,3,1 <Enter> <Enter> 0,0,0 <Enter> 0,0,90 <Enter> <Enter> <Esc> Q",
         {" 0.0000E+00   0.0000E+00   0.0000E+00", " 6.1232E-17   1.0000E+00   0.0000E+00",
          " 1.2246E-16   2.0000E+00   0.0000E+00"},
         {beam, truss}},
        // A rotated copy keeps the type, properties and angle of what it copies.
        {"E R 2 <Enter> <Enter> 0,0,180 <Enter> Y <Esc> Q",
         {" 0.0000E+00   0.0000E+00   0.0000E+00", " 1.0000E+00   0.0000E+00   0.0000E+00",
          " 2.0000E+00   0.0000E+00   0.0000E+00", "-1.0000E+00   1.2246E-16   0.0000E+00",
          "-2.0000E+00   2.4492E-16   0.0000E+00"},
         {beam, truss, " 0        4     5      3.0000E+01         4          5"}},
        // Collinear plane points are asked again from the first.
        {"N M 1 <Enter> 5,0,0 <Enter> 5,1,0 <Enter> 5,2,0 <Enter> <Enter> <Enter> 5,0,1 <Enter> Y <Esc> Q",
         {" 0.0000E+00   0.0000E+00   0.0000E+00", " 1.0000E+00   0.0000E+00   0.0000E+00",
          " 2.0000E+00   0.0000E+00   0.0000E+00", " 1.0000E+01   0.0000E+00   0.0000E+00"},
         {beam, truss}},
    };
    for (const Case& c : cases) {
        // The session saves over the model, so each case has to start from the original again.
        Write("TRIO.Z3E", original);
        ASSERT_EQ(Edit("TRIO", c.keys), 0) << c.keys;
        EXPECT_EQ(Read("TRIO.Z3E"), ModelText("TRIO", c.nodes, c.elements, 1)) << c.keys;
    }
}

// A command whose result would leave the reals opens its pass again and stores
// nothing, so the saved model never holds INF or NAN and opens again everywhere.
TEST_F(ModelCommands, ResultsBeyondTheRealsAreRefused) {
    const std::string beam = " 1        1     2      0.0000E+00         1          1";
    const std::vector<std::string> trio = {" 0.0000E+00   0.0000E+00   0.0000E+00",
                                           " 1.0000E+00   0.0000E+00   0.0000E+00",
                                           " 2.0000E+00   0.0000E+00   0.0000E+00"};
    const std::vector<std::string> far = {"-1.0000E+308   0.0000E+00   0.0000E+00",
                                          " 1.0000E+308   0.0000E+00   0.0000E+00",
                                          " 0.0000E+00   1.0000E+00   0.0000E+00"};
    std::vector<std::string> moved = trio;
    moved[0] = " 1.0000E+308   0.0000E+00   0.0000E+00";
    std::vector<std::string> elementMoved = moved;
    elementMoved[1] = " 1.0000E+308   0.0000E+00   0.0000E+00";
    struct Case {
        const char* what;
        std::vector<std::string> nodes;
        const char* keys;
        std::vector<std::string> expected;
    } cases[] = {
        // The second move by the same vector would pass the largest real.
        {"node moved twice", trio, "N G 1 <Enter> 1e308,0,0 <Enter> <Enter> <Enter> <Enter> <Enter> <Esc> Q", moved},
        {"element moved twice", trio,
         "E G 1 <Enter> 1e308,0,0 <Enter> <Enter> <Enter> <Enter> <Enter> <Esc> Q", elementMoved},
        // The two ends are finite, the vector between them is not.
        {"line across the reals", trio, "N L 3 <Enter> -1e308,0,0 <Enter> 1e308,0,0 <Enter> <Enter> <Esc> Q", trio},
        {"copy by rotation", trio, "N R 2 <Enter> -1e308,0,0 <Enter> 0,0,180 <Enter> Y <Esc> Q", trio},
        // An element longer than the largest real has no axes to measure an angle in.
        {"angle to a third node", far, "E T 1 <Enter> 3 <Enter> <Enter> <Esc> Q", far},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("TRIO.Z3E", ModelText("TRIO", c.nodes, {beam}, 1));
        ASSERT_EQ(Edit("TRIO", c.keys), 0) << c.keys;
        EXPECT_EQ(Read("TRIO.Z3E"), ModelText("TRIO", c.expected, {beam}, 1)) << c.keys;
    }
}

}  // namespace
