// tavrocvt and tavrodoc end to end: piped standard input on the terminal backend
// (screens reach stdout as text) and the script backend with snapshots; printing
// goes to a file as the LPT1 destination.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cvtdoc_support.h"
#include "platform/text_screen.h"

namespace {

const std::string Terminal = "TAVRO_DISPLAY=terminal";
const std::string UsageLine1 = " Usage: TAVROCVT filename";
const std::string UsageLine2 = "        filename : V1.5 model name, wildcards accepted";
const std::string Question = "   Continue (Y/N) >";

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Must match the program's summary to the blank, since Has looks for the whole three-line text in
// one piece.
std::string Totals(int all, int good, int bad) {
    return "   Total files converted : " + std::to_string(all) +
           "\n              successful : " + std::to_string(good) +
           "\n                   false : " + std::to_string(bad) + "\n";
}

// Writes the script into the test directory as a side effect, so call it before the program
// starts; a second call with the same directory replaces the first script. Snapshots land in the
// same directory. The result joins the shell command unquoted, so the directory path must be free
// of blanks and shell characters.
std::string ScriptEnv(const TempDir& d, const std::string& script) {
    WriteBytes(d.File(".script"), script);
    return "TAVRO_DISPLAY=script TAVRO_SCRIPT=" + d.File(".script") + " TAVRO_SNAPDIR=" +
           d.path.string();
}

// The name given to snap in a script is the file name without .txt, so a snap named ask is read
// back from ask.txt. If the script did not get that far, the result is empty.
std::string Snap(const TempDir& d, const std::string& name) { return ReadBytes(d.File(name + ".txt")); }

// Adds a full width of blanks instead of working out the gap, so the result is too long until the
// caller cuts it with substr. That cut counts bytes, which equal columns for the plain ASCII rows
// used here.
std::string Padded(const std::string& utf8Row, size_t visibleWidth) {
    return utf8Row + std::string(visibleWidth, ' ');
}

// The lines come back without their line feeds, and line n of the document is element n - 1.
std::vector<std::string> DocumentLines() {
    std::ifstream in(std::string(TAVRO_TEST_SOURCE_DIR) + "/data/userdoc.txt");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

// Both ends are included and count from 1: 451 to 507 takes elements 450 to 506, which is 57
// lines. The document must have at least as many lines as the upper end. Each line gets the CR LF
// that the printer output uses.
std::string PrintedLines(const std::vector<std::string>& doc, int from, int to) {
    std::string s;
    for (int n = from; n <= to; ++n) s += doc[size_t(n - 1)] + "\r\n";
    return s;
}

// A directory with two version-1.5 models, one 2.0 model that must be refused,
// a load file and a text file that must not be touched.
struct ModelDir : TempDir {
    // The mixed case of the names matters to the tests that select files by pattern or by an
    // upper-case name. NEW.Z3E shares its fixture with the expected result for frame.z3e.
    ModelDir() {
        WriteBytes(File("frame.z3e"), ReadBytes(FixturePath("frame15.z3e")));
        WriteBytes(File("TRUSS.Z3E"), ReadBytes(FixturePath("truss15.z3e")));
        WriteBytes(File("NEW.Z3E"), ReadBytes(FixturePath("frame20.z3e")));
        WriteBytes(File("frame.z3l"), "load file\r\n");
        WriteBytes(File("notes.txt"), "notes\r\n");
    }
    // Reads the files again at each call, so it shows the state after the run. It covers the three
    // models, not the load file or the text file.
    bool Untouched() const {
        return ReadBytes(File("frame.z3e")) == ReadBytes(FixturePath("frame15.z3e")) &&
               ReadBytes(File("TRUSS.Z3E")) == ReadBytes(FixturePath("truss15.z3e")) &&
               ReadBytes(File("NEW.Z3E")) == ReadBytes(FixturePath("frame20.z3e"));
    }
};

}  // namespace

TEST(TavrocvtProgram, UnusableArgumentsShowTheUsageLinesWithoutAsking) {
    // Cut to 79 characters, the long name would be TRUSS, a model it does not name.
    std::string longName;
    // 74 characters of ./ lead back to the same directory, and the six of TRUSSX make 80, one more
    // than the cut would keep.
    for (int i = 0; i < 37; ++i) longName += "./";
    longName += "TRUSSX";
    // The single quotes are for the shell that RunProgram uses and do not reach the program: it
    // receives dir\x with one backslash, my file as one argument, and NAME: with its colon. The
    // empty string gives no argument at all.
    for (const std::string& args : {std::string(), std::string("a,b"), std::string("'dir\\x'"),
                                   std::string("'my file'"), std::string("'NAME:'"), longName}) {
        ModelDir d;
        // Y is waiting on standard input, so a question asked by mistake would lead to a
        // conversion and be caught by Untouched.
        RunResult r = RunProgram("tavrocvt", args, d.path.string(), Terminal, "Y");
        EXPECT_EQ(r.exitCode, 0) << args;
        EXPECT_TRUE(Has(r.output, UsageLine1 + "\n" + UsageLine2 + "\n")) << args << r.output;
        EXPECT_FALSE(Has(r.output, "Continue")) << args;
        EXPECT_TRUE(d.Untouched()) << args;
    }
}

TEST(TavrocvtProgram, NoEscOrEndOfInputAtTheQuestionTouchesNothing) {
    for (const std::string input : {"N", "n", "\x1b", "", "\r", "x\r"}) {
        ModelDir d;
        // The star is quoted so that the shell passes it on instead of replacing it with the names
        // in the directory.
        RunResult r = RunProgram("tavrocvt", "'*'", d.path.string(), Terminal, input);
        EXPECT_EQ(r.exitCode, 0);
        // Searching for both lines as one string also proves that the question follows the note
        // directly.
        EXPECT_TRUE(Has(r.output, "   NOTE: MAKE A BACKUP OF MODELS BEFORE CONVERSION\n" + Question))
            << r.output;
        EXPECT_FALSE(Has(r.output, "Total files")) << r.output;
        EXPECT_TRUE(d.Untouched());
    }
}

TEST(TavrocvtProgram, StarConvertsEveryModelFileAndRefusesTheNewLayout) {
    ModelDir d;
    // Enter alone does not answer; the Y after it does.
    RunResult r = RunProgram("tavrocvt", "'*'", d.path.string(), Terminal, "\ry");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ReadBytes(d.File("frame.z3e")), ReadBytes(FixturePath("frame20.z3e")));
    EXPECT_EQ(ReadBytes(d.File("TRUSS.Z3E")), ReadBytes(FixturePath("truss20.z3e")));
    // Refusal leaves the 2.0 model as it was copied in.
    EXPECT_EQ(ReadBytes(d.File("NEW.Z3E")), ReadBytes(FixturePath("frame20.z3e")));
    EXPECT_EQ(ReadBytes(d.File("frame.z3l")), "load file\r\n");
    EXPECT_EQ(ReadBytes(d.File("notes.txt")), "notes\r\n");
    EXPECT_TRUE(Has(r.output, "Elememt type must be 0/truss or 1/beam! . . . press any key"));
    // The full directory is shown, cut at the screen's edge when it is long.
    std::string shown = "    Converting file " + d.path.string() + "/NEW.Z3E";
    // Up to 58 characters of path follow the 20 of the lead-in, which makes the check independent
    // of how long the temporary directory's name is.
    EXPECT_TRUE(Has(r.output, shown.substr(0, 78))) << r.output;
    EXPECT_TRUE(Has(r.output, Totals(3, 2, 1))) << r.output;
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(d.path)) left.push_back(e.path().filename());
    // Three models, the load file and the text file. RunProgram has already removed its own
    // standard input file by now.
    EXPECT_EQ(left.size(), 5u) << "no temporary file is left beside the models";
}

