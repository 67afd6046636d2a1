// File management on the script backend: the list, its scrolling, and copying,
// renaming and deleting a model with its family.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "tests/apps/tavro/shell_support.h"

namespace {

const std::string Header =
    "Filename     Model.Z3E    Load.Z3L     Output.Z3O   Plot.Z3P     Size (bytes)";
const std::string KeyBar =
    " Esc-Quit  \u2191 \u2193 PgUp PgDn Home End  F3-Retrieve  F4-Copy  F5-Rename  F6-Delete";
// Text attributes with the background in the high digit and the letter colour in the low one: 0x2F
// is white on green, 0x70 black on grey.
constexpr int Available = 0x2F, Unavailable = 0x72, Selected = 0x70, Plain = 0x0F;

// The files of a family beside its model file, as the list marks them.
struct Present {
    bool load = false, output = false, plot = false;
};
constexpr Present AllFiles{.load = true, .output = true, .plot = true};

// A list line as the screen shows it.
std::string Line(const std::string& name, Present files, long size) {
    auto mark = [](bool b) { return std::string(b ? "*" : " ") + std::string(12, ' '); };
    std::string n = name + std::string(name.size() < 13 ? 13 - name.size() : 0, ' ');
    return n + mark(true) + mark(files.load) + mark(files.output) + mark(files.plot) +
           std::to_string(size);
}

// Rows 5 to 22 and the key bar of a screen (rows 1 to 3 carry the banner, the
// directory and the disk figures, which depend on the machine).
std::vector<std::string> ListRows(const std::vector<std::string>& screen) {
    // Dropping four rows leaves 21 of the 25, with the column header first. ExpectedRows builds
    // the same 21, so the two can be compared whole.
    return std::vector<std::string>(screen.begin() + 4, screen.end());
}

// Gives the header (row 5), 17 list lines (rows 6 to 22), a blank row 23, then rows 24 and 25.
// Missing lines become empty strings, which makes the comparison also check that nothing is left
// over below the last model.
std::vector<std::string> ExpectedRows(const std::vector<std::string>& lines,
                                      const std::string& row24 = "",
                                      const std::string& row25 = KeyBar) {
    std::vector<std::string> rows = {Header};
    for (int i = 0; i < 17; ++i) rows.push_back(i < int(lines.size()) ? lines[size_t(i)] : "");
    rows.push_back("");
    rows.push_back(row24);
    rows.push_back(row25);
    return rows;
}

// Zeros up to three digits make the order by name equal the order by number: 7 gives M007 and 40
// gives M040. The min keeps the unsigned subtraction from wrapping for longer numbers, so 1234
// gives M1234.
std::string Name(int i) {
    std::string digits = std::to_string(i);
    return "M" + std::string(3 - std::min<size_t>(3, digits.size()), '0') + digits;
}

// Each file with its content, or absent where the content is null.
void ExpectFiles(const TavroRun& t, std::initializer_list<std::pair<const char*, const char*>> files) {
    for (const auto& [name, content] : files) {
        if (content)
            EXPECT_EQ(t.Read(name), content) << name;
        else
            EXPECT_FALSE(t.Exists(name)) << name;
    }
}

// One byte per model, so the size column of these lines shows 1.
void WriteModels(const TavroRun& t, int count) {
    for (int i = 1; i <= count; ++i) t.Write(Name(i) + ".Z3E", "x");
}

TEST(FileManagement, EmptyDirectoryOffersOnlyEscAndTheNavigationKeys) {
    TavroRun t;
    // With nothing to act on, the four function keys must open no prompt; a prompt would take the
    // following keys and change the second snapshot.
    EXPECT_EQ(t.Run("a f <snap empty> <F3> <F4> <F5> <F6> <Down> <End> <snap still> <Esc> "
                    "<snap menu> q"),
              0);
    std::vector<std::string> s = t.Screen("empty");
    EXPECT_EQ(s[0], At(8, "O S M A R  -  3D BEAM ELEMENT - Version 2.0  -  FILE MANAGEMENT"));
    EXPECT_EQ(s[1], At(27, "HOME/"));
    // The version and the disk figures depend on the machine, so just the fixed wording around
    // them is checked. The position 2 counts from 0 and means column 3.
    EXPECT_EQ(s[2].find("DOS version "), size_t(2));
    EXPECT_NE(s[2].find(" bytes capacity    "), std::string::npos);
    EXPECT_EQ(ListRows(s), ExpectedRows({}));
    EXPECT_EQ(ListRows(t.Screen("still")), ExpectedRows({}));
    EXPECT_EQ(t.Attr("empty", 1, 5), 0x02);  // header in green
    // The selection stays on the first line, shown as a bar even without an entry.
    EXPECT_EQ(t.Attr("empty", 1, 6), Selected);
    // Columns 1 and 78 together show that the bar runs across the line and does not merely cover a
    // name.
    EXPECT_EQ(t.Attr("empty", 78, 6), Selected);
    EXPECT_EQ(t.Attr("empty", 1, 7), Plain);
    // Each column is the first character of a key bar entry: 2 Esc-Quit, 12 the up arrow, 31 End,
    // then 36, 49, 58 and 69 for F3 to F6.
    const int availability[][2] = {{2, Available}, {12, Available}, {31, Available},
                                   {36, Unavailable}, {49, Unavailable}, {58, Unavailable},
                                   {69, Unavailable}};
    for (const auto& [column, attr] : availability) EXPECT_EQ(t.Attr("empty", column, 25), attr) << column;
    // Esc goes back to the file menu, not on to the model menu.
    EXPECT_EQ(t.Screen("menu")[16], At(28, "Please select a command >"));
}

TEST(FileManagement, ScrollingKeysMoveTheSelection) {
    struct Case {
        int count;
        const char* keys;
        int firstShown;   // entry on row 6
        int selectedRow;  // 6 to 22
    };
    const Case cases[] = {
        {5, "<End>", 1, 10},
        {5, "<End> <Down> <Down>", 1, 10},
        {5, "<Down> <Down> <Up>", 1, 7},
        {5, "<Up> <PgUp>", 1, 6},
        {40, "<PgDn> <PgDn>", 24, 6},
        {40, "<End>", 24, 22},
        {40, "<End> <PgUp> <Home>", 1, 6},
        {40, "<End> <PgUp>", 7, 22},
        {40, "<Down> <Down> <Down> <Down> <Down> <Down> <Down> <Down> <Down> <Down> <Down> "
             "<Down> <Down> <Down> <Down> <Down> <Down>",
         2, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + ": " + c.keys);
        TavroRun t;
        WriteModels(t, c.count);
        EXPECT_EQ(t.Run(std::string("a f ") + c.keys + " <snap list> <Esc> q"), 0);
        std::vector<std::string> s = t.Screen("list");
        int last = std::min(c.count, c.firstShown + 16);
        EXPECT_EQ(s[5], Line(Name(c.firstShown), {}, 1));
        EXPECT_EQ(s[5 + last - c.firstShown], Line(Name(last), {}, 1));
        for (int row = 6; row <= 22; ++row)
            EXPECT_EQ(t.Attr("list", 1, row), row == c.selectedRow ? Selected : Plain) << row;
    }
}

TEST(FileManagement, ColumnsShowTheFamilyAndItsSize) {
    TavroRun t;
    t.Write("FULL.Z3E", std::string(100, 'e'));
    t.Write("FULL.Z3L", std::string(20, 'l'));
    t.Write("FULL.Z3O", std::string(3, 'o'));
    t.Write("FULL.Z3P", std::string(4, 'p'));
    t.Write("NOLOAD.Z3E", std::string(7, 'e'));
    t.Write("NOLOAD.Z3O", std::string(5, 'o'));
    t.Write("ORPHAN.Z3L", "load without a model");
    // Names follow the platform's case rules: one model, whatever the letter case.
    t.Write("case1.z3e", "12");
    t.Write("CASE1.Z3L", "123");
    EXPECT_EQ(t.Run("a f <snap list> <End> <F6> y <snap deleted> <Esc> q"), 0);
    EXPECT_EQ(ListRows(t.Screen("list")),
              ExpectedRows({Line("FULL", AllFiles, 127), Line("NOLOAD", {.output = true}, 12),
                            Line("case1", {.load = true}, 5)}));
    // Deleting the model takes its load file of the other letter case with it.
    EXPECT_EQ(ListRows(t.Screen("deleted")),
              ExpectedRows({Line("FULL", AllFiles, 127), Line("NOLOAD", {.output = true}, 12)}));
    ExpectFiles(t, {{"case1.z3e", nullptr}, {"CASE1.Z3L", nullptr}, {"ORPHAN.Z3L", "load without a model"}});
}

TEST(FileManagement, MoreThan333ModelsAreTruncated) {
    TavroRun t;
    WriteModels(t, 335);
    EXPECT_EQ(t.Run("a f <snap message> <Enter> <End> <snap end> <Esc> q"), 0);
    EXPECT_EQ(t.Screen("message")[24], "Too many file, list truncated! . . . press any key");
    std::vector<std::string> end = t.Screen("end");
    EXPECT_EQ(end[5], Line(Name(317), {}, 1));
    EXPECT_EQ(end[21], Line(Name(333), {}, 1));
    EXPECT_EQ(end[24], KeyBar);
    // A small memory budget ends the list earlier.
    TavroRun small;
    small.env = {{"TAVRO_MEMORY", "4000"}};
    WriteModels(small, 50);
    EXPECT_EQ(small.Run("a f <snap message> <Enter> <End> <snap end> <Esc> q"), 0);
    EXPECT_EQ(small.Screen("message")[24], "Too many file, list truncated! . . . press any key");
    int last = std::stoi(small.Screen("end")[21].substr(1, 3));
    EXPECT_GT(last, 17);
    EXPECT_LT(last, 50);
}

TEST(FileManagement, RetrieveContinuesWithTheModelMenu) {
    // F3, a click on the selected line, or a click to select and a second to retrieve.
    const char* scripts[] = {"<Down> <F3>", "<click 3 7> <click 3 7>", "<Down> <click 5 7>"};
    // Row 7 holds the second model in all three scripts, hence M002. The first q leaves the model
    // menu and the second the program.
    for (const char* keys : scripts) {
        SCOPED_TRACE(keys);
        TavroRun t;
        WriteModels(t, 3);
        EXPECT_EQ(t.Run(std::string("a f ") + keys + " <snap menu> q q"), 0);
        std::vector<std::string> menu = t.Screen("menu");
        EXPECT_EQ(menu[2], At(25, "HOME/M002"));
        EXPECT_EQ(menu[15], At(30, " T ext Review"));
    }
    // A click below the lines in use changes nothing.
    TavroRun t;
    WriteModels(t, 3);
    // Three models fill rows 6 to 8, so a click on row 12 meets an empty line and the bar stays on
    // the first.
    EXPECT_EQ(t.Run("a f <click 3 12> <snap list> <Esc> q"), 0);
    EXPECT_EQ(t.Attr("list", 1, 6), Selected);
}

TEST(FileManagement, RenameMovesTheWholeFamily) {
    TavroRun t;
    t.Write("OLD.Z3E", "model");
    t.Write("OLD.Z3L", "load");
    t.Write("OLD.Z3P", "plot");
    EXPECT_EQ(t.Run("a f <F5> <snap ask> new <Enter> <snap list> <Esc> q"), 0);
    EXPECT_EQ(t.Screen("ask")[23], At(5, "Please input a new name for OLD >"));
    EXPECT_EQ(ListRows(t.Screen("list")), ExpectedRows({Line("NEW", {.load = true, .plot = true}, 13)}));
    ExpectFiles(t, {{"NEW.Z3E", "model"}, {"NEW.Z3L", "load"}, {"NEW.Z3P", "plot"},
                    {"OLD.Z3E", nullptr}, {"OLD.Z3L", nullptr}, {"OLD.Z3P", nullptr}});
}

TEST(FileManagement, CopyAndRenameNeverTouchAnExistingName) {
    struct Case {
        const char* command;
        const char* target;
        const char* message;
    };
    const Case cases[] = {
        {"<F5>", "b", "B already exists!"},
        {"<F4>", "b", "B already exists!"},
        {"<F5>", "c", "C.Z3L already exists!"},  // a load file without its model
        {"<F4>", "c", "C.Z3L already exists!"},
        {"<F5>", "d", "D already exists!"},  // whatever the letter case on disk
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + c.target);
        TavroRun t;
        t.Write("A.Z3E", "model a");
        t.Write("A.Z3L", "load a");
        t.Write("B.Z3E", "model b");
        t.Write("C.Z3L", "load c");
        t.Write("d.z3e", "model d");
        EXPECT_EQ(t.Run(std::string("a f ") + c.command + " " + c.target +
                        " <Enter> <snap error> <Enter> <snap list> <Esc> q"),
                  0);
        // The error line is written over the key bar.
        EXPECT_EQ(t.Screen("error")[24].find(std::string(c.message) + " . . . press any key"), 0u);
        EXPECT_EQ(ListRows(t.Screen("list")),
                  ExpectedRows({Line("A", {.load = true}, 13), Line("B", {}, 7),
                                Line("d", {}, 7)}));
        ExpectFiles(t, {{"A.Z3E", "model a"}, {"B.Z3E", "model b"}, {"C.Z3L", "load c"},
                        {"B.Z3L", nullptr}, {"C.Z3E", nullptr}});
    }
}

