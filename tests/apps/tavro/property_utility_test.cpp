// The property file utility on the script backend: the entry screen, stepping,
// editing, copying, renumbering, deleting, printing and the save question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/property_tables.h"
#include "tests/apps/tavro/shell_support.h"

namespace {

// From the file menu into the material or geometry entry screen of a new model.
const std::string Materials = "a c test <Enter> y <Enter> g m ";
const std::string Geometries = "a c test <Enter> y <Enter> g g ";
// Leaves the entry screen (answering a save question first when there is one) and the program.
const std::string LeaveUnchanged = "<Esc> q q q";

// Read by column, this bar puts F1 at column 36 and F2 at column 51, the cells whose colours the
// tests look up for the two print commands. The arrows take several bytes each but one cell, so a
// byte offset into this string is not a column.
const std::string BottomKeys =
    " Esc-Quit  \u2191 \u2193 PgUp PgDn Home End  F1-Print File  F2-Print Page";
// The first letters of the four commands fall on columns 12, 21, 30 and 43. Rewording one command
// moves those after it, and the columns given to Attr must then move too.
const std::string TopKeys = At(12, "F3-Edit  F4-Copy  F5-Renumber  F6-Delete");
// Text attributes with the background in the high digit and the letter colour in the low one: 0x2F
// is white on green, 0x72 green on light grey. A command's state shows in its colour alone, since
// its text stays the same.
constexpr int Available = 0x2F, Unavailable = 0x72;

const std::string MaterialHead =
    "3D Beam Element Material Property Table\r\n"
    "Mat.No.: Young's Modulus  Poisson's Ratio  Thermal Coeff.   Density     Comment\r\n";

// Builds one row of the material file as the program writes it. The number is right-aligned in
// four places, so 6 becomes "   6" and 200 becomes " 200"; it must not have more than four digits,
// or the subtraction wraps. The values come already formatted and spaced, so a change in the
// program's number format shows up as a difference.
std::string MaterialLine(int n, const std::string& values, const std::string& comment) {
    std::string number = std::to_string(n);
    return std::string(4 - number.size(), ' ') + number + "    " + values + "  " + comment + "\r\n";
}
// The rows of the default table are separate constants so that a test can state its expected file
// by leaving one out, moving one or adding to them.
const std::string Steel = MaterialLine(1, " 2.9000E+07       2.9000E-01       6.5000E-06       2.8299E-01", "Steel");
const std::string Aluminum = MaterialLine(2, " 1.0000E+07       3.3000E-01       1.3000E-05       1.0000E-01", "Aluminum");
const std::string Brass = MaterialLine(3, " 1.4500E+07       3.5000E-01       1.0000E-05       3.1000E-01", "Brass");
const std::string Titanium = MaterialLine(4, " 1.6000E+07       3.4000E-01       5.0000E-06       1.6000E-01", "Titanium");
const std::string Concrete = MaterialLine(5, " 3.5000E+06       1.5000E-01       6.0000E-06       8.3000E-02", "Concrete");

// The number shown on the entry screen.
std::string NumberShown(const TavroRun& t, const std::string& snap) {
    // Index 9 is screen row 10, which holds "Material Number     = 21"; the text after "= " is
    // returned, here "21". The snapshot must exist and show the entry screen.
    std::string row = t.Screen(snap)[9];
    return row.substr(row.find("= ") + 2);
}

TEST(PropertyUtility, MenuAndTheFirstMaterial) {
    TavroRun t;
    EXPECT_EQ(t.Run("a c test <Enter> y <Enter> g <snap menu> m <snap entry> " + LeaveUnchanged), 0);
    // The whole screen is compared: a row not listed must be blank, so stray text left from an
    // earlier screen fails the test as well.
    EXPECT_EQ(t.Screen("menu"),
              ScreenOf({{1, At(18, "O S M A R  -  3D BEAM ELEMENT - Version 2.0")},
                        {7, At(5, " PROPERTY FILE UTILITY ")},
                        {8, At(5, "HOME/")},
                        {10, At(5, " M aterial")},
                        {12, At(5, " G eometry")},
                        {14, At(5, " Q uit")},
                        {16, At(5, "Please select a file >")}}));
    EXPECT_EQ(t.Screen("entry"),
              ScreenOf({{1, At(18, "O S M A R  -  3D BEAM ELEMENT - Version 2.0")},
                        {7, At(5, " MANAGE MATERIAL FILE ")},
                        {8, At(5, "HOME/MATERIAL.PRO")},
                        {10, At(20, "Material Number     = 1")},
                        {12, At(20, "Young's Modulus     = 2.9000E+07")},
                        {13, At(20, "Poisson's Ratio     = 2.9000E-01")},
                        {14, At(20, "Thermal Coeff.      = 6.5000E-06")},
                        {15, At(20, "Density             = 2.8299E-01")},
                        {16, At(20, "Comment             = Steel")},
                        {24, TopKeys},
                        {25, BottomKeys}}));
    // Entry 1 is defined, so F3, F4, F5 and F6 are all offered, as is F2 at column 51 of the row
    // below.
    for (int column : {12, 21, 30, 43}) EXPECT_EQ(t.Attr("entry", column, 24), Available) << column;
    EXPECT_EQ(t.Attr("entry", 51, 25), Available);
    EXPECT_EQ(t.Attr("entry", 79, 24), Available);  // the bar's blanks: white on green
}

TEST(PropertyUtility, GeometryScreenShowsSevenValues) {
    TavroRun t;
    // Four steps down from entry 1 lead to entry 5. The vector counts from 0, so s[11] to s[17]
    // are screen rows 12 to 18, the seven values; the first and last of them and the comment
    // beneath are checked.
    EXPECT_EQ(t.Run(Geometries + "<Down> <Down> <Down> <Down> <snap entry> " + LeaveUnchanged), 0);
    std::vector<std::string> s = t.Screen("entry");
    EXPECT_EQ(s[6], At(5, " MANAGE GEOMETRY FILE"));
    EXPECT_EQ(s[9], At(20, "Geometry Number     = 5"));
    EXPECT_EQ(s[11], At(20, "Cross Section Area  = 1.7320E+00"));
    EXPECT_EQ(s[17], At(20, "T - Recovery Dist.  = 8.6600E-01"));
    EXPECT_EQ(s[18], At(20, "Comment             = 2 in. tria."));
}

// Entry numbers run from 1 to 255 and wrap at both ends. Paging moves by 10 but does not carry the
// remainder over: 250 + 10 gives 1, not 5, and PgUp from 1 gives 255.
TEST(PropertyUtility, NumbersWrapAround) {
    struct Case {
        const char* keys;
        const char* shown;
    };
    const Case cases[] = {
        {"<Up>", "255"},
        {"<End>", "255"},
        {"<End> <Down>", "1"},
        {"<PgDn> <PgDn>", "21"},
        {"<PgUp>", "255"},
        {"<End> <Up> <Up> <Up> <Up> <Up> <PgDn>", "1"},  // 250 + 10 wraps to 1
        {"<PgDn> <Home>", "1"},
    };
    // A fresh program directory for each case makes the keys start from entry 1 of the default
    // table.
    for (const Case& c : cases) {
        TavroRun t;
        EXPECT_EQ(t.Run(Materials + c.keys + " <snap entry> " + LeaveUnchanged), 0) << c.keys;
        EXPECT_EQ(NumberShown(t, "entry"), c.shown) << c.keys;
    }
}

TEST(PropertyUtility, AnUndefinedEntryOffersOnlyEditAndPrintFile) {
    TavroRun t;
    // Up from entry 1 wraps to 255, which the default table leaves undefined. The four keys
    // pressed between the snapshots belong to commands that need a defined entry.
    EXPECT_EQ(t.Run(Materials + "<Up> <snap entry> <F2> <F4> <F5> <F6> <snap still> " + LeaveUnchanged), 0);
    std::vector<std::string> s = t.Screen("entry");
    EXPECT_EQ(s[11], At(20, "Young's Modulus     ="));
    EXPECT_EQ(s[15], At(20, "Comment             ="));
    EXPECT_EQ(t.Attr("entry", 12, 24), Available);
    EXPECT_EQ(t.Attr("entry", 36, 25), Available);
    for (int column : {21, 30, 43}) EXPECT_EQ(t.Attr("entry", column, 24), Unavailable) << column;
    EXPECT_EQ(t.Attr("entry", 51, 25), Unavailable);
    // Equal screens show that none of the keys opened a prompt or moved to another entry. This
    // compares text only; the colours were checked above on the first snapshot.
    EXPECT_EQ(t.Screen("still"), s);
    // Nothing was started that changes the table: no save question, the file as it was.
    EXPECT_EQ(t.Read("MATERIAL.PRO"), DefaultMaterialFileText());
}

TEST(PropertyUtility, EditRefusesValuesThatAreNotPositive) {
    TavroRun t;
    const std::string comment31 = "abcdefghijklmnopqrstuvwxyz01234";
    // Five steps down reach entry 6, the first undefined one. Empty input, 0 and -2 each leave the
    // same prompt open, so the next input is again for Young's Modulus. An expression is accepted:
    // 2*3 is stored as 6. The comment has 31 characters, one more than is kept.
    EXPECT_EQ(t.Run(Materials + "<Down> <Down> <Down> <Down> <Down> <F3> "
                                "<Enter> <snap empty> 0 <Enter> -2 <Enter> <snap refused> "
                                "2*3 <Enter> 0.5 <Enter> 1E-5 <Enter> 7.85E-3 <Enter> " +
                                comment31 + " <Enter> <snap stored> <Esc> <snap ask> y q q q"),
              0);
    // A field still waiting for input shows ">" where a stored one shows "=", so this row proves
    // that no refused value was taken.
    for (const char* snap : {"empty", "refused"})
        EXPECT_EQ(t.Screen(snap)[11], At(20, "Young's Modulus     >")) << snap;
    std::vector<std::string> stored = t.Screen("stored");
    EXPECT_EQ(stored[11], At(20, "Young's Modulus     = 6.0000E+00"));
    EXPECT_EQ(stored[15], At(20, "Comment             = " + comment31.substr(0, 30)));
    // Y is offered as the answer because the table was changed; the file is written only after
    // this question.
    EXPECT_EQ(t.Screen("ask")[24], At(5, "Save Material File (Y/N) > Y"));
    EXPECT_EQ(t.Read("MATERIAL.PRO"),
              MaterialHead + Steel + Aluminum + Brass + Titanium + Concrete +
                  MaterialLine(6, " 6.0000E+00       5.0000E-01       1.0000E-05       7.8500E-03",
                               comment31.substr(0, 30)));
}

TEST(PropertyUtility, CopyRenumberAndDelete) {
    struct Case {
        const char* keys;
        std::string file;
    };
    // All cases start on entry 1, and the expected rows stand in order of number, which is why
    // Steel moves to the end when it becomes 200. Where a number is refused, the second Enter
    // answers the error message. In the delete case the first F6 takes the offered N and removes
    // nothing; only the second, answered y, removes entry 2.
    const Case cases[] = {
        // Copy to the first free number, offered as the default.
        {"<F4> <Enter>", Steel + Aluminum + Brass + Titanium + Concrete +
                             MaterialLine(6, " 2.9000E+07       2.9000E-01       6.5000E-06       2.8299E-01", "Steel")},
        // Renumber to 200: the old number goes.
        {"<F5> 200 <Enter>", Aluminum + Brass + Titanium + Concrete +
                                 MaterialLine(200, " 2.9000E+07       2.9000E-01       6.5000E-06       2.8299E-01", "Steel")},
        // Delete asks with N offered.
        {"<Down> <F6> <Enter> <F6> y", Steel + Brass + Titanium + Concrete},
        // Onto a defined number: refused, nothing changes, but the question comes.
        {"<F4> 3 <Enter> <Enter> <F5> 4 <Enter> <Enter>", Steel + Aluminum + Brass + Titanium + Concrete},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        TavroRun t;
        EXPECT_EQ(t.Run(Materials + c.keys + " <snap after> <Esc> y q q q"), 0);
        EXPECT_EQ(t.Read("MATERIAL.PRO"), MaterialHead + c.file);
    }
    TavroRun t;
    // The screen follows the renumbered entry to 200, so the refused copy starts from there. Home
    // and Down then lead to entry 2, which is deleted. All these changes are dropped by the n at
    // the save question.
    EXPECT_EQ(t.Run(Materials + "<F5> 200 <Enter> <snap moved> <F4> 3 <Enter> <snap exists> <Enter> "
                                "<Home> <Down> <F6> y <snap deleted> <Esc> n q q q"),
              0);
    EXPECT_EQ(NumberShown(t, "moved"), "200");
    EXPECT_EQ(t.Screen("exists")[24].find("Material #3 exist! . . . press any key"), 0u);
    // Column 21 is F4-Copy: with its entry deleted, the screen stays on the number but no longer
    // offers to copy it.
    EXPECT_EQ(t.Attr("deleted", 21, 24), Unavailable);
    EXPECT_EQ(t.Read("MATERIAL.PRO"), DefaultMaterialFileText());  // N: nothing written
}

TEST(PropertyUtility, PrintingTheTableAndOneEntry) {
    TavroRun t;
    EXPECT_EQ(t.Run(Materials + "<F1> " + LeaveUnchanged), 0);
    const char* names[] = {"Steel", "Aluminum", "Brass", "Titanium", "Concrete"};
    const char* values[][4] = {{" 2.9000E+07", " 2.9000E-01", " 6.5000E-06", " 2.8299E-01"},
                               {" 1.0000E+07", " 3.3000E-01", " 1.3000E-05", " 1.0000E-01"},
                               {" 1.4500E+07", " 3.5000E-01", " 1.0000E-05", " 3.1000E-01"},
                               {" 1.6000E+07", " 3.4000E-01", " 5.0000E-06", " 1.6000E-01"},
                               {" 3.5000E+06", " 1.5000E-01", " 6.0000E-06", " 8.3000E-02"}};
    // Takes an index from 0 and prints the number from 1, so entry(2) is the block of material 3,
    // Brass. Each block ends with two blank lines.
    auto entry = [&](int i) {
        return "  MATERIAL  # " + std::to_string(i + 1) + "\r\n" +
               "      Young's Modulus  = " + values[i][0] + "\r\n" +
               "      Poisson's Ratio  = " + values[i][1] + "\r\n" +
               "      Thermal Coeff.   = " + values[i][2] + "\r\n" +
               "      Density          = " + values[i][3] + "\r\n" +
               "      Comment          = " + names[i] + "\r\n\r\n\r\n";
    };
    const std::string title = "3D Beam Element Material Property Table\r\n\r\n\r\n";
    std::string table = title;
    for (int i = 0; i < 5; ++i) table += entry(i);
    EXPECT_EQ(t.Read("LPT1.txt"), table + "\f\r\n");
    // Without the old output, what is read next can only come from the next run.
    std::remove((t.home + "LPT1.txt").c_str());
    // Printing one entry uses the same title and closing form feed as the whole table.
    EXPECT_EQ(t.Run(Materials + "<Down> <Down> <F2> " + LeaveUnchanged), 0);
    EXPECT_EQ(t.Read("LPT1.txt"), title + entry(2) + "\f\r\n");
    // Esc waiting stops the table before the next number, without a form feed.
    std::remove((t.home + "LPT1.txt").c_str());
    EXPECT_EQ(t.Run(Materials + "<F1> !<Esc> " + LeaveUnchanged), 0);
    EXPECT_EQ(t.Read("LPT1.txt"), title);
}

TEST(PropertyUtility, AnUnreadableFileShowsItsErrorAndTheMenuComesBack) {
    TavroRun t;
    // This run must come first: the defaults have to exist before the geometry file is replaced.
    // In the new text the word "three" stands where a number is expected, after two heading lines.
    EXPECT_EQ(t.Run("a q"), 0);  // creates the default files
    t.Write("GEOMETRY.PRO", "head\r\nhead\r\n 1 2 three\r\n");
    // The entry screen never opens, so the keys leave from the utility's menu with q alone and no
    // Esc.
    EXPECT_EQ(t.Run(Geometries + "<snap error> <Enter> <snap menu> q q q"), 0);
    EXPECT_EQ(t.Screen("error")[24], "Invalid numeric format . . . press any key");
    EXPECT_EQ(t.Screen("menu")[6], At(5, " PROPERTY FILE UTILITY"));
    EXPECT_EQ(t.Read("GEOMETRY.PRO"), "head\r\nhead\r\n 1 2 three\r\n");
}

TEST(PropertyUtility, PrinterFailureIsShownOnTheEntryScreen) {
    TavroRun t;
    // Run adds these settings after its own, so this path takes the place of the usual printer
    // file. It cannot be opened, which makes the print command fail.
    t.env = {{"TAVRO_LPT1", "/no/such/device"}};
    EXPECT_EQ(t.Run(Materials + "<F2> <snap error> <Enter> <snap entry> " + LeaveUnchanged), 0);
    EXPECT_EQ(t.Screen("error")[24].find("Device write fault . . . press any key"), 0u);
    EXPECT_EQ(NumberShown(t, "entry"), "1");
}

}  // namespace