TEST(TavrocvtProgram, OnlyPlainFilesAreTaken) {
    // A pipe would block the reading for ever; a directory is no model either.
    ModelDir d;
    // An assertion, because going on without the pipe would let the test pass without testing it.
    ASSERT_EQ(mkfifo(d.File("PIPE.Z3E").c_str(), 0600), 0);
    std::filesystem::create_directory(d.File("DIR.Z3E"));
    RunResult r = RunProgram("tavrocvt", "'*'", d.path.string(), Terminal, "Y");
    EXPECT_EQ(r.exitCode, 0);
    // Still three files in all: the pipe and the directory are left out of the count, even though
    // their names end in Z3E.
    EXPECT_TRUE(Has(r.output, Totals(3, 2, 1))) << r.output;
    EXPECT_FALSE(Has(r.output, "PIPE.Z3E")) << r.output;
    EXPECT_TRUE(std::filesystem::is_fifo(d.File("PIPE.Z3E")));
}

TEST(TavrocvtProgram, GivenExtensionIsReplacedAndNamesMatchInAnyCase) {
    ModelDir d;
    // The extension typed by the user does not select the file: FRAME.OLD must convert frame.z3e
    // and leave TRUSS.Z3E alone, for a total of one.
    RunResult r = RunProgram("tavrocvt", "FRAME.OLD", d.path.string(), Terminal, "Y");
    EXPECT_TRUE(Has(r.output, Totals(1, 1, 0))) << r.output;
    EXPECT_EQ(ReadBytes(d.File("frame.z3e")), ReadBytes(FixturePath("frame20.z3e")));
    EXPECT_EQ(ReadBytes(d.File("TRUSS.Z3E")), ReadBytes(FixturePath("truss15.z3e")));
}

