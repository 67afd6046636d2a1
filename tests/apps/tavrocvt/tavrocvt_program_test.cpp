// tavrocvt end to end: piped standard input on the terminal backend (screens reach
// stdout as text) and the script backend with snapshots.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/apps/common/cvtdoc_support.h"
#include "platform/text_screen.h"

namespace {

const std::string UsageLine1 = " Usage: TAVROCVT filename";
const std::string UsageLine2 = "        filename : V1.5 model name, wildcards accepted";
const std::string Question = "   Continue (Y/N) >";

// The three rows are matched as one block, and each number is closed by its line end, so an
// expected total of 1 cannot match a printed 12.
std::string Totals(int all, int good, int bad) {
    return "   Total files converted : " + std::to_string(all) +
           "\n              successful : " + std::to_string(good) +
           "\n                   false : " + std::to_string(bad) + "\n";
}

// Appends visibleWidth blanks whatever the row's own length, so the result is too long until the
// caller cuts it to the screen width. That cut counts bytes, which equal columns only while the
// row is plain ASCII.
std::string Padded(const std::string& utf8Row, size_t visibleWidth) {
    return utf8Row + std::string(visibleWidth, ' ');
}

// A directory with two version-1.5 models, one 2.0 model that must be refused,
// a load file and a text file that must not be touched.
struct ModelDir : TempDir {
    // The names differ in case on purpose: a pattern has to find frame.z3e as well as TRUSS.Z3E.
    // NEW.Z3E already holds the 2.0 layout, so a run over everything meets two good models and one
    // refusal.
    ModelDir() {
        WriteBytes(File("frame.z3e"), ReadBytes(FixturePath("frame15.z3e")));
        WriteBytes(File("TRUSS.Z3E"), ReadBytes(FixturePath("truss15.z3e")));
        WriteBytes(File("NEW.Z3E"), ReadBytes(FixturePath("frame20.z3e")));
        WriteBytes(File("frame.z3l"), "load file\r\n");
        WriteBytes(File("notes.txt"), "notes\r\n");
    }
    // Compares the three models only; a test that cares about the load file, the notes or stray
    // files has to check them itself.
    bool Untouched() const {
        return ReadBytes(File("frame.z3e")) == ReadBytes(FixturePath("frame15.z3e")) &&
               ReadBytes(File("TRUSS.Z3E")) == ReadBytes(FixturePath("truss15.z3e")) &&
               ReadBytes(File("NEW.Z3E")) == ReadBytes(FixturePath("frame20.z3e"));
    }
};

}  // namespace

TEST(TavrocvtProgram, UnusableArgumentsShowTheUsageLinesWithoutAsking) {
    const std::vector<std::string> argumentSets[] = {{}, {"a,b"}, {"dir\\x"}, {"my file"}, {"NAME:"}};
    for (const std::vector<std::string>& args : argumentSets) {
        // The empty argument set has no args[0] to label a failure with.
        const std::string shown = args.empty() ? "" : args[0];
        ModelDir d;
        // The Y is waiting on standard input so that a run which did ask would go on to convert,
        // and Untouched would show it.
        RunResult r = RunIn("tavrocvt", args, d, Terminal, "Y");
        EXPECT_EQ(r.exitCode, 0) << shown;
        EXPECT_TRUE(Has(r.output, UsageLine1 + "\n" + UsageLine2 + "\n")) << shown << r.output;
        EXPECT_FALSE(Has(r.output, "Continue")) << shown;
        EXPECT_TRUE(d.Untouched()) << shown;
    }
}

