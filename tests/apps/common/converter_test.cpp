// The version-1.5 converter in process: the argument check, conversions of the
// fixtures, and every refusal leaving the file byte for byte as it was.
#include "apps/common/converter.h"

#include <gtest/gtest.h>

#include <string>

#include "cvtdoc_support.h"
#include "model/records.h"
#include "platform/dos_system.h"
#include "platform/text_screen.h"
#include "ui/console.h"

namespace {

// Model files are converted in process, and the resulting bytes, the message on screen row 25 and
// the release of the model records are checked. SetUp gives each test a fresh key queue, reset
// record memory, a cleared error flag and an empty screen, since these are shared by the whole
// process. A refusal waits for a key after its message, so a test that expects one queues a key
// before calling ConvertModelFile. Base15With supplies the input by changing a single line of a
// good model.
class Converter : public ::testing::Test {
protected:
    // Refers to the backend installed by SetUp; the fixture does not own it.
    QueueBackend* keys = nullptr;
    TempDir dir;
    void SetUp() override {
        keys = &UseQueueBackend();
        MemReset();
        ClearErrorShown();
        ClearTextScreen();
    }
    // The blanks that pad the row are trimmed, so tests compare against the bare message.
    std::string Row25() const { return TrimRight(Screen().RowText(25)); }
};

// A small version-1.5 model: 3 nodes, 2 beams. Cases replace one line of it.
const char* const Base15[] = {
    "SMALL FRAME",                    // 1
    "",                               // 2
    "    1          ELEMENT TYPE",    // 3
    "    3          NODES",           // 4
    "    2          ELEMENTS",        // 5
    "    2          DIFFERENCE",      // 6
    "",                               // 7
    "X/Y/Z COORDINATES OF NODES",     // 8
    " 0.0000E+00  0.0000E+00  0.0000E+00",   // 9
    " 1.0000E+02  0.0000E+00  0.0000E+00",   // 10
    " 1.0000E+02  5.0000E+01  0.0000E+00",   // 11
    "",                               // 12
    "ELEMENT NODES   ROTATION ANGLE   MATERIAL   GEOMETRY",  // 13
    "   1     2      0.0000E+00         1          2",       // 14
    "   2     3      0.0000E+00         1          2",       // 15
    "",
};

// Lines count from 1, as numbered beside Base15, and each gets a CR LF end. A lineNo of 0 matches
// none and returns the model unchanged; cutAfter ends the text right after the replaced line, for
// a file that stops too early.
std::string Base15With(int lineNo, const std::string& replacement, bool cutAfter = false) {
    std::string text;
    int n = 0;
    for (const char* line : Base15) {
        ++n;
        text += (n == lineNo ? replacement : std::string(line)) + "\r\n";
        if (cutAfter && n == lineNo) break;
    }
    return text;
}

}  // namespace

TEST(CheckPatternNameTest, RefusesWhatAFileNamePromptRefusesButAllowsWildcards) {
    struct Case { const char* text; bool accepted; };
    // A colon passes only after a single drive letter with a name behind it: A:NAME is accepted,
    // NAME: and AB:C are not. Forward slashes may separate directories, backslashes may not.
    const Case cases[] = {
        {"frame", true},       {"*", true},           {"fr?me.z3e", true},
        {"models/old/*", true}, {"../x", true},        {"A:NAME", true},
        {"", false},           {"a,b", false},        {"dir\\x", false},
        {"my file", false},    {"a+b", false},        {"x=1", false},
        {"<a", false},         {"a>", false},         {"[a]", false},
        {"a;b", false},        {"a^b", false},        {"a|b", false},
        {"\"a\"", false},      {"NAME:", false},      {"AB:C", false},
    };
    // The function returns the text itself when it accepts it and an empty string when it refuses.
    for (const Case& c : cases)
        EXPECT_EQ(CheckPatternName(c.text), c.accepted ? std::string(c.text) : std::string())
            << "'" << c.text << "'";
}

TEST_F(Converter, VersionFifteenFilesGetTheirTypeOnEveryElementLine) {
    // frame: beams, a stated difference of 50 where the elements need 3, tabs and
    // several blanks between numbers. truss: LF line ends, no final line end, an
    // over-long title, more decimals than the file keeps.
    for (const char* name : {"frame", "truss"}) {
        std::string path = dir.File(std::string(name) + ".z3e");
        // The conversion rewrites the file in place, so it works on a copy and the fixture stays
        // as it is.
        WriteBytes(path, ReadBytes(FixturePath(std::string(name) + "15.z3e")));
        EXPECT_TRUE(ConvertModelFile(path).Ok()) << name << ": " << Row25();
        EXPECT_EQ(ReadBytes(path), ReadBytes(FixturePath(std::string(name) + "20.z3e"))) << name;
        EXPECT_EQ(Model().nodesCreated, 0) << "records are released";
    }
    EXPECT_FALSE(ErrorShown);
}