TEST(TavrocvtProgram, PatternMatchingNothingEndsWithZeroTotals) {
    // The first pattern is quoted against the shell; the second names a directory that is not
    // there and must give the same quiet result.
    for (const std::string args : {"'nothing*'", "missing/dir/x"}) {
        ModelDir d;
        RunResult r = RunProgram("tavrocvt", args, d.path.string(), Terminal, "Y");
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_TRUE(Has(r.output, Totals(0, 0, 0))) << r.output;
        EXPECT_FALSE(Has(r.output, "press any key")) << r.output;
        EXPECT_TRUE(d.Untouched());
    }
}

TEST(TavrocvtProgram, QuestionScreenIsExact) {
    ModelDir d;
    // Standard input is empty because the keys come from the script, which takes the snapshot
    // before it answers N.
    RunResult r = RunProgram("tavrocvt", "'*'", d.path.string(),
                             ScriptEnv(d, "<snap ask> N"), "");
    EXPECT_EQ(r.exitCode, 0);
    std::string snap = Snap(d, "ask");
    std::string title = "O S M A R  -  3D BEAM ELEMENT - Version 2.0  -  TAVROCVT";
    // For the 56 characters of the title this gives 11 - 1 = 10 blanks, so the title starts in
    // column 11. The row ends at column 66 and 14 blanks fill it to 80.
    std::string row1 = std::string(size_t((79 - title.size()) / 2) - 1, ' ') + title;
    EXPECT_EQ(SnapRow(snap, 1), row1 + std::string(80 - row1.size(), ' '));
    EXPECT_EQ(SnapRow(snap, 4), Padded("   NOTE: MAKE A BACKUP OF MODELS BEFORE CONVERSION", 80).substr(0, 80));
    EXPECT_EQ(SnapRow(snap, 5), Padded(Question + " ", 80).substr(0, 80));
    EXPECT_TRUE(d.Untouched());
}

TEST(TavrocvtProgram, EscBetweenFilesStopsAfterTheFileInHand) {
    TempDir d;
    WriteBytes(d.File("A.Z3E"), ReadBytes(FixturePath("frame15.z3e")));
    WriteBytes(d.File("B.Z3E"), ReadBytes(FixturePath("frame15.z3e")));
    RunResult r = RunProgram("tavrocvt", "'*'", d.path.string(), ScriptEnv(d, "Y !<Esc>"), "");
    EXPECT_EQ(r.exitCode, 0);
    std::string converted = ReadBytes(FixturePath("frame20.z3e"));
    // Passes when just one of the two comparisons is true. Directory order is not fixed, so the
    // test does not say which file has to be the converted one.
    EXPECT_NE(ReadBytes(d.File("A.Z3E")) == converted, ReadBytes(d.File("B.Z3E")) == converted)
        << "exactly one file is converted";
}

