/*
 * Writes, reads and retitles the model file, comparing the bytes on disk with golden files and the
 * records in memory with the expected values. All tests work on one global model and on one pair
 * of model and load files, so loops over several cases must release the records and clear the
 * shown error between rounds. Reading runs with or without checks: some faults are refused only
 * when checked, others in both modes because the numbers could not be used at all. A failed write
 * must leave the old files as they were, and a retitle must change both files or neither.
 */
#include <cmath>
#include <limits>

#include "model/load_file.h"
#include "model/model_file.h"
#include "model_fixture.h"
#include "tests/platform/file_size_limit.h"

namespace {

using ModelFileTest = ModelTest;

// Builds the model that the two-node golden file describes. The coordinates are chosen for the
// number format, which keeps four decimals of the mantissa: 123.456 is 1.23456E+02 and is cut to
// 1.2345E+02, not rounded up to 1.2346E+02. The other two try a negative value and small
// exponents.
void BuildTwoNodeModel() {
    ModelData& m = Model();
    m.title = "TWO NODES";
    m.nodes[1] = CreateNode({0, 0, 0});
    m.nodes[2] = CreateNode({123.456, -0.000125, 2.5e-7});
    m.elements[1] = CreateElement(1, 2, 1, 2, 3, 45);
    m.nodeCount = 2;
    m.elementCount = 1;
    m.largestNodeDifference = 7;  // the writer recomputes it
    m.modelComplete = true;
}

TEST_F(ModelFileTest, WrittenLayoutMatchesGoldenFile) {
    BuildTwoNodeModel();
    ASSERT_TRUE(ShowStatus(WriteModelFile()));
    EXPECT_EQ(ReadText(CurrentFamily().modelPath), ReadText(FixturePath("TWO.Z3E")));
    // The stale 7 is gone: the only element joins nodes 1 and 2, so the difference is 1.
    EXPECT_EQ(Model().largestNodeDifference, 1);
}

TEST_F(ModelFileTest, GoldenFileReadsBackAndRewritesIdentically) {
    const std::string golden = ReadText(FixturePath("TWO.Z3E"));
    PutModel(golden);
    ASSERT_TRUE(ShowStatus(ReadModelFile({.loads = true})));
    const ModelData& m = Model();
    EXPECT_TRUE(m.modelComplete);
    EXPECT_EQ(m.title, "TWO NODES");
    EXPECT_EQ(m.nodeCount, 2);
    EXPECT_EQ(m.nodes[2]->position.x, 123.45);  // the fifth decimal was cut on the first write
    EXPECT_EQ(m.nodes[2]->position.y, -1.25e-4);
    // Asking for loads brings the boundary and load blocks, but no result block.
    ASSERT_NE(m.nodes[2]->boundary, nullptr);
    EXPECT_EQ(m.nodes[2]->result, nullptr);
    const ElementRecord& e = *m.elements[1];
    EXPECT_EQ(e.nodeJ, 2);
    EXPECT_EQ(e.material, 2);
    EXPECT_EQ(e.geometry, 3);
    EXPECT_EQ(e.rotation, 45);
    ASSERT_NE(e.loads, nullptr);
    // 123.45 has no exact binary form, so a careless cut could turn it into 1.2344E+02. Saving a
    // file that was just read must not wear its numbers down.
    EXPECT_EQ(ModelFileText(), golden);
}

// Out-of-range type, material and geometry numbers are kept as read, never cut to a
// byte: a save without an edit writes them back, and the verification still refuses
// the model with its own message instead of accepting other properties.
TEST_F(ModelFileTest, PropertyNumbersOutOfRangeAreKeptWholeAndStillRefused) {
    // The checked read at the end of each case needs the property files on disk.
    PutDefaultProperties();
    // Cut to a byte, each of these numbers would look valid: 257 becomes 1, 258 becomes 2, -1
    // becomes 255 and 70000 becomes 112. The read would then accept a model with other properties
    // than the file states.
    const struct {
        int type, material, geometry;
        const char* refused;
    } cases[] = {
        {1, 257, 3, "Ele. 1. Material number must be (1-255)!"},
        {1, 2, 258, "Ele. 1. Geometry number must be (1-255)!"},
        {1, -1, 3, "Ele. 1. Material number must be (1-255)!"},
        {1, 70000, 3, "Ele. 1. Material number must be (1-255)!"},
        {257, 2, 3, "Ele. 1. Elememt type must be 0/truss or 1/beam!"},
    };
    const std::string golden = ReadText(FixturePath("TWO.Z3E"));
    // Has to match the element line of the golden file character by character. If it is not found,
    // replace gets npos as its position and throws.
    const std::string element = " 1        1     2      4.5000E+01         2          3       1";
    for (const auto& c : cases) {
        // Type, two end nodes, angle, material, geometry. The element number that the writer adds
        // at the end of the line is only an aid and is left out here.
        const std::string line = std::to_string(c.type) + " 1 2 4.5000E+01 " + std::to_string(c.material) + " " +
                                 std::to_string(c.geometry);
        SCOPED_TRACE(line);
        std::string text = golden;
        PutModel(text.replace(text.find(element), element.size(), line));
        // The second pass reads what the first one wrote, so a number changed by the writer would
        // be caught there, and the checked read below works on a file that has been saved twice.
        for (int pass = 0; pass < 2; ++pass) {  // as read, then as saved and read again
            ASSERT_TRUE(ShowStatus(ReadModelFile()));
            const ElementRecord& e = *Model().elements[1];
            EXPECT_EQ(e.type, c.type);
            EXPECT_EQ(e.material, c.material);
            EXPECT_EQ(e.geometry, c.geometry);
            ASSERT_TRUE(ShowStatus(WriteModelFile()));
            ReleaseAll();
        }
        // The passes above must not leave anything on the error line that could be taken for the
        // message checked next.
        Screen().Clear();
        EXPECT_FALSE(ShowStatus(ReadModelFile({.checks = true})));
        EXPECT_EQ(ErrorLine(), Shown(c.refused));
        // The refused read may have created some records, and the next case starts from an empty
        // model without a shown error.
        ReleaseAll();
        ClearErrorShown();
    }
}

TEST_F(ModelFileTest, NumberAidOnEveryTenthAndLastLine) {
    ModelData& m = Model();
    // Eleven is the smallest count that has all three sorts of line: node 9 without a number, node
    // 10 with one as the tenth, node 11 with one as the last.
    for (int n = 1; n <= 11; ++n) m.nodes[n] = CreateNode({double(n), 0, 0});
    m.nodeCount = 11;
    m.title = "ELEVEN";
    const std::string text = ModelFileText();
    // The line end straight after z proves that no number follows.
    EXPECT_NE(text.find(" 9.0000E+00   0.0000E+00   0.0000E+00\r\n"), std::string::npos);
    EXPECT_NE(text.find(" 1.0000E+01   0.0000E+00   0.0000E+00      10\r\n"), std::string::npos);
    EXPECT_NE(text.find(" 1.1000E+01   0.0000E+00   0.0000E+00      11\r\n"), std::string::npos);
    // No elements: the heading and the closing empty line remain.
    const std::string tail = "      11\r\n\r\nTYPE   ELEMENT NODES   ROTATION ANGLE   MATERIAL   GEOMETRY\r\n\r\n";
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST_F(ModelFileTest, TabsSeveralBlanksAndBareLineEndsReadTheSame) {
    // The fields are found by blanks and tabs, not by column, and a bare newline ends a line.
    // Words after a count are ignored, and so is the 2 after node 2's coordinates, which is the
    // number aid.
    PutModel("HAND EDITED\n\n2\tTOTAL\n  1    E\n1\n\nX/Y/Z\n  1.5\t\t-2   3e1\n4 5 6     2\n\nTYPE\n"
             "1\t1\t2\t  30.0\t4   5   1\n");
    ASSERT_TRUE(ShowStatus(ReadModelFile()));
    const ModelData& m = Model();
    EXPECT_EQ(m.nodes[1]->position.x, 1.5);
    EXPECT_EQ(m.nodes[1]->position.y, -2);
    EXPECT_EQ(m.nodes[1]->position.z, 30);
    EXPECT_EQ(m.nodes[2]->position.z, 6);
    EXPECT_EQ(m.elements[1]->rotation, 30);
    EXPECT_EQ(m.elements[1]->material, 4);
    EXPECT_EQ(m.elements[1]->geometry, 5);
}

// Builds a model file with the given counts but at most three node lines and two element lines.
// That is enough because a count of 601 has to be refused before the body is reached, and a
// negative count writes no lines at all.
std::string Counts(long nodes, long elements, long difference) {
    std::string text = "T\r\n\r\n" + std::to_string(nodes) + " N\r\n" + std::to_string(elements) + " E\r\n" +
                       std::to_string(difference) + " D\r\n\r\nH\r\n";
    for (long n = 1; n <= nodes && n <= 3; ++n) text += std::to_string(n) + " 0 0\r\n";
    text += "\r\nH\r\n";
    for (long e = 1; e <= elements && e <= 2; ++e) text += " 1 1 2 0 1 1\r\n";
    return text + "\r\n";
}

TEST_F(ModelFileTest, CountsAreCheckedAsTheyAreRead) {
    struct Case {
        long nodes, elements, difference;
        const char* checked;    // "" = no count message
        const char* unchecked;
    };
    // Without checks a zero is accepted, so an unfinished model can still be loaded. Negative
    // counts and counts above 600 are refused in both modes.
    const Case cases[] = {
        {0, 0, 0, "Number of nodes is zero!", ""},
        {-3, 1, 1, "Number of nodes is zero!", "Number of nodes is zero!"},
        {601, 1, 1, "Maximum number of nodes is 600!", "Maximum number of nodes is 600!"},
        {2, 0, 1, "Number of elements is zero!", ""},
        {2, 601, 1, "Maximum number of elements is 600!", "Maximum number of elements is 600!"},
        {2, 1, 0, "Invalid maximum node difference!", ""},
        {2, 1, 601, "Invalid maximum node difference!", "Invalid maximum node difference!"},
    };
    for (const Case& c : cases) {
        for (bool checks : {true, false}) {
            // Each round starts clean, since the first mode's records and message would otherwise
            // still be there for the second.
            Clean();
            PutDefaultProperties();
            ASSERT_TRUE(ShowStatus(ReadMaterialTable(true)) && ShowStatus(ReadGeometryTable(true)));
            PutModel(Counts(c.nodes, c.elements, c.difference));
            // An empty text stands for a read that succeeds and shows nothing.
            const std::string want = checks ? c.checked : c.unchecked;
            const std::string label = std::to_string(c.nodes) + "/" + std::to_string(c.elements) + "/" +
                                      std::to_string(c.difference) + (checks ? " checked" : " unchecked");
            EXPECT_EQ(ShowStatus(ReadModelFile({.checks = checks})), want.empty()) << label;
            EXPECT_EQ(ErrorLine(), want.empty() ? "" : Shown(want)) << label;
            // The counts are judged before the first node record is made, so a refusal leaves no
            // nodes behind.
            if (!want.empty()) {
                EXPECT_EQ(Model().nodesCreated, 0) << label;
            }
        }
    }
}

// A model without nodes or elements can be saved and loaded again as long as the read is
// unchecked; with checks the zero node count would be refused.
TEST_F(ModelFileTest, EmptyModelRoundTripsWithoutChecks) {
    Model().title = "EMPTY";
    ASSERT_TRUE(ShowStatus(WriteModelFile()));
    Refresh();
    Clean();
    ASSERT_TRUE(ShowStatus(ReadModelFile()));
    EXPECT_TRUE(Model().modelComplete);
    EXPECT_EQ(Model().title, "EMPTY");
    EXPECT_EQ(ErrorLine(), "");
}

TEST_F(ModelFileTest, MissingModelFileIsAnEmptyCompleteModel) {
    ASSERT_FALSE(CurrentFamily().modelExists);
    // Even with checks a missing file is not an error, unlike a file that states zero nodes.
    EXPECT_TRUE(ShowStatus(ReadModelFile({.checks = true, .loads = true})));
    EXPECT_TRUE(Model().modelComplete);
    EXPECT_EQ(Model().nodeCount, 0);
    EXPECT_EQ(ErrorLine(), "");
}

TEST_F(ModelFileTest, EndNodesOutsideTheModelAreRefusedInBothModes) {
    for (bool checks : {true, false}) {
        Clean();
        PutDefaultProperties();
        ASSERT_TRUE(ShowStatus(ReadMaterialTable(true)) && ShowStatus(ReadGeometryTable(true)));
        // Two nodes, but element 2 ends at node 3. Node numbers are subscripts into the node
        // table, so this is refused without checks as well.
        PutModel("T\r\n\r\n2\r\n2\r\n1\r\n\r\nH\r\n0 0 0\r\n1 0 0\r\n\r\nH\r\n1 1 2 0 1 1\r\n1 2 3 0 1 1\r\n");
        EXPECT_FALSE(ShowStatus(ReadModelFile({.checks = checks})));
        EXPECT_EQ(ErrorLine(), Shown("Ele. 2. Node number must be (1-2)!"));
        // Reading stops at the bad element: the first one stays, and slot 2 is not filled.
        EXPECT_EQ(Model().elementsCreated, 1);
        EXPECT_EQ(Model().elements[2], nullptr);
    }
}

TEST_F(ModelFileTest, UnderstatedNodeDifferenceIsRefusedCheckedAndRaisedUnchecked) {
    PutDefaultProperties();
    ASSERT_TRUE(ShowStatus(ReadMaterialTable(true)) && ShowStatus(ReadGeometryTable(true)));
    // The file states a largest difference of 1, but element 2 joins nodes 1 and 3, a difference
    // of 2. Only the checked read refuses this; the unchecked one raises the stored value to 2.
    PutModel("T\r\n\r\n3\r\n2\r\n1\r\n\r\nH\r\n0 0 0\r\n1 0 0\r\n2 0 0\r\n\r\nH\r\n1 1 2 0 1 1\r\n1 1 3 0 1 1\r\n");
    EXPECT_FALSE(ShowStatus(ReadModelFile({.checks = true})));
    EXPECT_EQ(ErrorLine(), Shown("Ele. 2. Node difference exceeds maximum node difference!"));
    // The refused read left nodes and one element behind, which must go before the same file is
    // read again.
    ReleaseAll();
    Screen().Clear();
    EXPECT_TRUE(ShowStatus(ReadModelFile()));
    EXPECT_EQ(Model().largestNodeDifference, 2);
}

TEST_F(ModelFileTest, GarbageInANumberFieldIsAFormatError) {
    PutModel("T\r\n\r\n2\r\n1\r\n1\r\n\r\nH\r\n0 0 0\r\n1 zero 0\r\n");
    EXPECT_FALSE(ShowStatus(ReadModelFile()));
    EXPECT_EQ(ErrorLine(), Shown("Invalid numeric format"));
    // Node 1 was complete before the word in the y field of node 2 stopped the read.
    EXPECT_EQ(Model().nodesCreated, 1);
}

TEST_F(ModelFileTest, FailedWriteIsReportedAndCreatesNothing) {
    BuildTwoNodeModel();
    // The directory does not exist, so the write fails at opening, and it must not create the
    // directory or the file.
    const std::string path = dir + "NO-SUCH-DIR/CASE.Z3E";
    EXPECT_FALSE(ShowStatus(WriteModelFileTo(path)));
    EXPECT_TRUE(ErrorShown);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ModelFileTest, FailedWriteKeepsTheOldFilesAndSaysSo) {
    ModelData& m = Model();
    m.title = "LARGE";
    for (int n = 1; n <= MaxNodes; ++n) m.nodes[n] = CreateNode({double(n), 0, 0}, {.loads = true});
    for (int n = 1; n <= MaxNodes; ++n) m.nodes[n]->boundary->load[1] = 1;
    m.nodeCount = MaxNodes;
    m.modelComplete = true;
    PutModel("old model\r\n");
    PutLoad("old load\r\n");
    // Pairs each writer with the file it replaces and the contents that must survive.
    struct Writer {
        Status (*write)();
        std::string path;
        const char* old;
    };
    const Writer writers[] = {{WriteModelFile, CurrentFamily().modelPath, "old model\r\n"},
                              {WriteLoadFile, CurrentFamily().loadPath, "old load\r\n"}};
    for (const Writer& w : writers) {
        ClearErrorShown();
        Screen().Clear();
        {
            // The limit is held only for the write itself; the checks that follow run after the
            // block has ended.
            FileSizeLimit limit(4096);
            EXPECT_FALSE(ShowStatus(w.write())) << w.path;
        }
        EXPECT_EQ(ErrorLine(), Shown("Disk write error")) << w.path;
        // The old text can survive only if the new one is completed elsewhere before it takes the
        // old file's place.
        EXPECT_EQ(ReadText(w.path), w.old);
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().extension().string().substr(0, 2), ".Z") << entry.path();  // no temporary left
}

// No reader takes INF or NAN back, so neither writer ever writes one: the write is
// refused with the item that holds it and the old file stays.
TEST_F(ModelFileTest, NonFiniteNumbersAreNeverWritten) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    // Each row puts one bad number into the model, names the writer that has to find it and gives
    // the message, which tells the node or element. The lambdas capture nothing, so they convert
    // to plain function pointers.
    const struct {
        const char* what;
        void (*spoil)(ModelData&, double);
        double value;
        Status (*write)();
        const char* shown;
    } cases[] = {
        {"coordinate", [](ModelData& m, double v) { m.nodes[2]->position.y = v; }, inf, WriteModelFile,
         "Node 2. Coordinate is not a finite number!"},
        {"angle", [](ModelData& m, double v) { m.elements[1]->rotation = v; }, nan, WriteModelFile,
         "Ele. 1. Rotation angle is not a finite number!"},
        {"nodal load", [](ModelData& m, double v) { m.nodes[2]->boundary->load[5] = v; }, -inf, WriteLoadFile,
         "Node 2. Load is not a finite number!"},
        {"element load", [](ModelData& m, double v) { m.elements[1]->loads->trapZ2 = v; }, nan, WriteLoadFile,
         "Ele. 1. Load is not a finite number!"},
        {"acceleration", [](ModelData& m, double v) { m.loadCase.accelerationY = v; }, inf, WriteLoadFile,
         "Acceleration is not a finite number!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PutModel("old model\r\n");
        PutLoad("old load\r\n");
        BuildTwoNodeModel();
        // The two-node model is built without load blocks, so the ones that the rows write into
        // are added here.
        Model().nodes[2]->boundary = MakeBlock<NodeBoundary>();
        Model().elements[1]->loads = MakeBlock<ElementLoads>();
        c.spoil(Model(), c.value);
        Screen().Clear();
        EXPECT_FALSE(ShowStatus(c.write()));
        EXPECT_EQ(ErrorLine(), Shown(c.shown));
        // Both files are compared in every row, so a writer that touched the other file would be
        // noticed too.
        EXPECT_EQ(ReadText(CurrentFamily().modelPath), "old model\r\n");
        EXPECT_EQ(ReadText(CurrentFamily().loadPath), "old load\r\n");
        // Removes the spoiled number with its records; the next row must fail on its own value
        // only.
        Clean();
    }
}

// The golden text is longer than the old one and replaces it entirely, with nothing of the old
// contents left over.
TEST_F(ModelFileTest, RewriteReplacesTheOldFile) {
    PutModel("old contents\r\n");
    BuildTwoNodeModel();
    ASSERT_TRUE(ShowStatus(WriteModelFile()));
    EXPECT_EQ(ReadText(CurrentFamily().modelPath), ReadText(FixturePath("TWO.Z3E")));
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename(), "CASE.Z3E");  // no temporary left behind
}

TEST_F(ModelFileTest, RetitleRewritesOnlyTheModelFileWhenThereIsNoLoadFile) {
    PutModel(ReadText(FixturePath("TWO.Z3E")));
    // The callback gets the title read from the file, changes it in place and returns true to have
    // it saved.
    EXPECT_TRUE(RetitleModel([](std::string& title) {
        EXPECT_EQ(title, "TWO NODES");
        title = "RENAMED";
        return true;
    }));
    EXPECT_EQ(ReadText(CurrentFamily().modelPath).substr(0, 9), "RENAMED\r\n");
    // A retitle must not create an empty load file for a model that has none.
    EXPECT_FALSE(std::filesystem::exists(CurrentFamily().loadPath));
    EXPECT_EQ(Model().nodes[1], nullptr);  // released
}

TEST_F(ModelFileTest, RetitleCarriesTheTitleIntoTheLoadFile) {
    PutModel(ReadText(FixturePath("TWO.Z3E")));
    // Eight counts and three accelerations; the fourth count, for loads, is 1, and its line stands
    // in the sixth section.
    PutLoad("LOAD TITLE\r\n\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"
            "\r\nh\r\n\r\nh\r\n\r\nh\r\n\r\nh\r\n\r\nh\r\n\r\nh\r\n   2     5.0 1\r\n\r\nh\r\n\r\nh\r\n\r\n");
    // The comma operator assigns the title first and then returns true.
    EXPECT_TRUE(RetitleModel([](std::string& title) { return title = "BOTH", true; }));
    EXPECT_EQ(ReadText(CurrentFamily().modelPath).substr(0, 6), "BOTH\r\n");
    const std::string load = ReadText(CurrentFamily().loadPath);
    EXPECT_EQ(load.substr(0, 6), "BOTH\r\n");
    // The value written by hand as 5.0 comes back in the writer's own layout: the load file is
    // read and written anew, not just patched in its first line, and the load has to survive that.
    EXPECT_NE(load.find("   2      5.0000E+00          1\r\n"), std::string::npos);
}

// The model file's new title fits under the limit, the load file's does not: the
// two are replaced together, so neither is retitled and the failure is shown.
TEST_F(ModelFileTest, RetitleThatCannotWriteTheLoadFileLeavesBothFiles) {
    const std::string model = ReadText(FixturePath("TWO.Z3E"));
    const std::string load = "LOAD TITLE\r\n\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n"
                             "\r\nh\r\n\r\nh\r\n\r\nh\r\n\r\nh\r\n\r\nh\r\n\r\nh\r\n   2     5.0 1\r\n\r\nh\r\n\r\nh\r\n\r\n";
    PutModel(model);
    PutLoad(load);
    // Starts as true, so the check below passes only if RetitleModel really returned false.
    bool done = true;
    {
        // BOTH is five characters shorter than TWO NODES, so the new model file fits with room to
        // spare. The load file is rewritten with its full headings and numbers, which makes it
        // much longer than the short text put here.
        FileSizeLimit limit(model.size() + 16);
        done = RetitleModel([](std::string& title) { return title = "BOTH", true; });
    }
    EXPECT_FALSE(done);
    EXPECT_EQ(ErrorLine(), Shown("Disk write error"));
    // The model file could have been written, yet it keeps its old title: two files with different
    // titles would be worse than a retitle that failed.
    EXPECT_EQ(ReadText(CurrentFamily().modelPath), model);
    EXPECT_EQ(ReadText(CurrentFamily().loadPath), load);
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        EXPECT_EQ(entry.path().extension().string().substr(0, 2), ".Z") << entry.path();
}

TEST_F(ModelFileTest, RetitleLeftWithEscChangesNothing) {
    const std::string golden = ReadText(FixturePath("TWO.Z3E"));
    PutModel(golden);
    // Returning false means the title was not confirmed; RetitleModel passes that on as its own
    // result and writes nothing.
    EXPECT_FALSE(RetitleModel([](std::string&) { return false; }));
    EXPECT_EQ(ReadText(CurrentFamily().modelPath), golden);
}

}  // namespace