// A long argument is taken whole: cut to 79 characters, the first name would be
// TRUSS, a model it does not name; the second one names TRUSS however long it is.
TEST(TavrocvtProgram, LongArgumentsNameWhatTheySay) {
    std::string dots;
    // 37 times "./" is 74 characters and still names the same directory. With TRUSS that makes 79,
    // so the X of TRUSSX is the 80th; the doubled prefix below gives 148 + 5 = 153.
    for (int i = 0; i < 37; ++i) dots += "./";
    ModelDir d;
    RunResult r = RunIn("tavrocvt", {dots + "TRUSSX"}, d, Terminal, "Y");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(Has(r.output, Totals(0, 0, 0))) << r.output;
    EXPECT_TRUE(d.Untouched());
    r = RunIn("tavrocvt", {dots + dots + "truss"}, d, Terminal, "Y");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(Has(r.output, Totals(1, 1, 0))) << r.output;
    EXPECT_EQ(ReadBytes(d.File("TRUSS.Z3E")), ReadBytes(FixturePath("truss20.z3e")));
}

TEST(TavrocvtProgram, NoEscOrEndOfInputAtTheQuestionTouchesNothing) {
    // The empty string is end of input at once; "\r" and "x\r" give keys that are no answer and
    // then run out, which must count as a refusal too.
    for (const std::string input : {"N", "n", "\x1b", "", "\r", "x\r"}) {
        ModelDir d;
        RunResult r = RunIn("tavrocvt", {"*"}, d, Terminal, input);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(Has(r.output, "   NOTE: MAKE A BACKUP OF MODELS BEFORE CONVERSION\n" + Question))
            << r.output;
        // A refused run ends before the totals, unlike a pattern that matches nothing, which
        // prints them as zeros.
        EXPECT_FALSE(Has(r.output, "Total files")) << r.output;
        EXPECT_TRUE(d.Untouched());
    }
}

TEST(TavrocvtProgram, StarConvertsEveryModelFileAndRefusesTheNewLayout) {
    ModelDir d;
    // Enter alone does not answer; the Y after it does.
    RunResult r = RunIn("tavrocvt", {"*"}, d, Terminal, "\ry");
    // One refused file sets the exit code, yet the other two are still converted.
    EXPECT_EQ(r.exitCode, 2) << "a file could not be converted";
    // The message the screen showed only until the next file stays on standard error.
    EXPECT_TRUE(Has(r.output, "\ntavrocvt: NEW.Z3E: Elememt type must be 0/truss or 1/beam!\n")) << r.output;
    EXPECT_EQ(ReadBytes(d.File("frame.z3e")), ReadBytes(FixturePath("frame20.z3e")));
    EXPECT_EQ(ReadBytes(d.File("TRUSS.Z3E")), ReadBytes(FixturePath("truss20.z3e")));
    EXPECT_EQ(ReadBytes(d.File("NEW.Z3E")), ReadBytes(FixturePath("frame20.z3e")));
    EXPECT_EQ(ReadBytes(d.File("frame.z3l")), "load file\r\n");
    EXPECT_EQ(ReadBytes(d.File("notes.txt")), "notes\r\n");
    // The input is used up by the y, so this wait has to end at end of input or the run would
    // never reach its totals.
    EXPECT_TRUE(Has(r.output, "Elememt type must be 0/truss or 1/beam! . . . press any key"));
    // The full directory is shown, cut at the screen's edge when it is long.
    std::string shown = "    Converting file " + d.path.string() + "/NEW.Z3E";
    // The fixed text takes 20 of the 78 characters, leaving 58 for the path; in a longer directory
    // the file name itself is not compared.
    EXPECT_TRUE(Has(r.output, shown.substr(0, 78))) << r.output;
    EXPECT_TRUE(Has(r.output, Totals(3, 2, 1))) << r.output;
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(d.path)) left.push_back(e.path().filename());
    // Five are the files ModelDir wrote: three models, the load file and the notes.
    EXPECT_EQ(left.size(), 5u) << "no temporary file is left beside the models";
}

