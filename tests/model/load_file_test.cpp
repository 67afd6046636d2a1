/*
 * Writes the global model's load case to text and reads it back, comparing both ways with a golden
 * file and with small hand-made files. The loads are stored in blocks that belong to nodes and
 * elements, so a model with those blocks has to be in memory before a load file can fill them.
 * Reading has two modes: the checked one refuses numbers outside the model with a message, the
 * unchecked one skips them. The numbers of values at the head of a load file tell the reader how
 * much to take from the sections that follow.
 */
#include "model/load_file.h"
#include "model/model_file.h"
#include "model_fixture.h"

namespace {

// Supplies the five-node model and one load case that the golden file also holds. B and L
// dereference the load blocks directly, so they may be used only on a model created or read with
// loads.
class LoadFileTest : public ModelTest {
protected:
    // Five nodes on a line; elements 1, 3, 4 beams, element 2 a truss.
    void BuildFiveNodes() {
        ModelData& m = Model();
        m.title = "FIVE NODES";
        for (int n = 1; n <= 5; ++n) m.nodes[n] = CreateNode({double(n), 0, 0}, {.loads = true});
        // Each row holds the two end nodes and the type, 1 for a beam and 0 for a truss. Rows
        // count from 0 and elements from 1, hence the e - 1 below.
        const int ends[4][3] = {{1, 2, 1}, {2, 3, 0}, {3, 4, 1}, {4, 5, 1}};
        for (int e = 1; e <= 4; ++e)
            m.elements[e] = CreateElement(ends[e - 1][0], ends[e - 1][1], ends[e - 1][2], 1, 1, 0,
                                          {.loads = true});
        m.nodeCount = 5;
        m.elementCount = 4;
        m.modelComplete = true;
    }
    NodeBoundary& B(int n) { return *Model().nodes[n]->boundary; }
    ElementLoads& L(int e) { return *Model().elements[e]->loads; }

    // Puts at least one value into each of the eight sections and one acceleration, so that a
    // section written in the wrong place or with the wrong format shows up against the golden
    // file. The counters are left alone on purpose: the writer has to work them out.
    void FillLoadCase() {
        for (int d = 1; d <= 6; ++d) B(1).constrained[d] = 1;
        B(5).spring[2] = 100;
        B(5).spring[1] = 50;
        B(3).load[2] = -10;
        B(3).load[1] = 0;  // not written, not counted
        B(4).load[6] = 2.5;
        B(2).displacement[3] = 0.01;
        L(1).deltaT = 30;
        L(3).trapY1 = 1;
        L(3).trapY2 = 2;
        L(4).uniformY = -1;
        Model().loadCase.accelerationY = -386.4;
    }

