// Text review on the script backend: the menu, the page viewer, printing to a
// file destination and the change of the model's title.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/apps/tavro/shell_support.h"

namespace {

// The arrows take three bytes but one column each, so this string is 67 bytes long and 63 columns
// wide. Code that positions by size() has to allow for the difference of 4.
const std::string ViewerKeys =
    " Esc-Quit  \u2191 \u2193 PgUp PgDn Home End  F1-Print File  F2-Print Page";

// The numbered lines "Line 1" to "Line n" as a text file.
std::string NumberedLines(int n) {
    // Lines end in CR LF, so the same text serves as the input file and as the expected printout.
    std::string text;
    for (int i = 1; i <= n; ++i) text += "Line " + std::to_string(i) + "\r\n";
    return text;
}

std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(TAVRO_TEST_FIXTURES) + "/shell/" + name, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Row 25 of the viewer: the key bar and the status at column 67.
std::string StatusRow(const std::string& status) {
    // The unsigned sum wraps on the way but ends right: 66 - 67 + 4 gives 3 blanks, which follow
    // the 63 visible columns and put the status at column 67.
    return ViewerKeys + std::string(66 - ViewerKeys.size() + 4, ' ') + status;  // arrows: 3 bytes each
}

// Opens the element file of model CASE in the viewer, runs the keys, snaps "view".
const std::string OpenViewer = "a c case <Enter> t e ";

// Reads which items can be chosen from the colour of their hot letters, for a growing set of
// files. The model file alone gives E, U and Q; the load file adds L and the output file adds O.
TEST(TextReview, MenuOffersTheFilesThatExist) {
    struct Case {
        std::vector<const char*> files;
        const char* available;
    };
    const Case cases[] = {
        {{"CASE.Z3E"}, "EUQ"},
        {{"CASE.Z3E", "CASE.Z3L"}, "ELUQ"},
        {{"CASE.Z3E", "CASE.Z3L", "CASE.Z3O"}, "ELOUQ"},
    };
    for (const Case& c : cases) {
        TavroRun t;
        for (const char* f : c.files) t.Write(f, "x\r\n");
        // The three q leave the text review, the model menu and the file menu in turn.
        EXPECT_EQ(t.Run("a c case <Enter> t <snap menu> q q q"), 0);
        std::string available;
        // Items stand on every second row from row 10, so O, at index 2, is on row 14. Column 6
        // holds the letter, behind a blank at column 5.
        const char* order = "ELOUQ";
        for (int i = 0; i < 5; ++i)
            if (t.Attr("menu", 6, 10 + 2 * i) == 0x70) available += order[i];
        EXPECT_EQ(available, c.available) << c.files.size();
    }
    TavroRun t;
    t.Write("CASE.Z3E", "x\r\n");
    EXPECT_EQ(t.Run("a c case <Enter> t <snap menu> q q q"), 0);
    // The load and output items are drawn even though their files are missing here; what cannot be
    // chosen differs in attribute, not in text.
    EXPECT_EQ(t.Screen("menu"),
              ScreenOf({{1, At(18, "O S M A R  -  3D BEAM ELEMENT - Version 2.0")},
                        {7, At(5, " TEXT FILE REVIEW ")},
                        {8, At(5, "HOME/CASE")},
                        {10, At(5, " E lement File")},
                        {12, At(5, " L oad File")},
                        {14, At(5, " O utput File")},
                        {16, At(5, " U ser Title")},
                        {18, At(5, " Q uit")},
                        {20, At(5, "Please select a file >")}}));
    EXPECT_EQ(t.Attr("menu", 5, 7), 0x5F);  // white on magenta
    EXPECT_EQ(t.Attr("menu", 5, 20), 0x02);
}

TEST(TextReview, ViewerShowsTheFirstPage) {
    TavroRun t;
    t.Write("CASE.Z3E", NumberedLines(10));
    EXPECT_EQ(t.Run(OpenViewer + "<snap view> <Esc> <snap menu> q q q"), 0);
    std::vector<std::string> view = ScreenOf({{1, At(18, "O S M A R  -  3D BEAM ELEMENT - Version 2.0")},
                                              {2, At(23, "HOME/CASE.Z3E")},
                                              {25, StatusRow("10/10")}});
    // Line i stands on screen row i + 2, below the banner and the path. The vector counts from 0,
    // hence index i + 1.
    for (int i = 1; i <= 10; ++i) view[size_t(i + 1)] = "Line " + std::to_string(i);
    EXPECT_EQ(t.Screen("view"), view);
    EXPECT_EQ(t.Attr("view", 1, 3), 0x1F);   // white on blue
    // The blue page reaches down to row 24, although the ten lines end at row 12.
    EXPECT_EQ(t.Attr("view", 78, 24), 0x1F);
    EXPECT_EQ(t.Attr("view", 67, 25), 0x2F);  // white on green
    // Screen() removes trailing blanks, so the heading is compared without its last one.
    EXPECT_EQ(t.Screen("menu")[6], At(5, " TEXT FILE REVIEW"));
}

// A page is 22 lines. End puts the last line at the bottom, so 100 lines give 100 - 22 + 1 = 79 at
// the top, and PgUp from there 79 - 22 = 57. PgDn then Down gives 1 + 22 + 1 = 24. Moves past
// either end stop there, and a file shorter than a page does not scroll.
TEST(TextReview, PagingKeys) {
    struct Case {
        int lines;
        const char* keys;
        int first;
    };
    const Case cases[] = {
        {10, "<End> <PgDn> <Down>", 1},
        {100, "<End>", 79},
        {100, "<End> <PgUp>", 57},
        {100, "<PgDn> <Down>", 24},
        {100, "<Down> <Down> <Up>", 2},
        {100, "<PgDn> <Home> <Up> <PgUp>", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lines) + ": " + c.keys);
        TavroRun t;
        t.Write("CASE.Z3E", NumberedLines(c.lines));
        EXPECT_EQ(t.Run(OpenViewer + c.keys + " <snap view> <Esc> q q q"), 0);
        std::vector<std::string> view = t.Screen("view");
        // The last visible line is also the first number of the status: min(100, 79 + 21) = 100
        // after End, min(10, 22) = 10 in the short file.
        int last = std::min(c.lines, c.first + 21);
        EXPECT_EQ(view[2], "Line " + std::to_string(c.first));
        EXPECT_EQ(view[size_t(2 + last - c.first)], "Line " + std::to_string(last));
        EXPECT_EQ(view[24], StatusRow(std::to_string(last) + "/" + std::to_string(c.lines)));
    }
}

