/*
 * Shows a menu prompt and waits until a key, a click or a close request settles the choice.
 * Callers first build a table of items, each drawn and given a letter and a rectangle as it is
 * added, then pass the table to a text or graphics driver. Both drivers share RunMenu, which
 * differs between them only in drawing and cursor handling. Mouse state lives in the session:
 * UseMouse sets it up, PollMouse refreshes it, and the menu loop reads it after each poll.
 */
#include "ui/menu.h"

#include <algorithm>

#include "platform/backend.h"
#include "platform/close_request.h"
#include "platform/dos_files.h"
#include "platform/keys.h"
#include "platform/text_screen.h"
#include "ui/console.h"
#include "ui/flags.h"
#include "ui/graphic_window.h"
#include "ui/graphic_window_device.h"

namespace {

// All four edges belong to the item. An empty label gives an x2 left of x1, so it can't be hit.
bool Hits(const MenuItem& item, int x, int y) {
    return x >= item.x1 && x <= item.x2 && y >= item.y1 && y <= item.y2;
}

// Whole key codes: a character never matches an extended key of the same low byte.
std::vector<int> ValidLetters(const MenuItems& items, int count, bool escAllowed) {
    std::vector<int> valid;
    for (int i = 0; i < count && i < MaxMenuItems; ++i)
        if (items[i].letter != 0) valid.push_back(items[i].letter);
    if (escAllowed) valid.push_back(Key::Esc);
    return valid;
}

bool IsValid(const std::vector<int>& valid, int letter) {
    return letter != 0 && std::find(valid.begin(), valid.end(), letter) != valid.end();
}

// A close request leaves a menu the way the user would: Esc where it is a
// choice, else its Q (Quit or GoUp), which every menu without Esc has.
int WayOut(const std::vector<int>& valid) {
    if (IsValid(valid, Key::Esc)) return Key::Esc;
    return IsValid(valid, 'Q') ? 'Q' : Key::Esc;
}

// The letter under a left click: the last matching item in table order wins.
int ClickedLetter(const MenuItems& items, int count) {
    int letter = 0;
    // A hit on an item with letter 0 also replaces an earlier match, and 0 is never a valid
    // choice.
    for (int i = 0; i < count && i < MaxMenuItems; ++i)
        if (Hits(items[i], Mouse().lastX, Mouse().lastY)) letter = items[i].letter;
    return letter;
}

// One mouse poll of the menu loop; letter 0 when nothing was hit.
int PollMenuMouse(bool waitRelease, const MenuItems& items, int count) {
    if (waitRelease) {
        // A key press ends the wait too, so a held button can't block the keyboard.
        while (Mouse().lastButtons != 0 && !CurrentBackend().KeyPressed()) {
            PollMouse();
            if (Mouse().lastButtons != 0) CurrentBackend().Delay(5);
        }
    }
    PollMouse();
    // Both buttons together give 3, which matches neither test and counts as nothing pressed.
    if (Mouse().lastButtons == 1) return ClickedLetter(items, count);
    if (Mouse().lastButtons == 2) return Key::Esc;
    CurrentBackend().Delay(5);  // nothing pressed: do not spin
    return 0;
}

void ToggleMouse() {
    if (!Mouse().present) return;
    Mouse().active = !Mouse().active;
    if (Mouse().active)
        ShowMousePointer();
    else
        HideMousePointer();
}

// The screen side of a menu: text cells or graphics pixels.
struct MenuScreen {
    bool graphics;
    int x, y;
    std::string prompt;
    int EchoX() const {
        return graphics ? x + GraphTextWidth(prompt) : x + int(prompt.size());
    }
    void ShowPrompt(bool echo, int defaultLetter) const {
        std::string text = prompt;
        // Without a default a blank is written, which clears the echo position.
        if (echo) text += defaultLetter ? char(defaultLetter) : ' ';
        if (graphics)
            DrawText(x, y, text);
        else
            WriteAt(x, y, text);
    }
    void Echo(int letter) const {
        std::string one(1, char(letter));
        if (graphics)
            DrawText(EchoX(), y, one);
        else
            WriteAt(EchoX(), y, one);
    }
};

int ReadMenuKey(const MenuScreen& screen, bool echo, int defaultLetter) {
    // The cursor blinks at the echo position until a key waits; without echo no cursor is shown.
    if (screen.graphics && echo) BlinkCursorUntilKey(screen.EchoX(), screen.y, true);
    int key = ReadKeyUpper();
    // With a default of 0, Enter yields no valid letter and the menu goes on waiting.
    if (key == Key::Enter) return defaultLetter;
    // The key is still returned, but it ends the menu only if an item carries it; the next pass of
    // RunMenu sees the new mouse state.
    if (key == Key::AltM) ToggleMouse();
    return key;
}

int RunMenu(const MenuScreen& screen, MenuOptions options, int defaultLetter, const MenuItems& items,
            int count) {
    const bool echo = options.echo;
    ClearFlags();
    IOResult();
    screen.ShowPrompt(echo, defaultLetter);
    const std::vector<int> valid = ValidLetters(items, count, options.escAllowed);
    if (!screen.graphics) {
        if (echo)
            CursorBlock();
        else
            CursorHidden();
    }
    if (Mouse().active) ShowMousePointer();
    int letter = 0;
    for (;;) {
        letter = 0;
        // Tested before each read, so a request that is already pending ends the menu without any
        // input.
        if (Closing()) {
            CountCloseAnswer();
            letter = WayOut(valid);
            break;
        }
        if (!screen.graphics) Screen().cursorX = screen.EchoX(), Screen().cursorY = screen.y;
        // A waiting key goes before the mouse. While the mouse is active the loop polls both;
        // otherwise it goes straight to ReadMenuKey.
        bool fromMouse = Mouse().active && !CurrentBackend().KeyPressed();
        if (fromMouse)
            letter = PollMenuMouse(options.waitRelease, items, count);
        else
            letter = ReadMenuKey(screen, echo, defaultLetter);
        // The echo comes before the validity test, so a wrong letter is shown as well and stays
        // until another replaces it.
        if (echo && Key::IsCharacter(letter)) screen.Echo(letter);
        if (IsValid(valid, letter)) break;
        // The letter may be 0 here, for a click beside the items, or Esc for the right button even
        // when escAllowed is false.
        if (options.clickAnywhere && fromMouse && Mouse().lastButtons != 0) break;
    }
    if (!screen.graphics) CursorUnderline();
    // Asks again instead of remembering the state at the start, as Alt-M may have switched the
    // mouse in between.
    if (Mouse().active) HideMousePointer();
    if (letter == Key::Esc) MarkEscPressed();
    return letter;
}

}  // namespace

