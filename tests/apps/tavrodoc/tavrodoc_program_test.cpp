// tavrodoc end to end: piped standard input on the terminal backend (screens reach
// stdout as text) and the script backend with snapshots; printing goes to a file as
// the LPT1 destination.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/text_screen.h"
#include "tests/apps/common/cvtdoc_support.h"

namespace {

std::vector<std::string> DocumentLines() {
    std::ifstream in(std::string(TAVRO_TEST_SOURCE_DIR) + "/data/userdoc.txt");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

std::string PrintedLines(const std::vector<std::string>& doc, int from, int to) {
    std::string s;
    for (int n = from; n <= to; ++n) s += doc[size_t(n - 1)] + "\r\n";
    return s;
}

}  // namespace

TEST(TavrodocProgram, EndShowsTheLastPageAndItsCounter) {
    TempDir d;
    RunResult r = RunIn("tavrodoc", {}, d,
                             ScriptEnv(d, "<End> <snap end> <PgUp> <Up> <snap up> <Esc>"), "");
    EXPECT_EQ(r.exitCode, 0);
    std::vector<std::string> doc = DocumentLines();
    std::string end = Snap(d, "end");
    EXPECT_EQ(SnapRow(end, 2).substr(0, doc[484].size()), doc[484]);
    EXPECT_EQ(SnapRow(end, 24).substr(0, doc[506].size()), doc[506]);
    std::string bar = " Esc-Quit  " + Cp437ToUtf8(24) + Cp437ToUtf8(25) +
                      "/PgUp/PgDn/Home/End   F1-Print FILE   F2-Print FORM     ";
    EXPECT_EQ(SnapRow(end, 25).substr(0, bar.size() + 7), bar + "507/507");
    EXPECT_TRUE(Has(SnapRow(Snap(d, "up"), 25), "     483/507 "));
}

TEST(TavrodocProgram, FormAloneGoesToTheLpt1File) {
    TempDir d;
    RunResult r = RunIn("tavrodoc", {}, d,
                             With("TAVRO_LPT1", d.File("lpt1.prn"), ScriptEnv(d, "<F2> <Esc>")), "");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ReadBytes(d.File("lpt1.prn")), PrintedLines(DocumentLines(), 451, 507) + "\f\r\n");
}

TEST(TavrodocProgram, WholeDocumentIsPrintedOnNumberedSheetsThenTheForm) {
    TempDir d;
    RunResult r = RunIn("tavrodoc", {}, d,
                             With("TAVRO_LPT1", d.File("lpt1.prn"), ScriptEnv(d, "<F1> <Esc>")), "");
    EXPECT_EQ(r.exitCode, 0);
    std::vector<std::string> doc = DocumentLines();
    std::string printed = ReadBytes(d.File("lpt1.prn"));
    std::string expected = "\r\n\r\n";
    for (int k = 1; k <= 8; ++k)
        expected += PrintedLines(doc, 55 * (k - 1) + 1, 55 * k) + "\r\n\r\n    Page " +
                    std::to_string(k) + "\r\n\f\r\n";
    expected += PrintedLines(doc, 441, 451);
    for (int i = 0; i < 46; ++i) expected += "\r\n";  // the last number at the same height
    expected += "    Page 9\f\r\n" + PrintedLines(doc, 451, 507) + "\f\r\n";
    EXPECT_EQ(printed, expected);
}

TEST(TavrodocProgram, EscWaitingStopsPrintingBeforeTheFirstLine) {
    TempDir d;
    RunResult r = RunIn("tavrodoc", {}, d,
                             With("TAVRO_LPT1", d.File("lpt1.prn"), ScriptEnv(d, "<F1> !<Esc> <Esc>")),
                             "");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(ReadBytes(d.File("lpt1.prn")), "\r\n\r\n");
}

TEST(TavrodocProgram, PrinterFaultWaitsAtTheErrorLineAndTheViewerGoesOn) {
    // The error line takes the Down, so the page after it still starts at line 1;
    // the text of the line itself is checked in process.
    TempDir d;
    RunResult r = RunIn("tavrodoc", {}, d,
                             With("TAVRO_LPT1", "/dev/full", ScriptEnv(d, "<F2> <Down> <snap after> <Esc>")),
                             "");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(Has(SnapRow(Snap(d, "after"), 25), "F2-Print FORM     23/507"));
}

TEST(TavrodocProgram, PipedInputPagesAndEndOfInputEnds) {
    TempDir d;
    RunResult r = RunIn("tavrodoc", {}, d, Terminal, "");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(Has(r.output, "F1-Print FILE   F2-Print FORM     23/507")) << r.output;
}