TEST_F(Converter, RefusedFilesStayByteForByteAsTheyWere) {
    struct Case { std::string content; std::string message; };
    // Numbers must be checked at full width: cut to one byte, 256, 300 and -1 would become 0, 44
    // and 255 and pass. A file already in the new layout is refused by the element type check, so
    // converting it twice does no harm. Errors on late lines show that nothing is written before
    // the whole input has been accepted.
    const Case cases[] = {
        {Base15With(3, "    2"), "Elememt type must be 0/truss or 1/beam!"},
        {Base15With(3, "  256"), "Elememt type must be 0/truss or 1/beam!"},
        {Base15With(3, "   -1"), "Elememt type must be 0/truss or 1/beam!"},
        {ReadBytes(FixturePath("frame20.z3e")), "Elememt type must be 0/truss or 1/beam!"},
        {Base15With(4, "    0"), "Number of nodes is zero!"},
        {Base15With(4, "  601"), "Maximum number of nodes is 600!"},
        {Base15With(5, "    0"), "Number of elements is zero!"},
        {Base15With(5, "  601"), "Maximum number of elements is 600!"},
        {Base15With(6, "    0"), "Invalid maximum node difference!"},
        {Base15With(10, " 1.0000E+02  abc  0.0"), "Invalid numeric format"},
        {Base15With(10, " 1.0000E+02", true), "Disk read error"},
        {Base15With(15, "   2     4      0.0000E+00         1          2"),
         "Ele. 2. Node number must be (1-3)!"},
        {Base15With(14, "   0     2      0.0000E+00         1          2"),
         "Ele. 1. Node number must be (1-3)!"},
        {Base15With(15, "   2 70000      0.0000E+00         1          2"),
         "Ele. 2. Node number must be (1-3)!"},
        {Base15With(15, "   2     3      0.0000E+00       300          2"),
         "Ele. 2. Material number must be (0-255)!"},
        {Base15With(14, "   1     2      0.0000E+00         1         -1"),
         "Ele. 1. Geometry number must be (0-255)!"},
        {"", "Disk read error"},
    };
    for (const Case& c : cases) {
        std::string path = dir.File("M.Z3E");
        WriteBytes(path, c.content);
        // One key for the wait after the message; the empty queue checked at the end proves that
        // it was read.
        keys->keys = {'x'};
        // Without this, the message of the previous case could satisfy the check on row 25.
        ClearTextScreen();
        EXPECT_FALSE(ConvertModelFile(path).Ok()) << c.message;
        EXPECT_TRUE(ErrorShown);
        EXPECT_EQ(Row25(), c.message + " . . . press any key");
        EXPECT_EQ(ReadBytes(path), c.content) << c.message;
        EXPECT_EQ(Model().nodesCreated, 0) << "records are released";
        EXPECT_TRUE(keys->keys.empty());
    }
}

TEST_F(Converter, MaterialZeroAndTwoFiftyFiveAreKept) {
    std::string path = dir.File("EDGE.Z3E");
    // Material 0 and geometry 255 are the two ends of the allowed range. The nodes are given in
    // descending order, 3 then 2, and must come out in that order.
    WriteBytes(path, Base15With(15, "   3     2      4.5000E+01         0        255"));
    ASSERT_TRUE(ConvertModelFile(path).Ok()) << Row25();
    // The search text includes the line end, so anything extra after the last number would fail.
    EXPECT_NE(ReadBytes(path).find(
                  " 1        3     2      4.5000E+01         0        255       2\r\n"),
              std::string::npos);
}

TEST_F(Converter, MissingFileIsReported) {
    // The missing file is also reported with a wait, which needs a key.
    keys->keys = {'x'};
    EXPECT_FALSE(ConvertModelFile(dir.File("NONE.Z3E")).Ok());
    EXPECT_EQ(Row25(), "No .Z3E model file found . . . press any key");
}

TEST_F(Converter, NoMemoryForARecordIsReportedAndNothingIsWritten) {
    std::string path = dir.File("M.Z3E");
    // The unchanged model is valid, so memory is the only reason left for a refusal.
    std::string content = Base15With(0, "");
    WriteBytes(path, content);
    // Leaves too little memory for the records, and must follow SetUp, which resets the limit.
    MemReset(1);
    keys->keys = {'x'};
    EXPECT_FALSE(ConvertModelFile(path).Ok());
    // Lifts the limit again before the checks, so that nothing run later in this process falls
    // short of memory.
    MemReset();
    EXPECT_EQ(Row25(), "Not enough memory for operation! . . . press any key");
    EXPECT_EQ(ReadBytes(path), content);
}
