/*
 * Checks the material and geometry property files: creating the defaults, and reading them into
 * tables indexed by property number. Tests write a file at the current property path, read it with
 * or without checks, and look at the table through the query functions or at the error line. A
 * reader allocates its table from the memory budget and may leave it behind on failure, so loops
 * call Clean before the next read. The Ensure functions report through a FatalOutcome instead of
 * the error line.
 */
#include "model_fixture.h"

namespace {

using PropertyTest = ModelTest;

// The reader passes over two heading lines before the first material, so test data has to start
// with both.
const char* const kMaterialHead =
    "3D Beam Element Material Property Table\r\n"
    "Mat.No.: Young's Modulus  Poisson's Ratio  Thermal Coeff.   Density     Comment\r\n";

TEST_F(PropertyTest, DefaultFilesAreWrittenByteForByte) {
    // The fixture's directory is new and empty, so both calls have to create their file.
    EnsureMaterialFile();
    EnsureGeometryFile();
    EXPECT_FALSE(ErrorShown);
    EXPECT_EQ(ReadText(CurrentPropertyFiles().materialPath), ReadText(FixturePath("MATERIAL.PRO")));
    EXPECT_EQ(ReadText(CurrentPropertyFiles().geometryPath), ReadText(FixturePath("GEOMETRY.PRO")));
}

// A file that cannot be created is fatal: its I/O failure is shown first, then
// the fatal text; the program's entry point ends on it.
TEST_F(PropertyTest, AFileThatCannotBeCreatedIsAFatalOutcome) {
    struct Case { FatalOutcome (*ensure)(); const char* text; };
    const Case cases[] = {{EnsureMaterialFile, "Cannot initialize material file!"},
                          {EnsureGeometryFile, "Cannot initialize geometry file!"}};
    // The directory none does not exist, so creating a file in it fails with a cause that can be
    // told apart from the fatal text.
    CurrentPropertyFiles().materialPath = dir + "none/MATERIAL.PRO";
    CurrentPropertyFiles().geometryPath = dir + "none/GEOMETRY.PRO";
    for (const Case& c : cases) {
        FatalOutcome fatal = c.ensure();
        ASSERT_TRUE(fatal.has_value()) << c.text;
        EXPECT_EQ(fatal->text, c.text);
        EXPECT_EQ(FailureText(fatal->cause), "Directory not found") << c.text;
        EXPECT_FALSE(ErrorShown);  // nothing is shown below the entry point
    }
}

TEST_F(PropertyTest, ExistingFileIsLeftAlone) {
    // The text is no valid table. It survives because the file's existence decides, not its
    // contents.
    WriteText(CurrentPropertyFiles().materialPath, "mine");
    EnsureMaterialFile();
    EXPECT_EQ(ReadText(CurrentPropertyFiles().materialPath), "mine");
}

TEST_F(PropertyTest, DefaultTablesReadBack) {
    PutDefaultProperties();
    ASSERT_TRUE(ShowStatus(ReadMaterialTable(true)));
    ASSERT_TRUE(ShowStatus(ReadGeometryTable(true)));
    Material steel = MaterialOf(1);
    EXPECT_EQ(steel.young, 2.9e7);
    EXPECT_EQ(steel.poisson, 0.29);
    EXPECT_EQ(steel.thermal, 6.5e-6);
    EXPECT_EQ(steel.density, 0.28299);
    EXPECT_EQ(MaterialComment(1), "Steel");
    EXPECT_EQ(GeometryComment(3), "2x2x1/4 tube");
    EXPECT_EQ(GeometryOf(5).recoveryT, 0.866);
    EXPECT_TRUE(GeometryDefined(5));
    EXPECT_FALSE(MaterialDefined(6));
    // Numbers outside 1 to 255 may be asked about and answer false, so callers need no range test
    // of their own.
    EXPECT_FALSE(MaterialDefined(0));
    EXPECT_FALSE(MaterialDefined(256));
}

// Material lines after the headings, read with and without checks ("" = accepted).
struct LineCase {
    const char* name;
    std::string lines;
    // Expected message when the file is read with checks; the next field is the same for a read
    // without them.
    const char* checked;
    const char* unchecked;
};

TEST_F(PropertyTest, MaterialLinesWithAndWithoutChecks) {
    // Range and zero-value errors depend on the checks flag, while text that cannot be parsed or a
    // line that ends too early fails in both modes. Number 0 is passed over even with checks, and
    // the line after it is still read.
    const LineCase cases[] = {
        {"poisson zero", " 1 2.9E7 0 6.5E-6 0.28 Steel\r\n", "Invalid specification of material property ", ""},
        {"number 256", " 256 1 1 1 1 x\r\n", "Material number must be (1-255) ", ""},
        {"number -1", " -1 1 1 1 1 x\r\n", "Material number must be (1-255) ", ""},
        {"number 0 ignored", " 0 0 0 0 0 nothing\r\n 2 1 2 3 4 ok\r\n", "", ""},
        {"bad number", " 2 1 x 3 4 ok\r\n", "Invalid numeric format", "Invalid numeric format"},
        {"truncated line", " 2 1 2", "Disk read error", "Disk read error"},
    };
    for (const LineCase& c : cases) {
        for (bool checks : {true, false}) {
            Clean();
            WriteText(CurrentPropertyFiles().materialPath, kMaterialHead + c.lines);
            const std::string want = checks ? c.checked : c.unchecked;
            const std::string label = std::string(c.name) + (checks ? " checked" : " unchecked");
            EXPECT_EQ(ShowStatus(ReadMaterialTable(checks)), want.empty()) << label;
            if (!want.empty()) {
                EXPECT_EQ(ErrorLine(), Shown(want)) << label;
            }
            // The table exists even after a refused line, because it is allocated before the lines
            // are read; releasing it is left to the caller.
            ASSERT_NE(Materials(), nullptr);
            // Nothing outside 1 to 255 is stored, and number 0 stays empty.
            EXPECT_FALSE(MaterialDefined(0)) << label;
            // In the unchecked case with a zero Poisson's ratio the line for material 1 is
            // accepted, yet the material does not count as defined.
            EXPECT_FALSE(MaterialDefined(1)) << label;
        }
    }
}

TEST_F(PropertyTest, LaterLineWinsAndCommentIsCut) {
    // Number 3 appears twice, and the second line replaces the first. The empty lines at the end
    // must not be taken for a truncated material.
    WriteText(CurrentPropertyFiles().materialPath,
              std::string(kMaterialHead) + " 3 1 1 1 1 first\r\n" +
                  " 3\t2  2 2 2   A comment that runs on well past thirty characters\n\n\n");
    ASSERT_TRUE(ShowStatus(ReadMaterialTable(true)));
    EXPECT_EQ(MaterialOf(3).young, 2);
    // The blanks after the last value go, then 30 characters are kept.
    EXPECT_EQ(MaterialComment(3), "A comment that runs on well pa");
}

TEST_F(PropertyTest, HeadingsOnlyGiveAnEmptyTable) {
    // A line of blanks counts as empty, not as a line with missing values.
    WriteText(CurrentPropertyFiles().materialPath, std::string(kMaterialHead) + "   \r\n");
    ASSERT_TRUE(ShowStatus(ReadMaterialTable(true)));
    for (int n = 1; n <= 255; ++n) ASSERT_FALSE(MaterialDefined(n));
}

TEST_F(PropertyTest, GeometryChecksUseTheirOwnWords) {
    // A geometry line has seven values between number and comment. Here the seventh is zero, which
    // is enough to refuse the line.
    WriteText(CurrentPropertyFiles().geometryPath,
              "t\r\nh\r\n 4 1 1 1 1 1 1 0 shaft\r\n");
    EXPECT_FALSE(ShowStatus(ReadGeometryTable(true)));
    EXPECT_EQ(ErrorLine(), Shown("Invalid specification of geometry property "));
    // The first failure left a table and a message behind; both must go before the next case.
    Clean();
    WriteText(CurrentPropertyFiles().geometryPath, "t\r\nh\r\n 300 1 1 1 1 1 1 1 x\r\n");
    EXPECT_FALSE(ShowStatus(ReadGeometryTable(true)));
    EXPECT_EQ(ErrorLine(), Shown("Geometry number must be (1-255) "));
}

TEST_F(PropertyTest, MissingFileIsReported) {
    // Unlike a missing model file, a missing property file is an error even without checks, and no
    // table is left allocated.
    EXPECT_FALSE(ShowStatus(ReadMaterialTable(false)));
    EXPECT_EQ(ErrorLine(), Shown("File not found"));
    EXPECT_EQ(Materials(), nullptr);
}

TEST_F(PropertyTest, TablesComeFromTheMemoryBudget) {
    PutDefaultProperties();
    // One byte less than the table needs, so the allocation is refused although the file itself is
    // sound.
    MemReset(sizeof(MaterialTable) - 1);
    EXPECT_FALSE(ShowStatus(ReadMaterialTable(true)));
    EXPECT_EQ(ErrorLine(), Shown("Not enough memory for operation!"));
}

}  // namespace
