#pragma once
// Menus: items with a hot letter and a screen rectangle, one driver per screen
// kind (text cells or graphics pixels), key bars, the utilities' command menus
// in the menu window, and the optional mouse.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/ui_session.h"

struct MenuItem {
    int32_t letter = 0;  // 0: shown but cannot be chosen; any key code otherwise
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // cells (1-based) in text mode, pixels in graphics
};
constexpr int MaxMenuItems = 20;
using MenuItems = std::array<MenuItem, MaxMenuItems>;

// Mouse() is part of the ui session (ui/ui_session.h).

// At start-up: present and active when enabled and a pointing device answers.
void UseMouse(bool enable);
void ShowMousePointer();
void HideMousePointer();
// Polls the pointing device into the last mouse state (cells while textCoords).
void PollMouse();
void SetMousePos(int x, int y);

// Item constructors; they draw the item and return its rectangle.
MenuItem AddTextItem(int x, int y, int colorA, int colorB, int hotLength,
                     const std::string& text, int letter);
MenuItem AddGraphicItem(int x, int y, int hotColor, int barColor, int hotLength,
                        const std::string& text, int letter);

// How a menu driver reads the choice: whether the letter typed is echoed after the
// prompt, Esc is taken, a click anywhere ends the menu (not only one on an item),
// and a button still held from before must be released before a click counts.
struct MenuOptions {
    bool echo = false;
    bool escAllowed = false;
    bool clickAnywhere = false;
    bool waitRelease = true;
};

// Menu drivers: return the chosen letter (Esc 27 sets EscPressed).
int RunTextMenu(MenuOptions options, int x, int y, const std::string& prompt, int defaultLetter,
                const MenuItems& items, int count);
int RunGraphicMenu(MenuOptions options, int x, int y, const std::string& prompt, int defaultLetter,
                   const MenuItems& items, int count);

// The utilities' command prompt in the message window ("Message/Prompt/Input").
int ShowCommandPrompt(const MenuItems& items, int count);

// A command of a utility menu: its label (first character is the hot letter),
// whether it can be chosen now, and its key (0: the label's first character).
struct CommandEntry {
    std::string label;
    bool enabled = true;
    int key = 0;
};
// Titles the menu window, lays the commands out in two columns (x = 10 and
// inner width / 2 + 10), rows 10 pixels apart from y = 10, left column first
// (entries 0..rows-1 left, the rest right), and reads the choice with
// ShowCommandPrompt. A label left empty gives a hidden hot key (placed off screen);
// the menu text colour is set for the labels, the device foreground afterwards.
int RunCommandMenu(const std::string& title, const std::vector<CommandEntry>& left,
                   const std::vector<CommandEntry>& right);
// The same with one column at the given x (the MAIN menus).
int RunCommandColumn(const std::string& title, int x, const std::vector<CommandEntry>& entries);

// A shell menu line: one item per row from `firstRow` every second row at column x,
// white on black, hot length 3 (0 when not available).
struct ShellEntry {
    std::string text;
    int letter;
    bool available = true;
};
int AddShellItems(MenuItems& items, int column, int firstRow, const std::vector<ShellEntry>& entries);

// Key bar items on row 25: green and white, an available key's whole label hot.
MenuItem AddKeyBarItem(int x, const std::string& label, int key, bool available);
