#include <gtest/gtest.h>

#include "platform/close_request.h"
#include "platform/keys.h"
#include "platform/text_screen.h"
#include "tests/ui/fake_display.h"
#include "ui/console.h"
#include "ui/flags.h"
#include "ui/menu.h"

namespace {

// Three items on rows 7, 9, 11 at column 30; the second cannot be chosen.
int DrawThree(MenuItems& items) {
    // The returned count travels on to RunTextMenu, as the item array itself does not tell how
    // much of it is filled.
    return AddShellItems(items, 30, 7,
                         {{" A lpha", 'A'}, {" B eta", 'B', false}, {" C harlie", 'C'}});
}

// Echoing the letter; the rest of the options as given.
int RunThree(MenuOptions options, int defaultLetter) {
    MenuItems items;
    int n = DrawThree(items);
    options.echo = true;
    return RunTextMenu(options, 28, 17, "Please select a command > ", defaultLetter, items, n);
}

TEST(TextMenu, KeysChooseOnlyAvailableLetters) {
    struct Case {
        const char* what;
        std::vector<FakeEvent> keys;
        bool escAllowed;
        int defaultLetter;
        int letter;
        bool esc;
    } cases[] = {
        {"lower case hot letter", Keys({'a'}), false, ' ', 'A', false},
        {"disabled item by key", Keys({'b', 'c'}), false, ' ', 'C', false},
        {"Enter with blank default", Keys({Key::Enter, 'c'}), false, ' ', 'C', false},
        {"Enter takes the default", Keys({Key::Enter}), false, 'C', 'C', false},
        {"Esc not allowed", Keys({Key::Esc, 'a'}), false, ' ', 'A', false},
        {"Esc allowed", Keys({Key::Esc}), true, ' ', Key::Esc, true},
        {"Alt-M without mouse", Keys({Key::AltM, 'a'}), false, ' ', 'A', false},
        // F9 is Extended + 'C': a hot letter matches only the character.
        {"extended key with a letter's low byte", Keys({Key::F9, 'a'}), false, ' ', 'A', false},
        {"CP437 character", Keys({0x84, 'c'}), false, ' ', 'C', false},
    };
    for (const Case& c : cases) {
        FakeDisplay& d = UseDisplay(c.keys);
        UseMouse(true);
        EXPECT_EQ(RunThree({.escAllowed = c.escAllowed}, c.defaultLetter), c.letter) << c.what;
        EXPECT_EQ(EscPressed, c.esc) << c.what;
        EXPECT_TRUE(d.events.empty()) << c.what;
    }
}

TEST(TextMenu, ItemsAndEchoAreDrawnAsOnScreen) {
    UseDisplay(Keys({'x', 'c'}));
    UseMouse(false);
    EXPECT_EQ(RunThree({}, ' '), 'C');
    EXPECT_EQ(Screen().RowText(7).substr(29, 7), " A lpha");
    // The hot part is black on white; a disabled item shows plain white on black.
    EXPECT_EQ(Screen().cells[6][29].attr, 0x70);
    EXPECT_EQ(Screen().cells[6][31].attr, 0x70);
    EXPECT_EQ(Screen().cells[6][32].attr, 0x0F);
    EXPECT_EQ(Screen().cells[8][29].attr, 0x0F);
    // The last key is echoed after the prompt; the invalid one was replaced.
    EXPECT_EQ(Screen().RowText(17).substr(27, 27), "Please select a command > C");
    EXPECT_EQ(Screen().cursorEnd, 7);  // underline again afterwards
}

TEST(TextMenu, MouseClicks) {
    // Item rectangles: "A" row 7, "B" (disabled) row 9, "C" row 11, columns 30..
    struct Case {
        const char* what;
        std::vector<FakeEvent> events;
        bool escAllowed;
        bool clickAnywhere;
        int letter;
    } cases[] = {
        {"click on an item", {Left(31, 11)}, false, false, 'C'},
        {"click on a disabled item", {Left(31, 9), Released(31, 9), Left(36, 7)}, false, false, 'A'},
        {"click beside the items", {Left(10, 7), Released(10, 7), Left(30, 7)}, false, false, 'A'},
        {"right button, Esc allowed", {Right(1, 1)}, true, false, Key::Esc},
        {"right button, Esc refused", {Right(1, 1), Released(1, 1), Left(30, 11)}, false, false, 'C'},
        {"a key while polling", {K('c')}, false, false, 'C'},
        {"click anywhere", {Left(10, 3)}, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseDisplay(c.events, true);
        UseMouse(true);
        const MenuOptions options{.escAllowed = c.escAllowed, .clickAnywhere = c.clickAnywhere};
        EXPECT_EQ(RunThree(options, ' '), c.letter);
    }
    EXPECT_EQ(Mouse().lastX, 10);
    EXPECT_EQ(Mouse().lastY, 3);
}

TEST(TextMenu, LaterItemWinsAnOverlap) {
    UseDisplay({Left(12, 5)}, true);
    UseMouse(true);
    MenuItems items;
    items[0] = AddTextItem(10, 5, 15, 0, 3, " X ray", 'X');
    items[1] = AddTextItem(12, 5, 15, 0, 3, " Y es", 'Y');
    EXPECT_EQ(RunTextMenu({}, 1, 20, "> ", ' ', items, 2), 'Y');
}

TEST(TextMenu, HeldButtonIsNotTakenAgainWhenWaitingForRelease) {
    for (bool waitRelease : {true, false}) {
        UseDisplay({Left(30, 7), Left(30, 7), Released(30, 7), Left(30, 11)}, true);
        UseMouse(true);
        EXPECT_EQ(RunThree({}, ' '), 'A');
        EXPECT_EQ(RunThree({.waitRelease = waitRelease}, ' '), waitRelease ? 'C' : 'A');
    }
}

TEST(TextMenu, AltMTogglesTheMouse) {
    UseDisplay({K(Key::AltM), Left(30, 11), K('a')}, true);
    UseMouse(true);
    EXPECT_EQ(RunThree({}, ' '), 'A');  // the click is no longer looked at
    EXPECT_FALSE(Mouse().active);
    UseDisplay({K(Key::AltM), Left(30, 11)}, true);
    UseMouse(false);  // "M=N": no mouse at all, Alt-M does nothing
    EXPECT_FALSE(Mouse().present);
    EXPECT_THROW(RunThree({}, ' '), std::runtime_error);
}

TEST(KeyBar, AvailableKeysAreWhiteOnGreen) {
    UseDisplay({K(Key::PgUp)});
    UseMouse(false);
    MenuItems items;
    items[0] = AddKeyBarItem(1, "Esc-Quit", Key::Esc, true);
    items[1] = AddKeyBarItem(10, "PgUp", Key::PgUp, false);
    items[2] = AddKeyBarItem(15, "PgDn", Key::PgDn, true);
    EXPECT_EQ(Screen().cells[24][0].attr, 0x2F);
    EXPECT_EQ(Screen().cells[24][9].attr, 0x72);
    EXPECT_EQ(items[1].letter, 0);
    UseDisplay({K(Key::PgUp), K(Key::PgDn)});
    EXPECT_EQ(RunTextMenu({.escAllowed = true}, 1, 24, "", ' ', items, 3), Key::PgDn);
    // PgDn is Extended + 'Q': the character does not choose the key.
    UseDisplay({K('Q'), K(Key::PgDn & 0xFF), K(Key::PgDn)});
    EXPECT_EQ(RunTextMenu({}, 1, 24, "", ' ', items, 3), Key::PgDn);
}

// A close request leaves a menu the way the user would: Esc where the menu
// takes it, else its Q, else Esc all the same; no key is read for it.
TEST(TextMenu, CloseRequestTakesTheMenusWayOut) {
    struct Case { const char* what; bool escAllowed; bool withQuit; int letter; };
    const Case cases[] = {
        {"Esc allowed", true, true, Key::Esc},
        {"Quit item", false, true, 'Q'},
        {"neither", false, false, Key::Esc},
    };
    for (const Case& c : cases) {
        FakeDisplay& d = UseDisplay(Keys({'a'}));
        UseMouse(false);
        MenuItems items;
        int n = AddShellItems(items, 30, 7, {{" A lpha", 'A'}, {" Q uit", c.withQuit ? 'Q' : 'Z'}});
        RequestClose();
        EXPECT_EQ(RunTextMenu({.echo = true, .escAllowed = c.escAllowed}, 28, 17, "> ", ' ', items, n),
                  c.letter)
            << c.what;
        ClearCloseRequest();
        EXPECT_FALSE(d.events.empty()) << c.what << ": the key stays for later";
    }
}

}  // namespace
