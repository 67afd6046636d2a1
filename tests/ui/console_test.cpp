/*
 * Exercises the console helpers: number and text formatting, screen writers, the error line, dates
 * and the stopwatch, keys, cursor and files. The screen tests install a scripted backend with
 * UseKeys, call a writer and then read the result back from Screen() as row text and attribute
 * bytes. Writers count rows and columns from 1 while Screen().cells counts from 0, so row 5,
 * column 30 is cells[4][29]. The pending I/O result, ErrorShown, the error display, the time
 * source and the current directory outlive a call, so the tests set them up or put them back
 * around their checks. Paths that end the process run as death tests.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos_files.h"
#include "platform/dos_paths.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/fake_keys.h"
#include "ui/console.h"

namespace {

// The first column is the sign, a blank for numbers that are not negative. The second argument is
// the count of decimals, the third the least number of exponent digits, filled with zeros. Digits
// beyond the decimals are dropped: 123.456 with 3 decimals is 1.23456E+2 and gives 1.234, where
// rounding would give 1.235. The literal 0.99999999999999999 is already 1.0 as a double, hence
// 1.0000E+00 and not 9.9999E-01.
TEST(RealToSci, FormatsCutsAndWidensTheExponent) {
    struct Case { double x; int decimals, expDigits; const char* text; };
    const Case cases[] = {
        {29000000, 4, 2, " 2.9000E+07"},
        {-0.000125, 4, 2, "-1.2500E-04"},
        {0, 4, 2, " 0.0000E+00"},
        {2.0 / 3.0, 4, 2, " 6.6666E-01"},     // cut, not rounded
        {1e300, 4, 2, " 1.0000E+300"},       // the exponent keeps the digits it needs
        {5.0, 4, 2, " 5.0000E+00"},
        {-1, 3, 4, "-1.000E+0000"},
        {2.9e7, 14, 4, " 2.90000000000000E+0007"},
        {0.99999999999999999, 4, 2, " 1.0000E+00"},
        {123.456, 3, 1, " 1.234E+2"},
        {1e-123, 2, 2, " 1.00E-123"},
        {-2.5e-7, 4, 3, "-2.5000E-007"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RealToSci(c.x, c.decimals, c.expDigits), c.text) << c.x;
}

// RealToSciTrim drops the blank sign column but keeps a minus. RealToFixed rounds where RealToSci
// cuts: 2/3 with 3 decimals gives 0.667, and -0.001 with 2 decimals rounds to zero and loses its
// minus.
TEST(RealToSci, TrimmedAndFixedForms) {
    EXPECT_EQ(RealToSciTrim(29000000, 4, 2), "2.9000E+07");
    EXPECT_EQ(RealToSciTrim(-29000000, 4, 2), "-2.9000E+07");
    struct Case { double x; int decimals; const char* text; };
    const Case fixed[] = {{2.5, 2, "2.50"}, {-0.3, 1, "-0.3"}, {2.0 / 3.0, 3, "0.667"}, {7, 0, "7"},
                          {-0.001, 2, "0.00"}, {1234.5678, 1, "1234.6"}};
    for (const Case& c : fixed) EXPECT_EQ(RealToFixed(c.x, c.decimals), c.text) << c.x;
    EXPECT_EQ(WholeToText(-42), "-42");
    EXPECT_EQ(WholeToText(2147483647), "2147483647");
    EXPECT_EQ(WholeToTextWidth(42, 5), "   42");
    // The width is a minimum: a number too long for it keeps its digits and overruns the column.
    EXPECT_EQ(WholeToTextWidth(123456, 3), "123456");
}

TEST(TextUtilities, TrimReplaceAndUpper) {
    EXPECT_EQ(Blanks(3), "   ");
    EXPECT_EQ(Blanks(-1), "");
    EXPECT_EQ(Trim("    "), "");
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(TrimLeft("\t a "), "\t a ");  // only the blank counts
    EXPECT_EQ(TrimRight("  a  "), "  a");
    EXPECT_EQ(RemoveBlanks("1 2 3"), "123");
    // Only a to z change; the byte 0x81 passes through untouched. The escape ends at the x because
    // that is no hex digit; a letter from a to f there would be read as part of it.
    EXPECT_EQ(UpperText("abz09{}\x81xyZ"), "ABZ09{}\x81XYZ");
    // The position counts from 1: three characters from position 2, BCD, give way to xy. A
    // position past the end appends, as the next check shows.
    EXPECT_EQ(ReplaceAt("ABCDEF", 2, 3, "xy"), "AxyEF");
    EXPECT_EQ(ReplaceAt("ABC", 9, 1, "x"), "ABCx");
    // The arguments are the text sought, the text searched and the replacement, in that order.
    EXPECT_EQ(ReplaceAll("PI", "2PI*PI", "3.14"), "23.14*3.14");
    EXPECT_EQ(ReplaceAll("", "abc", "x"), "abc");
    EXPECT_EQ(ReplaceAll("aa", "aaaa", "a"), "a");            // repeated until none is left
    EXPECT_EQ(ReplaceAll("a", "banana", "aa"), "baanaanaa");  // would never end: once each
}

// Only the first two commas separate, so the third part keeps any later ones: 1,2,3,4 ends in 3,4.
TEST(TextUtilities, SplitTriple) {
    struct Case { const char *text, *a, *b, *c; };
    const Case cases[] = {{"", "", "", ""},       {",,", "", "", ""},      {"7", "7", "", ""},
                          {"1,2,3,4", "1", "2", "3,4"}, {"1,,2", "1", "", "2"}, {"x,y", "x", "y", ""}};
    for (const Case& c : cases) {
        // The parts start as a question mark, so one that SplitTriple failed to set would not pass
        // for an empty one.
        std::string a = "?", b = "?", d = "?";
        SplitTriple(c.text, a, b, d);
        EXPECT_EQ(a, c.a) << c.text;
        EXPECT_EQ(b, c.b) << c.text;
        EXPECT_EQ(d, c.c) << c.text;
    }
    std::string first, rest;
    SplitAtComma("abc", first, rest);
    EXPECT_EQ(first, "abc");
    EXPECT_EQ(rest, "");
}

// The last line a program leaves: its name, the file when there is one (a file of
// the current directory by its own name), and the text without trailing blanks.
TEST(ClosingErrorLine, NamesProgramFileAndText) {
    // Taken at run time because the expected lines depend on where the test is started. It serves
    // as a prefix for file names, so it has to end with a slash.
    const std::string here = DosCurrentDir();
    struct Case {
        std::string file, text, line;
    } cases[] = {
        {"", "Empty load case! ", "test_ui: Empty load case!"},
        {here + "FRAME3D.Z3E", "File not found", "test_ui: FRAME3D.Z3E: File not found"},
        {here + "sub/CASE.Z3L", "Disk read error", "test_ui: sub/CASE.Z3L: Disk read error"},
        {"/elsewhere/MATERIAL.PRO", "File not found", "test_ui: /elsewhere/MATERIAL.PRO: File not found"},
        {"GEOMETRY.PRO", "Invalid numeric format", "test_ui: GEOMETRY.PRO: Invalid numeric format"},
    };
    for (const Case& c : cases) EXPECT_EQ(ClosingErrorLine(c.file, c.text), c.line) << c.file;
}

// Several codes share a text (102, 103 and 105; 202 and 204), so a text does not lead back to one
// code. A code without an entry is shown with its number.
TEST(IOErrorText, Table) {
    struct Case { int code; const char* text; };
    const Case cases[] = {
        {0, ""}, {1, "Invalid function or command"}, {2, "File not found"}, {3, "Directory not found"},
        {4, "Too many open files"}, {5, "File access denied"}, {6, "Invalid file handle or file trashed"},
        {12, "Invalid file access code"}, {15, "Invalid drive number"},
        {16, "Cannot remove current directory"}, {17, "Cannot rename across drives"},
        {100, "Disk read error"}, {101, "Disk write error"}, {102, "File not open"},
        {103, "File not open"}, {105, "File not open"}, {106, "Invalid numeric format"},
        {150, "Disk is write-protected"}, {152, "Drive is not ready"}, {157, "Unknown media type"},
        {159, "Printer out of paper"}, {160, "Device write fault"}, {161, "Device read fault"},
        {162, "Hardware failure"}, {202, "Memory failure"}, {204, "Memory failure"},
        {7, "Unknown I/O error: 7"}, {151, "Unknown I/O error: 151"}, {999, "Unknown I/O error: 999"},
    };
    for (const Case& c : cases) EXPECT_EQ(IOErrorTextOf(c.code), c.text) << c.code;
}

TEST(Writers, WriteAtStopsAtColumn78AndCentres) {
    UseKeys({});
    // Columns 70 to 78 hold nine characters, A to I; the rest is dropped, not wrapped to the next
    // row.
    WriteAt(70, 3, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(Row(3), Padded(std::string(69, ' ') + "ABCDEFGHI"));
    WriteCentered(4, "1234567");  // (79 - 7) div 2 = 36
    EXPECT_EQ(Row(4), Padded(std::string(35, ' ') + "1234567"));
    SetTextColors(15, 0);
    // The hot part is the first 3 characters, columns 30 to 32, so index 32 (column 33) is the
    // first cell back in the normal colours.
    WriteHotText(30, 5, 15, 0, 3, " C reate");
    EXPECT_EQ(Row(5), Padded(std::string(29, ' ') + " C reate"));
    EXPECT_EQ(Screen().cells[4][29].attr, 0x70);  // hot part: black on white
    EXPECT_EQ(Screen().cells[4][32].attr, 0x0F);
    // Blink is the top bit of the attribute: 0x80 + 7 * 16 + 4 = 0xF4.
    SetBlinkColors(4, 7);
    EXPECT_EQ(Screen().attr, 0xF4);
    // 9 and 7 leave 1, so the attribute is 1 * 16 + 4 = 0x14. Unmasked, the fourth bit of the
    // background would land on the blink bit.
    SetTextColors(4, 9);  // backgrounds keep their low three bits
    EXPECT_EQ(Screen().attr, 0x14);
}

TEST(Writers, BannerFillsTheBarAndCentresTheTitle) {
    UseKeys({});
    ShowBanner(1, "  -  TAVROC", true);
    const std::string title = "O S M A R  -  3D BEAM ELEMENT - Version 2.0  -  TAVROC";
    // The title has 54 characters, so x = 25 / 2 = 12 and 11 blanks stand before it.
    int x = (79 - int(title.size())) / 2;
    EXPECT_EQ(Row(1), Padded(std::string(x - 1, ' ') + title));
    EXPECT_EQ(Screen().cells[0][0].attr, 0x5F);
    EXPECT_EQ(Screen().cells[0][78].attr, 0x5F);
    EXPECT_EQ(Screen().cells[0][79].attr, 0x07);  // the bar stops at column 79
    EXPECT_EQ(Screen().attr, 0x0F);
}

TEST(ErrorLine, ShowsBlinkingRedOnGreyBeepsAndWaits) {
    FakeKeys& keys = UseKeys({Key::Up, 'x'});
    ShowError("File not found");
    EXPECT_TRUE(ErrorShown);
    EXPECT_EQ(Row(25), Padded("File not found . . . press any key"));
    EXPECT_EQ(Screen().cells[24][0].attr, 0xF4);
    // An ASSERT, since reading tones[0] from an empty list would be undefined.
    ASSERT_EQ(keys.tones.size(), 1u);
    EXPECT_EQ(keys.tones[0], std::make_pair(200, 100));
    EXPECT_EQ(keys.Left(), 1u);  // the arrow key was taken whole
    EXPECT_EQ(Screen().attr, 0x0F);
}

TEST(ErrorLine, CheckIOShowsThePendingResultOrClearsTheFlag) {
    UseKeys({'a'});
    // Takes away a result left by an earlier call, so that CheckIO finds nothing pending and
    // clears the flag set on the next line.
    IOResult();
    MarkErrorShown();
    CheckIO();
    EXPECT_FALSE(ErrorShown);
    SetIOResult(103);
    CheckIO();
    EXPECT_TRUE(ErrorShown);
    EXPECT_EQ(Row(25), Padded("File not open . . . press any key"));
}

TEST(ErrorLine, ShowStatusShowsTheFailureTextOrClearsTheFlag) {
    struct Case { Status status; const char* row; };
    const Case cases[] = {
        {Status::Io(2), "File not found"},
        {Status::Io(999), "Unknown I/O error: 999"},
        {Status::Message("Node 7. Zero load! "), "Node 7. Zero load! "},
        {NoMemory(), "Not enough memory for operation!"},
    };
    for (const Case& c : cases) {
        // A new key for each case, because showing a failure waits for one.
        UseKeys({'a'});
        ClearErrorShown();
        EXPECT_FALSE(ShowStatus(c.status)) << c.row;
        EXPECT_TRUE(ErrorShown) << c.row;
        // The message goes out as it is: the blank ending the Zero load text stays, giving two
        // before the dots, whereas ClosingErrorLine cuts trailing blanks.
        EXPECT_EQ(Row(25), Padded(std::string(c.row) + " . . . press any key"));
    }
    MarkErrorShown();
    EXPECT_TRUE(ShowStatus(Status()));
    EXPECT_FALSE(ErrorShown);
}

TEST(ErrorLine, NoticeIsBlueOnGreyCentredAndLeavesTheFlag) {
    FakeKeys& keys = UseKeys({'a'});
    ShowNotice("ANALYSIS SUCCESSFUL.", true);
    std::string text = "ANALYSIS SUCCESSFUL. . . . press any key";
    // The text is 40 characters long: (79 - 40) / 2 = 19, so it starts at column 19, index 18,
    // after 18 blanks.
    EXPECT_EQ(Row(25), Padded(std::string((79 - text.size()) / 2 - 1, ' ') + text));
    EXPECT_EQ(Screen().cells[24][(79 - text.size()) / 2 - 1].attr, 0x71);
    EXPECT_FALSE(ErrorShown);
    EXPECT_EQ(keys.tones.at(0), std::make_pair(450, 70));
}

std::string lastDisplayed;
void RecordError(const std::string& text) { lastDisplayed = text; }

TEST(ErrorLine, AnInstalledDisplayTakesTheErrors) {
    UseKeys({});
    SetErrorDisplay(RecordError);
    ShowError("Disk read error");
    // Taken out before the checks, or errors of later tests would go to RecordError instead of row
    // 25.
    SetErrorDisplay(nullptr);
    EXPECT_EQ(lastDisplayed, "Disk read error");
    EXPECT_TRUE(ErrorShown);
    EXPECT_EQ(Row(25), Padded(""));
}

// Reports row 25 on stderr at the key wait, so that a death test can see it.
struct RowReporter : FakeKeys {
    // The screen lives in the child process and is lost when it ends, so the row is printed at the
    // moment the key is asked for. The brackets let the pattern match the padding up to the end of
    // the row.
    int ReadKey() override {
        std::fprintf(stderr, "[%s]\n", Screen().RowText(25).c_str());
        return 'x';
    }
};

TEST(ErrorLineDeathTest, FatalErrorShowsItsTextAndEndsWithCode1) {
    // In this style the child runs the test binary afresh instead of going on from a fork of the
    // running process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The body runs only in the child, so the backend it installs does not replace the one of the
    // parent.
    auto run = [] {
        InstallBackend(std::make_unique<RowReporter>());
        FatalError("");
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(1),
                "\\[FATAL EXITING: Cannot execute program! \\. \\. \\. press any key +\\]");
}

// Both texts wait for a key, so the reporter prints two lines, and the newline in the pattern
// fixes their order. Code 5 becomes its text through the same table as in IOErrorText.
TEST(ErrorLineDeathTest, EndFatallyShowsTheCauseThenTheFatalTextAndEndsWithCode1) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto run = [] {
        InstallBackend(std::make_unique<RowReporter>());
        EndFatally(FatalFailure{Status::Io(5), "Cannot initialize material file!"});
    };
    EXPECT_EXIT(run(), testing::ExitedWithCode(1),
                "\\[File access denied \\. \\. \\. press any key +\\]\n"
                "\\[FATAL EXITING: Cannot initialize material file! \\. \\. \\. press any key +\\]");
}

// Months count from 1 and days from 0, Sunday; numbers outside give an empty name.
TEST(DateAndTime, NamesAndDateText) {
    EXPECT_EQ(MonthName(0), "");
    EXPECT_EQ(MonthName(13), "");
    EXPECT_EQ(MonthName(3), "March");
    EXPECT_EQ(MonthName(12), "December");
    EXPECT_EQ(DayName(0), "Sun");
    EXPECT_EQ(DayName(6), "Sat");
    EXPECT_EQ(DayName(7), "");
    // TAVRO_DATE takes the place of today's date, which keeps the expected text fixed. The weekday
    // is not in the variable and has to be worked out from the date.
    setenv("TAVRO_DATE", "1994-03-07", 1);
    EXPECT_EQ(DateText(false), "March 7, 1994");
    EXPECT_EQ(DateText(true), "Mon, March 7, 1994");
    unsetenv("TAVRO_DATE");
}

// The clock reads this variable, so a test moves time by assigning to it.
TimeParts fakeNow{0, 0, 0, 0};
TimeParts FakeClock() { return fakeNow; }

// The fourth field is hundredths of a second. From 23:59:59.50 to 00:00:00.25 is 50 + 25 = 75
// hundredths, because an end earlier than the start counts as the next day.
TEST(DateAndTime, StopwatchBorrowsCarriesAndPassesMidnight) {
    struct Case { TimeParts from, to; const char* text; };
    const Case cases[] = {
        {{10, 0, 0, 0}, {10, 1, 7, 45}, "00:01:07.45"},
        {{10, 59, 59, 99}, {11, 0, 0, 0}, "00:00:00.01"},   // borrows through every field
        {{23, 59, 59, 50}, {0, 0, 0, 25}, "00:00:00.75"},   // the clock passed midnight
        {{0, 0, 0, 0}, {0, 0, 0, 0}, "00:00:00.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(TimeText(TimeBetween(c.from, c.to)), c.text);
    // 99 + 1 hundredths carry into the seconds, 59 + 1 into the minutes and 59 + 1 into the hours,
    // giving 2 hours.
    EXPECT_EQ(TimeText(AddTimes({1, 59, 59, 99}, {0, 0, 0, 1})), "02:00:00.00");
    EXPECT_EQ(TimeText(AddTimes({99, 0, 0, 0}, {2, 0, 0, 0})), "101:00:00.00");  // hours not folded

    SetTimeSource(FakeClock);
    fakeNow = {23, 59, 59, 40};
    StartTimer();
    fakeNow = {0, 0, 0, 40};
    EXPECT_EQ(ElapsedText(), "00:00:01.00");
    fakeNow = {0, 0, 1, 40};
    EXPECT_EQ(ElapsedText(), "00:00:02.00");  // accumulates from the last reading
    // Starting again drops the 2 seconds gathered so far.
    StartTimer();
    EXPECT_EQ(ElapsedText(), "00:00:00.00");
    SetTimeSource(nullptr);
}

TEST(Keyboard, KeyIsConsumesAWaitingKeyAndNeverWaits) {
    FakeKeys& keys = UseKeys({'a', Key::Esc});
    EXPECT_FALSE(KeyIs(Key::Esc));  // 'a' is taken
    EXPECT_TRUE(KeyIs(Key::Esc));
    EXPECT_FALSE(KeyIs(Key::Esc));  // nothing waiting
    // Two keys were taken by three calls; the last found the queue empty and returned false.
    EXPECT_EQ(keys.next, 2u);
    UseKeys({'q', Key::F1});
    EXPECT_EQ(ReadKeyUpper(), 'Q');
    EXPECT_EQ(ReadKeyUpper(), Key::F1);
}

TEST(Keyboard, CursorShapes) {
    CursorBlock();
    EXPECT_EQ(Screen().cursorStart, 0);
    EXPECT_EQ(Screen().cursorEnd, 13);
    CursorHidden();
    EXPECT_TRUE(Screen().CursorHidden());
    // Coming from the hidden state, this also shows that setting a shape makes the cursor visible
    // again.
    CursorUnderline();
    EXPECT_EQ(Screen().cursorStart, 6);
    EXPECT_EQ(Screen().cursorEnd, 7);
}

TEST(Files, ExistenceAndSizeLeaveNoPendingResult) {
    TempDir temp("console-files");
    const std::string dir = temp.Dir();
    ASSERT_TRUE(WriteFileAtomically(dir + "A.TXT", "12345"));
    // Clears what the write may have left, so the zero checked below speaks for the existence and
    // size calls alone.
    IOResult();
    EXPECT_TRUE(FileExists(dir + "A.TXT"));
    EXPECT_FALSE(FileExists(dir + "B.TXT"));
    EXPECT_FALSE(FileExists(dir));  // a directory is no file
    EXPECT_EQ(FileSizeOf(dir + "A.TXT"), 5);
    // A pattern gives the size of a matching file, here A.TXT with its 5 bytes.
    EXPECT_EQ(FileSizeOf(dir + "*.TXT"), 5);
    EXPECT_EQ(FileSizeOf(dir + "NONE.TXT"), 0);
    EXPECT_EQ(IOResult(), 0);
    std::string cwd = CurrentDirOf(0);
    ChangeDir(dir);
    EXPECT_EQ(IOResult(), 0);
    EXPECT_NE(CurrentDirOf(0).find("tavro-console-files-"), std::string::npos);
    EXPECT_EQ(CurrentDirOf(0).back(), '/');
    ChangeDir(dir + "missing");
    EXPECT_EQ(IOResult(), 3);
    // The current directory belongs to the whole process. It is put back before temp is destroyed
    // at the end of the scope, which removes the directory.
    ChangeDir(cwd);
}

TEST(Files, NoCurrentDirectoryGivesAnEmptyText) {
    TempDir temp("console-gone");
    const std::string dir = temp.path.string();
    // Remembered beforehand, because once the current directory is removed it can no longer be
    // asked for.
    std::string cwd = CurrentDirOf(0);
    ChangeDir(dir);
    ASSERT_EQ(rmdir(dir.c_str()), 0);  // the current directory is gone
    EXPECT_EQ(CurrentDirOf(0), "");    // start-up then refuses to go on
    ChangeDir(cwd);
    EXPECT_EQ(IOResult(), 0);
}

}  // namespace
