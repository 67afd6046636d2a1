// The configuration screen on the script backend: the values shown, the edit
// sequence with its checks, and the save question.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/property_tables.h"
#include "shell/config.h"
#include "tests/apps/tavro/shell_support.h"

namespace {

// Pairs of a screen row and its text, both rows and At's columns counted from 1. Row 13 is
// therefore element 12 of a captured screen, and At(2, ...) stands for one leading blank.
std::vector<std::string> DefaultScreen() {
    return ScreenOf({{1, At(18, "O S M A R  -  3D BEAM ELEMENT - Version 2.0")},
                     {3, At(29, "SET DEFAULT PARAMETER")},
                     {5, At(2, "GRAPHIC CARD   = Auto Detect")},
                     {7, At(2, "PRINTER        = Epson 9 Pin")},
                     {8, At(2, "  MODE         = 60x72 dpi narrow")},
                     {9, At(2, "  PORT         = LPT1")},
                     {10, At(2, "  ORIENTATION  = Portrait")},
                     {12, At(2, "FILE DIRECTORY = HOME/")},
                     {13, At(2, "MATERIAL FILE  = MATERIAL")},
                     {14, At(2, "GEOMETRY FILE  = GEOMETRY")},
                     {16, At(2, "VIEW MINIMUM   = -25.000,-25.000,-25.000")},
                     {17, At(2, "VIEW MAXIMUM   = 25.000,25.000,25.000")},
                     {18, At(2, "VIEW ANGLES    = 0.000,0.000,0.000")},
                     {20, At(2, "AUTO FIT       = N")},
                     {21, At(2, "AUTO I.D.      = Y")},
                     {22, At(2, "AUTO INFO.     = N")},
                     {23, At(2, "LOAD I.D.      = Y")},
                     {25, At(5, "Edit TAVRO.CFG (Y/N) > Y")}});
}

// A row with the list of codes beside it at column 49.
std::string Beside(const std::string& left, const std::string& right) {
    // Padding to 48 puts the code at column 49: " GRAPHIC CARD   > 0" has 19 characters and gets
    // 29 blanks. The left part must not be longer than 48, or the unsigned subtraction wraps to a
    // huge count.
    std::string row = left + std::string(48 - left.size(), ' ') + right;
    return row.substr(0, row.find_last_not_of(' ') + 1);
}

// Keeps the card, the printer, its mode, the port and the orientation.
const std::string KeepCodes = "<Enter> <Enter> <Enter> <Enter> <Enter> ";

TEST(ConfigScreen, FirstStartShowsTheDefaults) {
    TavroRun t;
    EXPECT_EQ(t.Run("a p <snap cfg> n <snap menu> q"), 0);
    EXPECT_EQ(t.Screen("cfg"), DefaultScreen());
    // Attr takes the column before the row: (29, 3) is the first letter of the heading and (2, 5)
    // that of GRAPHIC CARD.
    EXPECT_EQ(t.Attr("cfg", 29, 3), 0x02);
    EXPECT_EQ(t.Attr("cfg", 2, 5), 0x0F);
    EXPECT_EQ(t.Screen("menu")[16], At(28, "Please select a command >"));
}

TEST(ConfigScreen, EditAndSaveAppliesTheRecord) {
    TavroRun t;
    // The answers follow the order of the rows. The unknown material file steel brings the
    // question about initializing it, answered y; steel again as the geometry file is refused
    // because the material file has that name, so the script then types geometry. The bare <Enter>
    // keys keep the view maximum and the angles.
    EXPECT_EQ(t.Run("a p y <snap card> 9 <Enter> 5 <Enter> <snap mode> 6 <Enter> 5 <Enter> 2 <Enter> "
                    "snaps <Enter> steel <Enter> <snap init> y steel <Enter> <snap same> geometry <Enter> "
                    "1,2,3 <Enter> <Enter> <Enter> y n y n <snap save> y <snap menu> q"),
              0);
    std::vector<std::string> card = t.Screen("card");
    // The value being edited is marked with > instead of =. Card codes start at 0 on row 5, so
    // code 9 stands on row 14 and code 10 on row 15, where the left side is empty.
    EXPECT_EQ(card[4], Beside(" GRAPHIC CARD   > 0", " 0. Auto Detect"));
    EXPECT_EQ(card[13], Beside(" GEOMETRY FILE  = GEOMETRY", " 9. VGA color"));
    EXPECT_EQ(card[14], At(49, "10. PC3270 mono"));
    std::vector<std::string> mode = t.Screen("mode");
    EXPECT_EQ(mode[4], Beside(" GRAPHIC CARD   > VGA color", " 1. Letter 75 dpi"));
    EXPECT_EQ(mode[6], Beside(" PRINTER        > HP LaserJet", " 3. Letter 150 dpi"));
    EXPECT_EQ(mode[7], Beside(" " + std::string("  MODE         > 1"), " 4. Letter 300 dpi"));
    // Mode codes start at 1 on row 5, which puts code 8 on row 12. That row also holds the file
    // directory, so just its last 14 characters are compared.
    EXPECT_EQ(mode[11].substr(mode[11].size() - 14), " 8. A4 300 dpi");
    EXPECT_EQ(mode[12], " MATERIAL FILE  = MATERIAL");
    EXPECT_EQ(t.Screen("init")[24], "Can not find material file, initialize it (Y/N) > Y");
    EXPECT_EQ(t.Screen("same")[13], " GEOMETRY FILE  > STEEL");  // the prompt stays open
    EXPECT_EQ(t.Screen("save")[24], At(5, "Save TAVRO.CFG (Y/N) > Y"));

    // Starts from the defaults for the new directory and changes what the script changed; the byte
    // comparison then also proves that the view maximum, the angles and the geometry name kept
    // their defaults. The four Y/N answers are each the reverse of the default, so an ignored one
    // would show.
    ConfigRecord expected = DefaultConfig(t.home + "snaps/");
    expected.card = 9;
    expected.printer = 5;
    expected.printerMode = 6;
    expected.port = 5;
    expected.orientation = 2;
    expected.materialName = "STEEL";
    expected.viewMin[0] = 1, expected.viewMin[1] = 2, expected.viewMin[2] = 3;
    expected.autoFit = true, expected.autoId = false, expected.autoInfo = true, expected.loadId = false;
    EXPECT_EQ(t.Read("TAVRO.CFG"), EncodeConfig(expected));
    EXPECT_EQ(t.Read("STEEL.PRO"), DefaultMaterialFileText());  // initialized when applied
    EXPECT_EQ(t.Screen("menu")[2], At(24, "HOME/snaps/"));      // the new file directory
}

TEST(ConfigScreen, ModeDefaultFollowsThePrinter) {
    struct Case {
        const char* printer;
        const char* offered;
    };
    // The stored mode 3 belongs to printer 1. Keeping that printer or typing its code again still
    // offers 3, while changing to printer 2 goes back to mode 1.
    const Case cases[] = {{"<Enter>", "3"}, {"1 <Enter>", "3"}, {"2 <Enter>", "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printer);
        TavroRun t;
        ConfigRecord r = DefaultConfig(t.home);
        r.printerMode = 3;
        t.Write("TAVRO.CFG", EncodeConfig(r));
        EXPECT_EQ(t.Run(std::string("a p y <Enter> ") + c.printer + " <snap mode> <Esc> q"), 0);
        // The label takes 18 characters and the offered digit is the 19th; cutting there drops the
        // list of modes beside it.
        EXPECT_EQ(t.Screen("mode")[7].substr(0, 19), std::string("   MODE         > ") + c.offered);
    }
}

TEST(ConfigScreen, NothingChangesWithoutASavedEdit) {
    const char* scripts[] = {
        "a p n",  // no edit
        "a p <Esc>",
        "a p y 9 <Enter> <Esc>",  // Esc at a value
        "a p y 9 <Enter> 2 <Enter> <Enter> <Enter> <Enter> snaps <Enter> <Esc>",
        "a p y 9 <Enter> 2 <Enter> <Enter> <Enter> <Enter> <Enter> <Enter> <Enter> <Enter> <Enter> "
        "<Enter> y y y y n",  // N at the save question
    };
    for (const char* script : scripts) {
        // The fourth script leaves after a new directory was accepted, and the last one answers
        // every value before refusing to save. Both must leave the file and the running directory
        // alone.
        SCOPED_TRACE(script);
        TavroRun t;
        ConfigRecord r = DefaultConfig(t.home);
        std::string bytes = EncodeConfig(r);
        // The x marks the file: a record encoded afresh from the same settings would not carry it,
        // so equal bytes show that nothing was written back.
        bytes[150] = 'x';  // a byte after a text's length: not significant, but kept
        t.Write("TAVRO.CFG", bytes);
        EXPECT_EQ(t.Run(std::string(script) + " <snap menu> q"), 0);
        EXPECT_EQ(t.Read("TAVRO.CFG"), bytes);
        // The running settings stay: the file menu still shows the old directory.
        EXPECT_EQ(t.Screen("menu")[2], At(27, "HOME/"));
    }
}

TEST(ConfigScreen, APropertyNameWithoutANameIsAskedAgain) {
    // A directory alone would leave both tables one file ".PRO".
    struct Case {
        const char* keys;  // after the file directory
        int row;
        const char* shown;
    };
    const Case cases[] = {
        {"sub/ <Enter>", 13, " MATERIAL FILE  > MATERIAL"},
        {"<Enter> sub/ <Enter>", 14, " GEOMETRY FILE  > GEOMETRY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        TavroRun t;
        // KeepCodes passes the five code prompts and the next <Enter> keeps the directory, so the
        // keys of the case begin at the material file.
        EXPECT_EQ(t.Run("a p y " + KeepCodes + "<Enter> " + c.keys + " <snap again> <Esc> q"), 0);
        std::vector<std::string> again = t.Screen("again");
        EXPECT_EQ(again[size_t(c.row - 1)], c.shown);
        EXPECT_EQ(again[24], "");  // no question about initializing a file
    }
}

TEST(ConfigScreen, DirectoryThatCannotBeEnteredAsksAgain) {
    TavroRun t;
    EXPECT_EQ(t.Run("a p y " + KeepCodes +
                    "missing <Enter> <snap error> <Enter> <snap again> snaps <Enter> <snap next> <Esc> q"),
              0);
    EXPECT_EQ(t.Screen("error")[24], "Directory not found . . . press any key");
    std::vector<std::string> again = t.Screen("again");
    // The refused text stays in the prompt as typed, in capitals. Typing snaps must replace it,
    // not extend it, for the script to reach the material prompt.
    EXPECT_EQ(again[11], " FILE DIRECTORY > MISSING");
    EXPECT_EQ(again[24], "");
    EXPECT_EQ(t.Screen("next")[12], " MATERIAL FILE  > MATERIAL");
}

}  // namespace
