#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/property_tables.h"
#include "shell/config.h"
#include "tests/apps/tavro/shell_support.h"

namespace {

const std::string Banner = "O S M A R  -  3D BEAM ELEMENT - Version 2.0";

// The program directory is a temporary "/tmp/tavro-shell-XXXXXX/", 24 characters:
// centred it starts at column (79 - 24) / 2.
std::vector<std::string> FileMenu(const std::string& echo = "") {
    return ScreenOf({{1, At(18, Banner)},
                     {3, At(27, "HOME/")},
                     {7, At(30, " C reate/Retrieve File")},
                     {9, At(30, " S et Directory")},
                     {11, At(30, " F ile Management")},
                     {13, At(30, " P arameter")},
                     {15, At(30, " Q uit TAVRO")},
                     {17, At(28, "Please select a command > " + echo)}});
}

std::vector<std::string> ModelMenu(const std::string& name) {
    return ScreenOf({{1, At(18, Banner)},
                     {3, At((79 - 24 - int(name.size())) / 2, "HOME/" + name)},
                     {6, At(30, " G eo/Mat Property")},
                     {8, At(30, " M odel Utility")},
                     {10, At(30, " L oad Utility")},
                     {12, At(30, " R un Analysis")},
                     {14, At(30, " P lot Utility")},
                     {16, At(30, " T ext Review")},
                     {18, At(30, " Q uit")},
                     {20, At(28, "Please select a command >")}});
}

// Which of the model menu's items can be chosen: their hot part is black on white.
std::string Available(const TavroRun& t, const std::string& snap) {
    std::string letters;
    const char* order = "GMLRPTQ";
    for (int i = 0; i < 7; ++i)
        if (t.Attr(snap, 31, 6 + 2 * i) == 0x70) letters += order[i];
    return letters;
}

const std::string NewModel = "a c test <Enter> y <Enter> ";

TEST(TavroStart, DisclaimerAndDisagree) {
    TavroRun t;
    EXPECT_EQ(t.Run("<snap disc> d"), 0);
    EXPECT_EQ(t.Screen("disc"),
              ScreenOf({{5, At(18, Banner)},
                        {9, At(23, "TAVRO 3D Frame and Truss Analysis")},
                        {10, At(28, "Finite Element Analysis")},
                        {13, At(2, "The makers accept no liability for the applicability, validity or accuracy")},
                        {14, At(3, "of results obtained with this program. Units must be kept consistent, and")},
                        {15, At(5, "every result must be confirmed by the user before it is relied upon.")},
                        {19, At(37, "Agree")},
                        {20, At(37, "Disagree")}}));
    EXPECT_EQ(t.Attr("disc", 37, 19), 0x70);
    EXPECT_EQ(t.Attr("disc", 38, 19), 0x0F);
    EXPECT_EQ(t.Attr("disc", 23, 9) & 0x0F, 5);   // magenta
    EXPECT_EQ(t.Attr("disc", 2, 13) & 0x0F, 2);   // green
    // Disagree ends the program before the configuration is read.
    EXPECT_FALSE(t.Exists("TAVRO.CFG"));
    EXPECT_FALSE(t.Exists("MATERIAL.PRO"));
}

TEST(TavroStart, FirstStartCreatesConfigurationAndPropertyFiles) {
    TavroRun t;
    EXPECT_EQ(t.Run("<Enter> x a <snap file> q"), 0);
    EXPECT_EQ(t.Screen("file"), FileMenu());
    EXPECT_EQ(t.Attr("file", 27, 3), 0x02);   // the directory in green
    EXPECT_EQ(t.Attr("file", 30, 7), 0x70);   // hot part black on white
    EXPECT_EQ(t.Attr("file", 28, 17), 0x02);  // the prompt in green
    EXPECT_EQ(t.Read("TAVRO.CFG"), EncodeConfig(DefaultConfig()));  // no directory chosen yet
    EXPECT_EQ(t.Read("MATERIAL.PRO"), DefaultMaterialFileText());
    EXPECT_EQ(t.Read("GEOMETRY.PRO"), DefaultGeometryFileText());
}

TEST(TavroStart, MissingFileDirectoryFallsBackToTheProgramDirectory) {
    TavroRun t;
    ConfigRecord c = DefaultConfig("/no/such/directory/");
    c.materialName = "STEEL";
    t.Write("TAVRO.CFG", EncodeConfig(c));
    EXPECT_EQ(t.Run("a <snap error> <Enter> <snap file> q"), 0);
    EXPECT_EQ(t.Screen("error")[24], "Directory not found . . . press any key");
    EXPECT_EQ(t.Screen("file"), FileMenu());
    EXPECT_TRUE(t.Exists("STEEL.PRO"));
    EXPECT_EQ(t.Read("TAVRO.CFG"), EncodeConfig(c));  // reading never rewrites it
}

TEST(TavroStart, UnreadableConfigurationIsFatal) {
    TavroRun t;
    t.Write("TAVRO.CFG", std::string(100, '\0'));  // a record cut short
    EXPECT_EQ(t.Run("a <snap fatal> <Enter>"), 1);
    EXPECT_EQ(t.Screen("fatal")[24], "FATAL EXITING: Cannot read default parameter! . . . press any key");
    EXPECT_EQ(t.Read("TAVRO.CFG"), std::string(100, '\0'));
}

TEST(FileMenu, CreateQuestionAnsweredNoReturnsToTheFileMenu) {
    struct Case {
        const char* script;
        const char* row23;
    };
    const Case cases[] = {
        {"a c new <Enter> <snap ask> n <snap back> q", "File does not exist!  Create file (Y/N) > Y"},
        // A directory alone would name the nameless hidden files ".Z3E" and ".Z3L":
        // the name is asked again.
        {"a c snaps/ <Enter> <snap ask> <Esc> <snap back> q", "Please input a filename >"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TavroRun t;
        EXPECT_EQ(t.Run(c.script), 0);
        std::vector<std::string> ask = FileMenu("C");
        ask[22] = At(5, c.row23);
        EXPECT_EQ(t.Screen("ask"), ask);
        EXPECT_EQ(t.Screen("back"), FileMenu());
    }
}

TEST(FileMenu, EscInCreateRetrieveReturnsToTheFileMenu) {
    const char* scripts[] = {
        "a c <Esc> <snap back> q",                    // at the file name
        "a c new <Enter> <Esc> <snap back> q",        // at the create question
        "a c new <Enter> y <Esc> <snap back> q",      // at the title
        "a s <Esc> <snap back> q",                    // Set Directory changes nothing
    };
    for (const char* script : scripts) {
        TavroRun t;
        EXPECT_EQ(t.Run(script), 0) << script;
        EXPECT_EQ(t.Screen("back"), FileMenu()) << script;
        EXPECT_FALSE(t.Exists("NEW.Z3E")) << script;
    }
}

TEST(FileMenu, SetDirectoryChangesWhereFilesAre) {
    TavroRun t;
    EXPECT_EQ(t.Run("a s snaps <Enter> s missing <Enter> <snap error> <Enter> <snap file> q"), 0);
    EXPECT_EQ(t.Screen("error")[24], "Directory not found . . . press any key");
    std::vector<std::string> file = FileMenu();
    file[2] = At(24, "HOME/snaps/");
    EXPECT_EQ(t.Screen("file"), file);
}

TEST(ModelMenu, AvailabilityFollowsTheFiles) {
    TavroRun t;
    // A new model offers only G, M and Q; after the model utility saved the model
    // file L, P and T follow, and R once a load file exists too.
    EXPECT_EQ(t.Run(NewModel + "<snap new> m q y <snap saved> q q"), 0);
    std::vector<std::string> menu = ModelMenu("TEST");
    EXPECT_EQ(t.Screen("new"), menu);
    EXPECT_EQ(Available(t, "new"), "GMQ");
    EXPECT_EQ(Available(t, "saved"), "GMLPTQ");
    ASSERT_TRUE(t.Exists("TEST.Z3E"));
    EXPECT_EQ(t.Read("TEST.Z3E").substr(0, 6), "TEST\r\n");  // the title given at creation
    t.Write("TEST.Z3L", "");
    EXPECT_EQ(t.Run("a c test <Enter> <snap both> q q"), 0);
    EXPECT_EQ(Available(t, "both"), "GMLRPTQ");
}

TEST(ModelMenu, EmptyResultsFileIsRemovedWithTheReport) {
    TavroRun t;
    t.Write("CASE.Z3E", "CASE\r\n\r\n   0          TOTAL NUMBER OF NODES\r\n");
    t.Write("CASE.Z3O", "report of an unfinished run");
    t.Write("CASE.Z3P", "");
    t.Write("KEEP.Z3E", "KEEP\r\n");
    t.Write("KEEP.Z3O", "report");
    t.Write("KEEP.Z3P", "x");
    EXPECT_EQ(t.Run("a c case <Enter> q c keep <Enter> q q"), 0);
    EXPECT_FALSE(t.Exists("CASE.Z3P"));
    EXPECT_FALSE(t.Exists("CASE.Z3O"));
    EXPECT_TRUE(t.Exists("CASE.Z3E"));
    EXPECT_TRUE(t.Exists("KEEP.Z3P"));
    EXPECT_TRUE(t.Exists("KEEP.Z3O"));
}

}  // namespace

namespace {

void CopyFixture(const TavroRun& t, const std::string& name) {
    std::ifstream in(std::string(TAVRO_TEST_FIXTURES) + "/shell/" + name, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    t.Write(name, ss.str());
}

TEST(ModelMenu, RunAnalysisWritesReportAndResults) {
    TavroRun t;
    CopyFixture(t, "CANTI.Z3E");
    CopyFixture(t, "CANTI.Z3L");
    // Open the model utility once, leave it without saving, then run the analysis
    // answering the four output questions with the offered N.
    EXPECT_EQ(t.Run("a c canti <Enter> m q n r <Enter> <Enter> <Enter> <Enter> <Enter> "
                    "<snap menu> q q"),
              0);
    EXPECT_EQ(t.Screen("menu"), ModelMenu("CANTI"));
    EXPECT_EQ(Available(t, "menu"), "GMLRPTQ");
    EXPECT_GT(t.Read("CANTI.Z3O").size(), 0u);
    EXPECT_GT(t.Read("CANTI.Z3P").size(), 0u);
}

}  // namespace

namespace {

TEST(TavroStart, MouseChoosesUnlessSwitchedOffOnTheCommandLine) {
    // A click on " S et Directory" opens its prompt, unless started with m=n.
    TavroRun t;
    EXPECT_EQ(t.Run("a <click 32 9> <snap clicked> <Esc> q"), 0);
    EXPECT_EQ(t.Screen("clicked")[22], At(5, "Please input Drive:Directory > HOME/"));
    EXPECT_EQ(t.Run("a <click 32 9> <snap ignored> <Alt-M> <click 32 9> q", {"m=n"}), 0);
    EXPECT_EQ(t.Screen("ignored"), FileMenu());
}

}  // namespace