TEST(FileManagement, ANameWithoutItsNamePartIsAskedAgain) {
    // A directory alone would make the family nameless hidden files there.
    for (const char* command : {"<F5>", "<F4>"}) {
        for (const char* typed : {"sub/", "."}) {
            SCOPED_TRACE(std::string(command) + typed);
            TavroRun t;
            t.Write("OLD.Z3E", "model");
            t.Write("OLD.Z3L", "load");
            std::filesystem::create_directories(t.home + "sub");
            EXPECT_EQ(t.Run(std::string("a f ") + command + " " + typed +
                            " <Enter> <snap again> <Esc> <snap list> <Esc> q"),
                      0);
            EXPECT_EQ(t.Screen("again")[23], At(5, "Please input a new name for OLD >"));
            EXPECT_EQ(ListRows(t.Screen("list")), ExpectedRows({Line("OLD", {.load = true}, 9)}));
            ExpectFiles(t, {{"OLD.Z3E", "model"}, {"OLD.Z3L", "load"}, {"sub/.Z3E", nullptr},
                            {"sub/.Z3L", nullptr}, {".Z3E", nullptr}});
        }
    }
}

TEST(FileManagement, CopyTakesOnlyTheModelAndLoadFiles) {
    TavroRun t;
    t.Write("SRC.Z3E", "model\r\n");
    t.Write("SRC.Z3L", "load\r\n");
    t.Write("SRC.Z3O", "report");
    t.Write("SRC.Z3P", "results");
    EXPECT_EQ(t.Run("a f <F4> dst <Enter> <snap list> <Esc> q"), 0);
    EXPECT_EQ(ListRows(t.Screen("list")),
              ExpectedRows({Line("DST", {.load = true}, 13), Line("SRC", AllFiles, 26)}));
    ExpectFiles(t, {{"DST.Z3E", "model\r\n"}, {"DST.Z3L", "load\r\n"}, {"DST.Z3O", nullptr},
                    {"DST.Z3P", nullptr}});
}