TEST(TextReview, LongLinesAreCutOnScreenAndInPrint) {
    TavroRun t;
    std::string line;
    for (int i = 0; i < 100; ++i) line += char('0' + i % 10);
    t.Write("CASE.Z3E", line + "\r\nshort\r\n");
    EXPECT_EQ(t.Run(OpenViewer + "<F1> <snap view> <Esc> q q q"), 0);
    EXPECT_EQ(t.Screen("view")[2], line.substr(0, 78));
    // Print keeps one character more than the screen, 79 against 78, and printing the whole file
    // ends with a form feed on a line of its own.
    EXPECT_EQ(t.Read("LPT1.txt"), line.substr(0, 79) + "\r\nshort\r\n\f\r\n");
}

TEST(TextReview, PrintingTheFileAndThePage) {
    TavroRun t;
    t.Write("CASE.Z3E", NumberedLines(30));
    // The page is printed from the line at the top: 22 lines, no form feed.
    EXPECT_EQ(t.Run(OpenViewer + "<Down> <F2> <snap page> <Esc> q q q"), 0);
    EXPECT_EQ(t.Read("LPT1.txt"), NumberedLines(23).substr(NumberedLines(1).size()));
    EXPECT_EQ(t.Screen("page")[2], "Line 2");
    // With the old printout gone, what is read next can only come from the F1 run.
    std::remove((t.home + "LPT1.txt").c_str());
    EXPECT_EQ(t.Run(OpenViewer + "<F1> <Esc> q q q"), 0);
    EXPECT_EQ(t.Read("LPT1.txt"), NumberedLines(30) + "\f\r\n");
}

TEST(TextReview, EscStopsPrintingBeforeTheNextLine) {
    TavroRun t;
    t.Write("CASE.Z3E", NumberedLines(30));
    // The Esc after each print key stops that print; the additional one after F2 leaves the
    // viewer.
    EXPECT_EQ(t.Run(OpenViewer + "<F1> !<Esc> <snap view> <F2> !<Esc> <Esc> q q q"), 0);
    // Read after both attempts, so it covers F1 and F2 together.
    EXPECT_EQ(t.Read("LPT1.txt"), "");  // nothing, and no form feed
    EXPECT_EQ(t.Screen("view")[2], "Line 1");  // the viewer stays
}