TEST(TavrodocProgram, EndShowsTheLastPageAndItsCounter) {
    TempDir d;
    RunResult r = RunProgram("tavrodoc", "", d.path.string(),
                             ScriptEnv(d, "<End> <snap end> <PgUp> <Up> <snap up> <Esc>"), "");
    EXPECT_EQ(r.exitCode, 0);
    std::vector<std::string> doc = DocumentLines();
    std::string end = Snap(d, "end");
    EXPECT_EQ(SnapRow(end, 2).substr(0, doc[484].size()), doc[484]);
    EXPECT_EQ(SnapRow(end, 24).substr(0, doc[506].size()), doc[506]);
    std::string bar = " Esc-Quit  " + Cp437ToUtf8(24) + Cp437ToUtf8(25) +
                      "/PgUp/PgDn/Home/End   F1-Print FILE   F2-Print FORM     ";
    // The two arrows take several bytes each in UTF-8, so the cut is measured from the expected
    // string in bytes; the 7 added are the length of 507/507.
    EXPECT_EQ(SnapRow(end, 25).substr(0, bar.size() + 7), bar + "507/507");
    // The counter shows the bottom line: PgUp and Up together take it back 24 lines, from 507 to
    // 483.
    EXPECT_TRUE(Has(SnapRow(Snap(d, "up"), 25), "     483/507 "));
}

TEST(TavrodocProgram, FormAloneGoesToTheLpt1File) {
    TempDir d;
    RunResult r = RunProgram("tavrodoc", "", d.path.string(),
                             "TAVRO_LPT1=" + d.File("lpt1.prn") + " " + ScriptEnv(d, "<F2> <Esc>"), "");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ReadBytes(d.File("lpt1.prn")), PrintedLines(DocumentLines(), 451, 507) + "\f\r\n");
}

TEST(TavrodocProgram, WholeDocumentIsPrintedOnNumberedSheetsThenTheForm) {
    TempDir d;
    RunResult r = RunProgram("tavrodoc", "", d.path.string(),
                             "TAVRO_LPT1=" + d.File("lpt1.prn") + " " + ScriptEnv(d, "<F1> <Esc>"), "");
    EXPECT_EQ(r.exitCode, 0);
    std::vector<std::string> doc = DocumentLines();
    std::string printed = ReadBytes(d.File("lpt1.prn"));
    std::string expected = "\r\n\r\n";
    for (int k = 1; k <= 8; ++k)
        expected += PrintedLines(doc, 55 * (k - 1) + 1, 55 * k) + "\r\n\r\n    Page " +
                    std::to_string(k) + "\r\n\f\r\n";
    expected += PrintedLines(doc, 441, 451);
    // 11 lines and 46 empty ones make 57, the same as the 55 lines and two empty ones ahead of the
    // number on a full sheet.
    for (int i = 0; i < 46; ++i) expected += "\r\n";  // the last number at the same height
    expected += "    Page 9\f\r\n" + PrintedLines(doc, 451, 507) + "\f\r\n";
    EXPECT_EQ(printed, expected);
}

TEST(TavrodocProgram, EscWaitingStopsPrintingBeforeTheFirstLine) {
    TempDir d;
    RunResult r = RunProgram("tavrodoc", "", d.path.string(),
                             "TAVRO_LPT1=" + d.File("lpt1.prn") + " " + ScriptEnv(d, "<F1> !<Esc> <Esc>"),
                             "");
    EXPECT_EQ(r.exitCode, 0);
    // The two empty lines go out before the first look at the keyboard, so they remain even though
    // no text follows. The second Esc of the script then leaves the viewer.
    EXPECT_EQ(ReadBytes(d.File("lpt1.prn")), "\r\n\r\n");
}

TEST(TavrodocProgram, PrinterFaultWaitsAtTheErrorLineAndTheViewerGoesOn) {
    // The error line takes the Down, so the page after it still starts at line 1;
    // the text of the line itself is checked in process.
    TempDir d;
    // On Linux, writes to /dev/full fail as if the disk were full, which stands in for a printer
    // fault.
    RunResult r = RunProgram("tavrodoc", "", d.path.string(),
                             "TAVRO_LPT1=/dev/full " + ScriptEnv(d, "<F2> <Down> <snap after> <Esc>"),
                             "");
    EXPECT_EQ(r.exitCode, 0);
    // 23 is the bottom line of the first page. Had the viewer received the Down as well, the
    // counter would read 24.
    EXPECT_TRUE(Has(SnapRow(Snap(d, "after"), 25), "F2-Print FORM     23/507"));
}

TEST(TavrodocProgram, PipedInputPagesAndEndOfInputEnds) {
    TempDir d;
    // With no input at all, the first page must still be drawn before the end of input closes the
    // viewer normally.
    RunResult r = RunProgram("tavrodoc", "", d.path.string(), Terminal, "");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(Has(r.output, "F1-Print FILE   F2-Print FORM     23/507")) << r.output;
}
