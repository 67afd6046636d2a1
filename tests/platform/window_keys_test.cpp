// Key presses of the window translated to the program's key codes, and the
// text cursor's rows in the window's 16-row cell.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/backend_window.h"
#include "platform/keys.h"

namespace {

TEST(WindowKeys, PressesGiveTheirKeyCodes) {
    struct Case { const char* name; SDL_Keycode sym; int mod; int code; };
    const int num = KMOD_NUM;
    // A code of -1 means the press is not a command and is left to text input. Function keys come
    // in banks of ten: Shift starts at 84, Ctrl at 94 and Alt at 104, so Ctrl-F10 is 94 + 9 = 103
    // and Alt-F6 is 104 + 5 = 109. Alt-0 follows Alt-9 at 129 rather than preceding Alt-1. Ctrl
    // with a letter gives its place in the alphabet, so Ctrl-A is 1.
    const Case cases[] = {
        {"Up", SDLK_UP, 0, Key::Up},
        {"Shift-Up", SDLK_UP, KMOD_LSHIFT, Key::Up},
        {"PgUp", SDLK_PAGEUP, 0, Key::PgUp},
        {"Ctrl-PgUp", SDLK_PAGEUP, KMOD_LCTRL, Key::CtrlPgUp},
        {"Ctrl-PgDn", SDLK_PAGEDOWN, KMOD_RCTRL, Key::CtrlPgDn},
        {"Ctrl-Home", SDLK_HOME, KMOD_LCTRL, Key::CtrlHome},
        {"Ctrl-End", SDLK_END, KMOD_LCTRL, Key::CtrlEnd},
        {"Ctrl-Left", SDLK_LEFT, KMOD_LCTRL, Key::CtrlLeft},
        {"Ctrl-Right", SDLK_RIGHT, KMOD_LCTRL, Key::CtrlRight},
        {"Ctrl-Up", SDLK_UP, KMOD_LCTRL, Key::Extended + 141},
        {"Alt-Left", SDLK_LEFT, KMOD_LALT, Key::Extended + 155},
        {"Alt-Down", SDLK_DOWN, KMOD_LALT, Key::Extended + 160},
        {"Alt-Del", SDLK_DELETE, KMOD_LALT, Key::Extended + 163},
        {"F1", SDLK_F1, 0, Key::F1},
        {"Shift-F1", SDLK_F1, KMOD_LSHIFT, Key::Extended + 84},
        {"Ctrl-F10", SDLK_F10, KMOD_LCTRL, Key::Extended + 103},
        {"Alt-F6", SDLK_F6, KMOD_LALT, Key::Extended + 109},
        {"Alt-M", SDLK_m, KMOD_LALT, Key::AltM},
        {"Alt-V", SDLK_v, KMOD_RALT, Key::AltV},
        {"Alt-1", SDLK_1, KMOD_LALT, Key::Extended + 120},
        {"Alt-8", SDLK_8, KMOD_LALT, Key::Extended + 127},
        {"Alt-9", SDLK_9, KMOD_LALT, Key::Extended + 128},
        {"Alt-0", SDLK_0, KMOD_LALT, Key::Extended + 129},
        {"Ctrl-A", SDLK_a, KMOD_LCTRL, 1},
        {"Ctrl-Backspace", SDLK_BACKSPACE, KMOD_LCTRL, Key::CtrlBackspace},
        {"Backspace", SDLK_BACKSPACE, 0, Key::Backspace},
        {"Shift-Tab", SDLK_TAB, KMOD_LSHIFT, Key::ShiftTab},
        {"keypad Enter", SDLK_KP_ENTER, num, Key::Enter},
        {"Esc", SDLK_ESCAPE, 0, Key::Esc},
        {"keypad 8 without Num Lock", SDLK_KP_8, 0, Key::Up},
        {"keypad 3 without Num Lock", SDLK_KP_3, 0, Key::PgDn},
        {"keypad 8 with Num Lock is text", SDLK_KP_8, num, -1},
        {"a letter is text", SDLK_a, 0, -1},
        {"a digit is text", SDLK_5, KMOD_LSHIFT, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(WindowKeyCode(c.sym, c.mod), c.code) << c.name;
}

// With Alt or Ctrl held the text a press typed decides: AltGr characters of
// other layouts are characters, the key's own letter or digit keeps the command.
TEST(WindowKeys, AltGrTextIsACharacterTheKeysOwnIsTheCommand) {
    struct Case { const char* name; SDL_Keycode sym; const char* text; bool character; };
    // The comparison with the key ignores letter case, so "M" is still the key's own text. Empty
    // text and a lone UTF-8 lead byte such as 0xC3 are no character, so the command stands. Two
    // letters are more than the key's own one and count as typed text.
    const Case cases[] = {
        {"AltGr-Q on a German layout", SDLK_q, "@", true},
        {"AltGr-7", SDLK_7, "{", true},
        {"AltGr-sharp-s", SDLK_MINUS, "\\", true},
        {"AltGr-E euro", SDLK_e, "\xE2\x82\xAC", true},
        {"Alt-M sending its letter", SDLK_m, "m", false},
        {"Alt-Shift-M", SDLK_m, "M", false},
        {"Alt-1", SDLK_1, "1", false},
        {"no text", SDLK_m, "", false},
        {"broken text", SDLK_m, "\xC3", false},
        {"composed text", SDLK_m, "mm", true},
    };
    for (const Case& c : cases) EXPECT_EQ(TextIsItsOwn(c.sym, c.text), c.character) << c.name;
}

TEST(WindowKeys, CursorShapesCoverTheirRowsOfTheCell) {
    struct Case { const char* name; int start, end, first, last; };
    const Case cases[] = {
        {"block", 0, 13, 0, 13},
        {"underline", 6, 7, 12, 15},
        {"lines past the cell", 0, 31, 0, 15},
    };
    for (const Case& c : cases) {
        // Starting at -1, which no case expects, exposes a result that was never set.
        int first = -1, last = -1;
        CursorLines(c.start, c.end, first, last);
        EXPECT_EQ(first, c.first) << c.name;
        EXPECT_EQ(last, c.last) << c.name;
    }
}

}  // namespace