TEST(TextReview, PrinterFailureIsShownAndTheViewerStays) {
    // A missing device, and a spooler that dies without reading.
    for (const char* destination : {"/no/such/device", "|exit 1"}) {
        SCOPED_TRACE(destination);
        TavroRun t;
        // Replaces the default destination, the file LPT1.txt in the program directory.
        t.env = {{"TAVRO_LPT1", destination}};
        t.Write("CASE.Z3E", NumberedLines(30));
        EXPECT_EQ(t.Run(OpenViewer + "<F1> <snap error> <Enter> <snap view> <Esc> q q q"), 0);
        // Position 0 tests just the start of the row, so other text may follow the message.
        EXPECT_EQ(t.Screen("error")[24].find("Device write fault . . . press any key"), 0u);
        EXPECT_EQ(t.Screen("view")[2], "Line 1");
        EXPECT_EQ(t.Screen("view")[24], StatusRow("22/30"));
    }
}

TEST(TextReview, LongFilesAreTruncated) {
    TavroRun t;
    t.Write("CASE.Z3E", NumberedLines(10001));
    EXPECT_EQ(t.Run(OpenViewer + "<snap message> <Enter> <End> <snap view> <Esc> q q q"), 0);
    EXPECT_EQ(t.Screen("message")[24], "File too large, file truncated! . . . press any key");
    EXPECT_EQ(t.Screen("view")[23], "Line 9999");
    EXPECT_EQ(t.Screen("view")[24], StatusRow("9999/9999"));
    // A small memory budget cuts the file earlier.
    t.env = {{"TAVRO_MEMORY", "300000"}};
    // This run takes snapshots under the same names, so the checks of the first run have to come
    // before it.
    EXPECT_EQ(t.Run(OpenViewer + "<snap message> <Enter> <End> <snap view> <Esc> q q q"), 0);
    EXPECT_EQ(t.Screen("message")[24], "File too large, file truncated! . . . press any key");
    // The offset is 67 - 4 = 63 bytes, which is where "Page" starts in the key bar, seven bytes
    // before the status. The first slash from there is the one in the status, and the total
    // follows it.
    std::string status = t.Screen("view")[24].substr(ViewerKeys.size() - 4);
    EXPECT_LT(std::stoi(status.substr(status.find('/') + 1)), 9999) << status;
}

TEST(TextReview, UserTitleRewritesModelAndLoadFiles) {
    TavroRun t;
    t.Write("CANTI.Z3E", Fixture("CANTI.Z3E"));
    t.Write("CANTI.Z3L", Fixture("CANTI.Z3L"));
    EXPECT_EQ(t.Run("a c canti <Enter> t u <snap ask> <End> <Space> 2 <Enter> <snap menu> q q q"), 0);
    std::vector<std::string> ask = t.Screen("ask");
    EXPECT_EQ(ask[22], At(5, "Please input the title of the file CANTI"));
    EXPECT_EQ(ask[23], At(5, "> CANTILEVER"));
    EXPECT_EQ(t.Read("CANTI.Z3E").substr(0, 14), "CANTILEVER 2\r\n");
    EXPECT_EQ(t.Read("CANTI.Z3L").substr(0, 14), "CANTILEVER 2\r\n");
    // With its CR LF the title line has grown from 12 bytes to 14, so the untouched rest starts at
    // 14 in the new file and at 12 in the fixture.
    EXPECT_EQ(t.Read("CANTI.Z3E").substr(14), Fixture("CANTI.Z3E").substr(12));
    EXPECT_EQ(t.Screen("menu")[6], At(5, " TEXT FILE REVIEW"));
    // Esc leaves both files as they were; without a load file only the model is written.
    EXPECT_EQ(t.Run("a c canti <Enter> t u x <Esc> q q q"), 0);
    EXPECT_EQ(t.Read("CANTI.Z3E").substr(0, 14), "CANTILEVER 2\r\n");
    std::remove((t.home + "CANTI.Z3L").c_str());
    // The title must come out as exactly the typed word, with nothing left of the one offered.
    EXPECT_EQ(t.Run("a c canti <Enter> t u <Ctrl-PgDn> alone <Enter> q q q"), 0);
    EXPECT_EQ(t.Read("CANTI.Z3E").substr(0, 7), "alone\r\n");
    EXPECT_FALSE(t.Exists("CANTI.Z3L"));
}

}  // namespace