TEST(TavrocvtProgram, OnlyPlainFilesAreTaken) {
    // A pipe would block the reading for ever; a directory is no model either.
    ModelDir d;
    ASSERT_EQ(mkfifo(d.File("PIPE.Z3E").c_str(), 0600), 0);
    std::filesystem::create_directory(d.File("DIR.Z3E"));
    RunResult r = RunIn("tavrocvt", {"*"}, d, Terminal, "Y");
    EXPECT_EQ(r.exitCode, 2);  // NEW.Z3E is refused
    // The pattern also fits PIPE.Z3E and DIR.Z3E; counting either would raise the total above 3.
    EXPECT_TRUE(Has(r.output, Totals(3, 2, 1))) << r.output;
    EXPECT_FALSE(Has(r.output, "PIPE.Z3E")) << r.output;
    EXPECT_TRUE(std::filesystem::is_fifo(d.File("PIPE.Z3E")));
}

TEST(TavrocvtProgram, GivenExtensionIsReplacedAndNamesMatchInAnyCase) {
    ModelDir d;
    // FRAME.OLD does not exist: the name is looked up with the model extension and then finds the
    // lower-case frame.z3e.
    RunResult r = RunIn("tavrocvt", {"FRAME.OLD"}, d, Terminal, "Y");
    EXPECT_TRUE(Has(r.output, Totals(1, 1, 0))) << r.output;
    EXPECT_EQ(ReadBytes(d.File("frame.z3e")), ReadBytes(FixturePath("frame20.z3e")));
    EXPECT_EQ(ReadBytes(d.File("TRUSS.Z3E")), ReadBytes(FixturePath("truss15.z3e")));
}

TEST(TavrocvtProgram, PatternMatchingNothingEndsWithZeroTotals) {
    // A directory that does not exist is treated like a pattern without matches, not as an error.
    for (const std::string arg : {"nothing*", "missing/dir/x"}) {
        ModelDir d;
        RunResult r = RunIn("tavrocvt", {arg}, d, Terminal, "Y");
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(Has(r.output, Totals(0, 0, 0))) << r.output;
        EXPECT_FALSE(Has(r.output, "press any key")) << r.output;
        EXPECT_TRUE(d.Untouched());
    }
}

TEST(TavrocvtProgram, QuestionScreenIsExact) {
    ModelDir d;
    RunResult r = RunIn("tavrocvt", {"*"}, d,
                             ScriptEnv(d, "<snap ask> N"), "");
    EXPECT_EQ(r.exitCode, 0);
    std::string snap = Snap(d, "ask");
    std::string title = "O S M A R  -  3D BEAM ELEMENT - Version 2.0  -  TAVROCVT";
    // The title has 56 characters: (79 - 56) / 2 = 11, less 1 gives 10 blanks before it and 14
    // after it. The arithmetic is unsigned, so a title of more than 77 characters would wrap
    // round.
    std::string row1 = std::string(size_t((79 - title.size()) / 2) - 1, ' ') + title;
    EXPECT_EQ(SnapRow(snap, 1), row1 + std::string(80 - row1.size(), ' '));
    EXPECT_EQ(SnapRow(snap, 4), Padded("   NOTE: MAKE A BACKUP OF MODELS BEFORE CONVERSION", 80).substr(0, 80));
    EXPECT_EQ(SnapRow(snap, 5), Padded(Question + " ", 80).substr(0, 80));
    EXPECT_TRUE(d.Untouched());
}

TEST(TavrocvtProgram, EscBetweenFilesStopsAfterTheFileInHand) {
    // Both files hold the same model, so a single expected result serves for either.
    TempDir d;
    WriteBytes(d.File("A.Z3E"), ReadBytes(FixturePath("frame15.z3e")));
    WriteBytes(d.File("B.Z3E"), ReadBytes(FixturePath("frame15.z3e")));
    RunResult r = RunIn("tavrocvt", {"*"}, d, ScriptEnv(d, "Y !<Esc>"), "");
    EXPECT_EQ(r.exitCode, 0);
    std::string converted = ReadBytes(FixturePath("frame20.z3e"));
    // Comparing the two results for inequality demands that one file is converted and the other is
    // not, without relying on the order in which the directory is read.
    EXPECT_NE(ReadBytes(d.File("A.Z3E")) == converted, ReadBytes(d.File("B.Z3E")) == converted)
        << "exactly one file is converted";
}