TEST(FileManagement, DeleteAsksAndRemovesTheFamily) {
    TavroRun t;
    for (const char* f : {"GO.Z3E", "GO.Z3L", "GO.Z3O", "GO.Z3P", "STAY.Z3E"}) t.Write(f, "x");
    EXPECT_EQ(t.Run("a f <F6> <snap ask> <Enter> <F6> n <F6> y <snap list> <Esc> q"), 0);
    EXPECT_EQ(t.Screen("ask")[23], At(5, "Delete GO (Y/N) > N"));
    EXPECT_EQ(ListRows(t.Screen("list")), ExpectedRows({Line("STAY", {}, 1)}));
    ExpectFiles(t, {{"GO.Z3E", nullptr}, {"GO.Z3L", nullptr}, {"GO.Z3O", nullptr},
                    {"GO.Z3P", nullptr}, {"STAY.Z3E", "x"}});
}

// A hang-up that arrives between two renames of a family (the test has it sent
// exactly there) waits until the whole family is renamed or copied; then it ends
// the program. The family is never split between the two names.
TEST(FileManagement, AHangUpHalfWayWaitsUntilTheFamilyIsWhole) {
    const struct {
        const char* command;
        bool oldStays;
    } cases[] = {{"<F5>", false}, {"<F4>", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        TavroRun t;
        t.env = {{"TAVRO_TEST_COMMIT_SIGNAL", std::to_string(SIGHUP)}};
        t.Write("OLD.Z3E", "model");
        t.Write("OLD.Z3L", "load");
        t.Write("OLD.Z3P", "plot");
        EXPECT_EQ(t.Run(std::string("a f ") + c.command + " new <Enter> <Esc> q"), -1);  // ended by the signal
        ExpectFiles(t, {{"NEW.Z3E", "model"}, {"NEW.Z3L", "load"}});
        ExpectFiles(t, {{"OLD.Z3E", c.oldStays ? "model" : nullptr}, {"OLD.Z3L", c.oldStays ? "load" : nullptr}});
        for (const auto& e : std::filesystem::directory_iterator(t.home))
            EXPECT_EQ(e.path().filename().string().find(".~"), std::string::npos) << e.path();
    }
}

// Files stop growing at 1000 bytes: the model fits, its load file does not. The
// copy is whole or not there, whether the limit's signal ends the program or not.
TEST(FileManagement, ACopyCutShortLeavesNoHalfFamily) {
    for (bool writeFails : {false, true}) {
        SCOPED_TRACE(writeFails ? "a failed write" : "the limit's signal");
        TavroRun t;
        t.fileSize = {1000, writeFails};
        t.Write("OLD.Z3E", std::string(600, 'm'));
        t.Write("OLD.Z3L", std::string(1200, 'l'));
        t.Run("a f <F4> new <Enter> <Enter> <Esc> q");
        ExpectFiles(t, {{"NEW.Z3E", nullptr}, {"NEW.Z3L", nullptr}});
        EXPECT_EQ(t.Read("OLD.Z3L"), std::string(1200, 'l'));
        for (const auto& e : std::filesystem::directory_iterator(t.home))
            EXPECT_EQ(e.path().filename().string().find(".~"), std::string::npos) << e.path();
    }
}

TEST(FileManagement, AFailureHalfWayLeavesTheFamilyAsItWas) {
    // A directory in the way of the load file lets the model go through and stops
    // the load file: the model comes back (rename) or its copy goes (copy).
    for (const char* command : {"<F5>", "<F4>"}) {
        SCOPED_TRACE(command);
        TavroRun t;
        t.Write("OLD.Z3E", "model");
        t.Write("OLD.Z3L", "load");
        // The target name itself looks free for the model file, so the command gets past its first
        // step before NEW.Z3L stops it.
        std::filesystem::create_directories(t.home + "sub/NEW.Z3L");
        EXPECT_EQ(t.Run(std::string("a f ") + command + " sub/new <Enter> <snap error> <Enter> <Esc> q"), 0);
        EXPECT_EQ(t.Screen("error")[24].find("File access denied . . . press any key"), 0u)
            << t.Screen("error")[24];
        // Both old files must be there with their content, and the model file already placed in
        // sub must be gone again. Without the undo, a rename would split the family over two
        // directories and a copy would leave a model without its load.
        ExpectFiles(t, {{"OLD.Z3E", "model"}, {"OLD.Z3L", "load"}, {"sub/NEW.Z3E", nullptr}});
    }
}

// Model A has a 79-character name and a load file; B is A with one more letter and
// has none. Every command on B must touch B's files only: a name cut to 79
// characters would be A's.
TEST(FileManagement, CommandsOnALongNameTouchOnlyItsOwnFamily) {
    const std::string a(79, 'A'), b = a + "X";
    struct Case {
        const char* keys;
        std::vector<std::pair<std::string, const char*>> files;  // content, or absent when null
    } cases[] = {
        {"<F6> Y", {{b + ".Z3E", nullptr}}},
        {"<F5> new <Enter>", {{b + ".Z3E", nullptr}, {"NEW.Z3E", "model B"}, {"NEW.Z3L", nullptr}}},
        {"<F4> cpy <Enter>", {{b + ".Z3E", "model B"}, {"CPY.Z3E", "model B"}, {"CPY.Z3L", nullptr}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        TavroRun t;
        t.Write(a + ".Z3E", "model A");
        t.Write(a + ".Z3L", "load A");
        t.Write(b + ".Z3E", "model B");
        EXPECT_EQ(t.Run(std::string("a f <Down> ") + c.keys + " <Esc> q"), 0);
        EXPECT_EQ(t.Read(a + ".Z3E"), "model A");
        EXPECT_EQ(t.Read(a + ".Z3L"), "load A");
        for (const auto& [name, content] : c.files) {
            if (content)
                EXPECT_EQ(t.Read(name), content) << name;
            else
                EXPECT_FALSE(t.Exists(name)) << name;
        }
    }
    // Retrieve opens B, which has no load case: Run Analysis is not offered.
    TavroRun t;
    t.Write(a + ".Z3E", "model A");
    t.Write(a + ".Z3L", "load A");
    t.Write(b + ".Z3E", "model B");
    EXPECT_EQ(t.Run("a f <snap list> <Down> <snap ask> <F6> <snap delete> <Enter> <F3> <snap menu> q q"), 0);
    const std::string menuRow = t.Screen("menu")[2];
    EXPECT_EQ(menuRow.substr(menuRow.size() - 6), "AAAAAX") << menuRow;
    EXPECT_EQ(t.Attr("menu", 31, 12), 0x0F) << "R is unavailable without a load file";
    EXPECT_EQ(t.Attr("menu", 31, 10), 0x70) << "L is available";
    // The list and the prompt show the names apart, by their ends.
    const std::vector<std::string> list = t.Screen("list");
    EXPECT_EQ(list[5].substr(0, 40), "..." + std::string(37, 'A'));
    EXPECT_EQ(list[6].substr(0, 40), "..." + std::string(36, 'A') + "X");
    EXPECT_EQ(t.Screen("delete")[23], At(5, "Delete ..." + std::string(53, 'A') + "X (Y/N) > N"));
}

}  // namespace