    // The five-node model on disk, read back with boundary and load blocks.
    void ModelOnDisk() {
        // The model goes through the disk so that the load blocks are those made by the reader. A
        // failing ASSERT here ends only this helper, not the test that called it.
        BuildFiveNodes();
        ASSERT_TRUE(ShowStatus(WriteModelFile()));
        ReleaseAll();
        Refresh();
        ASSERT_TRUE(ShowStatus(ReadModelFile({.loads = true})));
    }
};

TEST_F(LoadFileTest, WrittenLayoutMatchesGoldenFile) {
    BuildFiveNodes();
    FillLoadCase();
    ASSERT_TRUE(ShowStatus(WriteLoadFile()));
    EXPECT_EQ(ReadText(CurrentFamily().loadPath), ReadText(FixturePath("FIVE.Z3L")));
    // These come from the writer's own count: six directions on node 1, two springs on node 5, and
    // one load, because the zero in direction 1 of node 3 and the moment on node 4 do not count as
    // loads.
    const LoadSummary& s = Model().loadCase;
    EXPECT_EQ(s.constraints, 6);
    EXPECT_EQ(s.loads, 1);
    EXPECT_EQ(s.springs, 2);
}

TEST_F(LoadFileTest, GoldenFileReadsBackWithChecksAndRewritesIdentically) {
    ModelOnDisk();
    const std::string golden = ReadText(FixturePath("FIVE.Z3L"));
    PutLoad(golden);
    ASSERT_TRUE(ShowStatus(ReadLoadFile(true))) << ErrorLine();
    for (int d = 1; d <= 6; ++d) EXPECT_EQ(B(1).constrained[d], 1);
    EXPECT_EQ(B(5).spring[1], 50);
    EXPECT_EQ(B(5).spring[2], 100);
    EXPECT_EQ(B(4).load[6], 2.5);
    EXPECT_EQ(B(2).displacement[3], 0.01);
    EXPECT_EQ(L(3).trapY2, 2);
    EXPECT_EQ(L(4).uniformY, -1);
    EXPECT_EQ(Model().loadCase.accelerationY, -386.4);
    EXPECT_EQ(Model().title, "FIVE NODES");
    EXPECT_EQ(LoadFileText(), golden);
}

TEST_F(LoadFileTest, EmptyLoadCaseStillHasEveryHeading) {
    BuildFiveNodes();
    // The length of the title matters for the check of the first 51 characters below: 8 for the
    // title and the empty line, 43 for the first count line.
    Model().title = "NONE";
    const std::string text = LoadFileText();
    const std::string tail =
        " 0.0000E+00    ACCELERATION Z\r\n"
        "\r\nELEMENT   DELTA_TEMPERATURE\r\n"
        "\r\nELEMENT   TRAP_Y1       TRAP_Y2       TRAP_Z1       TRAP_Z2\r\n"
        "\r\nELEMENT   UNIFORM_X     UNIFORM_Y     UNIFORM_Z\r\n"
        "\r\nNODE      RESTRAINT_DIRECTION(1-X/2-Y/3-Z/4-RX/5-RY/6-RZ)\r\n"
        "\r\nNODE      SPRING_STIFFNESS    DIRECTION(1-X/2-Y/3-Z/4-RX/5-RY/6-RZ)\r\n"
        "\r\nNODE      LOAD                DIRECTION(1-X/2-Y/3-Z)\r\n"
        "\r\nNODE      MOMENT              DIRECTION(4-RX/5-RY/6-RZ)\r\n"
        "\r\nNODE      DISPLACE/ROTATE     DIRECTION(1-X/2-Y/3-Z/4-RX/5-RY/6-RZ)\r\n"
        "\r\n";
    // Without this guard a text shorter than the tail would make the unsigned subtraction wrap
    // round, and substr would throw instead of giving a readable failure.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_EQ(text.substr(0, 51), "NONE\r\n\r\n   0          TOTAL NUMBER OF CONSTRAINTS\r\n");
}

TEST_F(LoadFileTest, ConstraintCodes) {
    struct Case {
        const char* text;
        const char* directions;  // digits set
        bool valid;
    };
    // Parsing stops at the first character that is no direction and keeps what came before it:
    // "127" yields 1 and 2 but is marked invalid, and "-12" yields nothing. A lone "0" and an
    // empty code are valid and fix nothing.
    const Case cases[] = {
        {"123", "123", true}, {"456", "456", true}, {"0", "", true},     {"", "", true},
        {"7", "", false},     {"127", "12", false}, {"-12", "", false},  {"654321", "123456", true},
    };
    for (const Case& c : cases) {
        ParsedConstraint p = ParseConstraintCode(c.text);
        // Collected in ascending order, so "654321" is compared as "123456".
        std::string set;
        for (int d = 1; d <= 6; ++d)
            if (p.directions[d]) set += char('0' + d);
        EXPECT_EQ(set, c.directions) << c.text;
        EXPECT_EQ(p.valid, c.valid) << c.text;
    }
    BuildFiveNodes();
    // Set in the order 5, 1 to show that the code lists directions by number, not by order of
    // entry.
    B(2).constrained[5] = 1;
    B(2).constrained[1] = 1;
    EXPECT_EQ(ConstraintCode(2), "15");
    EXPECT_EQ(ConstraintCode(3), "");
}

// A load file of one populated section; the rest empty. Sections in file order:
// temperature, trapezoid, uniform, constraint, spring, load, moment, displacement.
std::string OneSection(int section, int count, const std::string& lines, const std::string& acc = "0 0 0") {
    static const int countLine[8] = {2, 4, 5, 0, 1, 3, 6, 7};
    int counts[8] = {};
    counts[countLine[section]] = count;
    std::string text = "T\r\n\r\n";
    for (int c : counts) text += std::to_string(c) + " COUNT\r\n";
    size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        // The text must hold three numbers parted by single blanks. At the last one find returns
        // npos and substr simply takes the rest; with only two numbers, the third substr would
        // start at npos and throw.
        size_t end = acc.find(' ', start);
        text += acc.substr(start, end - start) + " ACC\r\n";
        start = end == std::string::npos ? end : end + 1;
    }
    for (int s = 0; s < 8; ++s) text += "\r\nHEADING\r\n" + (s == section ? lines : "");
    return text + "\r\n";
}

