// tavrodoc end to end: piped standard input on the terminal backend (screens reach
// stdout as text) and the script backend with snapshots; printing goes to a file as
// the LPT1 destination.
#include <gtest/gtest.h>
#include <sys/stat.h>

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

// Each print job ends with its destination checked: a spooler that fails, a FIFO
// nobody reads and a spooler that never ends show the fault at once, the viewer
// goes on and nothing hangs.
TEST(TavrodocProgram, LostPrintJobsShowTheDeviceFault) {
    struct Case {
        const char* what;
        std::string dest;  // "fifo": a FIFO in the directory
        const char* keys;
    };
    const Case cases[] = {
        {"failing spooler", "|/bin/false", "<F2>"},
        {"missing spooler", "|/nonexistent/cmd", "<F2>"},
        {"FIFO without reader", "fifo", "<F2>"},
        {"spooler that never ends, Esc at the wait", "|sleep 1000", "<F1> !<Esc> !<Esc>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir d;
        std::string dest = c.dest;
        if (dest == "fifo") {
            dest = d.File("fifo");
            ASSERT_EQ(mkfifo(dest.c_str(), 0600), 0);
        }
        const Env env = With("TAVRO_LPT1", dest, ScriptEnv(d, std::string(c.keys) + " <snap fault> <Enter> <Esc>"));
        const Outcome o = RunProgram({"tavrodoc", {}, d.path, env, {}, "/dev/null", d.File("out.txt"), "", 10});
        EXPECT_FALSE(o.timedOut);
        EXPECT_EQ(o.exitCode, 0);
        EXPECT_EQ(SnapRow(Snap(d, "fault"), 25).substr(0, 38), "Device write fault . . . press any key");
    }
}