void UseMouse(bool enable) {
    // Drops all earlier state, so without a device, or when not enabled, the mouse ends up neither
    // present nor active.
    Mouse() = MouseStatus{};
    Mouse().textCoords = Graphics().textMode;
    if (enable && CurrentBackend().MouseAvailable()) {
        Mouse().present = true;
        Mouse().active = true;
    }
}

void ShowMousePointer() { CurrentBackend().ShowMousePointer(true); }
void HideMousePointer() { CurrentBackend().ShowMousePointer(false); }

void PollMouse() {
    MouseState m = CurrentBackend().ReadMouse();
    Mouse().lastX = m.x;
    Mouse().lastY = m.y;
    Mouse().lastButtons = (m.left ? 1 : 0) | (m.right ? 2 : 0);
}

void SetMousePos(int x, int y) { CurrentBackend().SetMousePosition(x, y); }

MenuItem AddTextItem(int x, int y, int colorA, int colorB, int hotLength, const std::string& text,
                     int letter) {
    MenuItem item;
    // A hot length of 0 turns the letter into 0, which ValidLetters leaves out: the item is
    // visible but can't be chosen.
    item.letter = hotLength > 0 ? letter : 0;
    item.x1 = x;
    item.y1 = y;
    // The last column is included: "Quit" at x = 10 covers columns 10 to 13.
    item.x2 = item.x1 + int(text.size()) - 1;
    item.y2 = item.y1;
    WriteHotText(x, y, colorA, colorB, hotLength, text);
    return item;
}

MenuItem AddGraphicItem(int x, int y, int hotColor, int barColor, int hotLength,
                        const std::string& text, int letter) {
    MenuItem item;
    item.letter = hotLength > 0 ? letter : 0;
    int left = 0, top = 0;
    // Drawing is relative to the viewport but the stored rectangle is not, so the origin is added:
    // with an origin of (400, 20), an item at (10, 10) starts at (410, 30). The menu's viewport
    // must therefore be active during this call.
    ViewportOrigin(left, top);
    item.x1 = left + x;
    item.y1 = top + y;
    item.x2 = item.x1 + GraphTextWidth(text) - 1;
    item.y2 = item.y1 + GraphTextHeight(text) - 1;
    DrawHotText(x, y, hotColor, barColor, hotLength, text);
    return item;
}

int RunTextMenu(MenuOptions options, int x, int y, const std::string& prompt, int defaultLetter,
                const MenuItems& items, int count) {
    return RunMenu(MenuScreen{false, x, y, prompt}, options, defaultLetter, items, count);
}

int RunGraphicMenu(MenuOptions options, int x, int y, const std::string& prompt, int defaultLetter,
                   const MenuItems& items, int count) {
    return RunMenu(MenuScreen{true, x, y, prompt}, options, defaultLetter, items, count);
}

int AddShellItems(MenuItems& items, int column, int firstRow, const std::vector<ShellEntry>& entries) {
    int n = 0;
    for (const ShellEntry& e : entries) {
        // Entries beyond the table's size are dropped, and the returned count covers only those
        // stored.
        if (n >= MaxMenuItems) break;
        // Every second row is used: from row 5, the third entry lands on row 9.
        items[n] = AddTextItem(column, firstRow + 2 * n, White, Black, e.available ? 3 : 0, e.text,
                               e.letter);
        ++n;
    }
    return n;
}

MenuItem AddKeyBarItem(int x, const std::string& label, int key, bool available) {
    return AddTextItem(x, 25, Green, White, available ? int(label.size()) : 0, label, key);
}
