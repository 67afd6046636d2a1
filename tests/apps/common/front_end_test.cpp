// The front end in-process: which files the analysis will be given.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "apps/common/batch_front_end.h"
#include "platform/dos_paths.h"
#include "platform/text_format.h"
#include "tests/apps/tavroc/run_program.h"
#include "tests/ui/fake_keys.h"

namespace {

// The current directory and TAVRO_HOME belong to the whole process, so TearDown undoes both for
// the tests that follow. run.dir ends in a slash, so names are appended to it directly.
struct FrontEnd : testing::Test {
    ProgramRun run;  // only for its fresh directory
    std::string oldDir;
    void SetUp() override {
        oldDir = DosCurrentDir();
        DosChangeDir(run.dir);
        setenv("TAVRO_HOME", (run.dir + "home").c_str(), 1);
    }
    void TearDown() override {
        DosChangeDir(oldDir);
        unsetenv("TAVRO_HOME");
    }
};

TEST_F(FrontEnd, CommandLineNamesFormTheFamilyAndPropertyFiles) {
    std::ofstream(run.dir + "CASE1.Z3E") << "x";
    std::ofstream(run.dir + "case1.z3l") << "x";  // found whatever its letter case
    // No keys are queued, so a prompt would end the front end as Esc does and the ASSERT below
    // would fail.
    UseKeys({});
    BatchNames n;
    ASSERT_TRUE(RunBatchFrontEnd({"case1.xyz", "steel.dat", "../props/mat"}, n));
    EXPECT_EQ(n.startupDir, run.dir);
    EXPECT_EQ(n.programDir, run.dir + "home/");
    // The given extension is dropped and the family shares one upper-case stem. The load path is
    // reported in upper case too, although the file on disk is in lower case.
    EXPECT_EQ(n.model.modelPath, run.dir + "CASE1.Z3E");
    EXPECT_EQ(n.model.loadPath, run.dir + "CASE1.Z3L");
    EXPECT_EQ(n.model.outputPath, run.dir + "CASE1.Z3O");
    EXPECT_EQ(n.model.plotPath, run.dir + "CASE1.Z3P");
    EXPECT_TRUE(n.model.modelExists);
    EXPECT_TRUE(n.model.loadExists);
    EXPECT_FALSE(n.model.outputExists);
    EXPECT_FALSE(n.model.plotExists);
    EXPECT_EQ(n.materialFile, run.dir + "home/STEEL.PRO");
    EXPECT_EQ(n.geometryFile, run.dir + "props/MAT.PRO");  // against the program directory
    EXPECT_EQ(Row(3), Padded(""));  // three names: no usage line
    EXPECT_EQ(Row(4), Padded(" Model filename    > CASE1.XYZ"));
    EXPECT_EQ(Row(5), Padded(" Material filename > STEEL.DAT"));
    EXPECT_EQ(Row(6), Padded(" Geometry filename > ../props/MAT"));
}

TEST_F(FrontEnd, DirectoryPartsKeepTheirCaseAndLongNamesStayWhole) {
    UseKeys({});
    BatchNames n;
    std::string longName(100, 'n');
    ASSERT_TRUE(RunBatchFrontEnd({"Models/case2", "/opt/Props/steel", longName}, n));
    EXPECT_EQ(n.model.modelPath, run.dir + "Models/CASE2.Z3E");
    EXPECT_EQ(n.materialFile, "/opt/Props/STEEL.PRO");  // an absolute name stands alone
    // A cut name could be another file: a long one stays whole.
    EXPECT_EQ(n.geometryFile, run.dir + "home/" + std::string(100, 'N') + ".PRO");
}

// A typed model path longer than a screen text is taken whole, as on the command line.
TEST_F(FrontEnd, TypedLongPathsStayWhole) {
    const std::string dir = "deep/" + std::string(90, 'd') + "/";
    auto& k = UseKeys(Typed(dir + "case4", {Key::Enter}));
    for (int c : Typed("m", {Key::Enter, 'g', Key::Enter})) k.keys.push_back(c);
    BatchNames n;
    ASSERT_TRUE(RunBatchFrontEnd({}, n));
    EXPECT_EQ(n.model.modelPath, run.dir + dir + "CASE4.Z3E");
}

TEST_F(FrontEnd, PromptsDropTheExtensionAndEscStops) {
    UseKeys(Typed("sub/Case3.z3e", {Key::Enter}));
    BatchNames n;
    EXPECT_FALSE(RunBatchFrontEnd({}, n));  // the keys end at the material prompt
    EXPECT_TRUE(EscPressed);
    EXPECT_EQ(Row(3), Padded(" Usage: TAVROC filename material geometry"));

    auto& k = UseKeys(Typed("sub/Case3.z3e", {Key::Enter}));
    // The material prompt refuses a*b and asks again, so the next answer, m, is the one that
    // counts.
    for (int c : Typed("a*b", {Key::Enter, 'm', Key::Enter, 'g', Key::Enter})) k.keys.push_back(c);
    ASSERT_TRUE(RunBatchFrontEnd({}, n));
    EXPECT_EQ(n.model.modelPath, run.dir + "sub/CASE3.Z3E");
    EXPECT_EQ(n.materialFile, run.dir + "home/M.PRO");
    EXPECT_EQ(n.geometryFile, run.dir + "home/G.PRO");
}

TEST_F(FrontEnd, OddArgumentsGiveUsableNames) {
    const std::vector<std::string> odd = {
        "*", "a b", "../../../../../../x", "/", ".", "..", "dir/", "\\x\\y", "\x7f\x01\xff",
        std::string(5000, '/'), std::string(300, 'z') + ".Z3E", "A:NAME", "-", "x.",
    };
    for (const std::string& arg : odd) {
        UseKeys({});
        BatchNames n;
        ASSERT_TRUE(RunBatchFrontEnd({arg, arg, arg}, n)) << arg;
        const std::string& model = n.model.modelPath;
        ASSERT_GT(model.size(), 4u) << arg;
        EXPECT_EQ(model.front(), '/') << arg;
        EXPECT_EQ(model.substr(model.size() - 4), ".Z3E") << arg;
        EXPECT_EQ(n.model.plotPath, model.substr(0, model.size() - 4) + ".Z3P") << arg;
        EXPECT_EQ(n.materialFile.substr(n.materialFile.size() - 4), ".PRO") << arg;
        if (arg.find_first_of("/.") == std::string::npos) {  // a plain name keeps all its letters
            EXPECT_EQ(SplitPath(model).name, UpperText(arg)) << arg;
        }
    }
    UseKeys({'m', Key::Enter, Key::Esc});
    BatchNames n;
    EXPECT_FALSE(RunBatchFrontEnd({"", "", ""}, n));  // empty arguments are asked for
    EXPECT_EQ(Row(3), Padded(""));                      // but three were given
    EXPECT_EQ(Row(4), Padded(" Model filename    > m"));
}

}  // namespace