TEST_F(LoadFileTest, RepeatedRestraintLinesAddUp) {
    ModelOnDisk();
    // The count is 3 for two lines because it counts fixed directions: 12 gives two and 3 gives
    // one. The second line must add to the first, not replace it.
    PutLoad(OneSection(3, 3, "   2      12\r\n   2      3\r\n"));
    ASSERT_TRUE(ShowStatus(ReadLoadFile(false)));
    EXPECT_EQ(ConstraintCode(2), "123");
}

TEST_F(LoadFileTest, UncheckedReadKeepsTheLaterValueAndSkipsWhatIsOutsideTheModel) {
    ModelOnDisk();
    // Elements 9 and -1 are skipped, but their lines still use up two of the four counted.
    PutLoad(OneSection(0, 4, "   4  1.0\r\n   4  2.0\r\n   9  5.0\r\n  -1  5.0\r\n"));
    ASSERT_TRUE(ShowStatus(ReadLoadFile(false)));
    EXPECT_EQ(L(4).deltaT, 2.0);
    struct Case {
        int section;
        std::string lines;
    };
    const Case outside[] = {
        {4, "   0  5.0  1\r\n"},   // spring on node 0
        {4, "   2  5.0  7\r\n"},   // spring direction 7
        {5, "   2  5.0  4\r\n"},   // a load in a moment direction
        {6, "   2  5.0  3\r\n"},   // a moment in a load direction
        {7, "  99  5.0  1\r\n"},   // node beyond the model
        {3, " 600  123\r\n"},
    };
    for (const Case& c : outside) {
        // Fresh blocks for each case, so a value wrongly stored by one case cannot be blamed on
        // the next.
        ReleaseAll();
        ASSERT_TRUE(ShowStatus(ReadModelFile({.loads = true})));
        PutLoad(OneSection(c.section, c.section == 3 ? 3 : 1, c.lines));
        EXPECT_TRUE(ShowStatus(ReadLoadFile(false))) << c.lines;
        // Looks at every node and direction, since a bad number could also have ended up in a
        // neighbouring slot.
        for (int n = 1; n <= 5; ++n) {
            const NodeBoundary& b = B(n);
            for (int d = 1; d <= 6; ++d)
                EXPECT_TRUE(b.spring[d] == 0 && b.load[d] == 0 && b.displacement[d] == 0 && !b.constrained[d])
                    << c.lines;
        }
    }
}

TEST_F(LoadFileTest, CheckedReadRefusesNumbersOutsideTheModel) {
    ModelOnDisk();
    PutLoad(OneSection(0, 1, "   9  5.0\r\n"));
    EXPECT_FALSE(ShowStatus(ReadLoadFile(true)));
    EXPECT_EQ(ErrorLine(), Shown("Ele. 9. Element number must be (1-4)! "));
    // Clears the first message, so the next check sees only what the second read shows.
    Screen().Clear();
    PutLoad(OneSection(5, 1, "   0  5.0  1\r\n"));
    EXPECT_FALSE(ShowStatus(ReadLoadFile(true)));
    EXPECT_EQ(ErrorLine(), Shown("Node 0. Node number must be (1-5)! "));
}

TEST_F(LoadFileTest, ModelReadWithoutBlocksIgnoresTheLoads) {
    BuildFiveNodes();
    ASSERT_TRUE(ShowStatus(WriteModelFile()));
    ReleaseAll();
    Refresh();
    ASSERT_TRUE(ShowStatus(ReadModelFile()));
    PutLoad(ReadText(FixturePath("FIVE.Z3L")));
    EXPECT_TRUE(ShowStatus(ReadLoadFile(false)));
    // There are no blocks to take the values, yet the read succeeds and the summary still gets the
    // counts from the head of the file.
    EXPECT_EQ(Model().loadCase.springs, 2);
}

TEST_F(LoadFileTest, MissingLoadFileZeroesTheSummary) {
    // Left-over values, which the read must overwrite although there is no file; a missing load
    // file is no error even with checks on.
    Model().loadCase.springs = 4;
    Model().loadCase.accelerationZ = 9;
    EXPECT_TRUE(ShowStatus(ReadLoadFile(true)));
    EXPECT_EQ(Model().loadCase.springs, 0);
    EXPECT_EQ(Model().loadCase.accelerationZ, 0);
}

TEST_F(LoadFileTest, TruncatedFileIsAReadError) {
    ModelOnDisk();
    // The count promises three lines and the section has one, so the reader meets the next heading
    // where it expects numbers.
    PutLoad(OneSection(0, 3, "   1  5.0\r\n"));
    EXPECT_FALSE(ShowStatus(ReadLoadFile(false)));
    EXPECT_FALSE(ErrorLine().empty());
}

}  // namespace
