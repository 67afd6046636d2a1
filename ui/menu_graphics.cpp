// The utilities' command menus in the menu window and their prompt in the
// message window.
#include <string>
#include <vector>

#include "platform/dos_system.h"
#include "platform/graph.h"
#include "ui/console.h"
#include "ui/graphic_window.h"
#include "ui/graphic_window_device.h"
#include "ui/menu.h"

namespace {

constexpr int HiddenRow = 1000;  // below every screen: a hot key without a label

// Returns the next free slot. When the table is full it returns n unchanged, so further entries
// are neither drawn nor stored.
int AddCommand(MenuItems& items, int n, int x, int y, const CommandEntry& e) {
    if (n >= MaxMenuItems) return n;
    const UiColours& ui = CurrentUiColours();
    // An explicit key wins; otherwise the first character is raised to upper case, as the menu
    // loop reads its keys that way. "load" gives 'L', and an empty label without a key gives 0,
    // which can't be chosen.
    int key = e.key ? e.key : (e.label.empty() ? 0 : int(UpperText(e.label.substr(0, 1))[0]));
    int row = e.label.empty() ? HiddenRow : y;
    items[n] = AddGraphicItem(x, row, ui.keyLetter, ui.keyLetterBar, e.enabled ? 1 : 0, e.label, key);
    return n + 1;
}

int AddColumn(MenuItems& items, int n, int x, const std::vector<CommandEntry>& entries) {
    // Each entry takes its row even with an empty label, so the third one is at y = 30 and a
    // hidden entry leaves a gap.
    for (size_t i = 0; i < entries.size(); ++i) n = AddCommand(items, n, x, 10 + 10 * int(i), entries[i]);
    return n;
}

// Titles the menu window and sets the menu text colour for the labels.
void BeginMenu(const std::string& title) {
    TitleMenuWindow(title);
    gr::SetColor(CurrentUiColours().menuText);
}

void EndMenu() { gr::SetColor(CurrentDeviceColours().foreground); }

}  // namespace

int ShowCommandPrompt(const MenuItems& items, int count) {
    DrawWindowTitle(MessageWindow, true, "Message/Prompt/Input");
    DrawText(5, 10, "Memory=" + WholeToText(long(MemAvail())) + " bytes");
    // The item rectangles already hold absolute positions, so they stay valid while the prompt is
    // drawn in another window. The default of 0 makes Enter choose nothing.
    return RunGraphicMenu({.echo = true}, 5, PromptLineY(), "Select a command > ", 0,
                          items, count);
}

int RunCommandMenu(const std::string& title, const std::vector<CommandEntry>& left,
                   const std::vector<CommandEntry>& right) {
    BeginMenu(title);
    MenuItems items;
    int n = AddColumn(items, 0, 10, left);
    // Continues at n, so both columns share one table and its limit.
    n = AddColumn(items, n, MenuWindow.innerWidth / 2 + 10, right);
    EndMenu();
    return ShowCommandPrompt(items, n);
}

int RunCommandColumn(const std::string& title, int x, const std::vector<CommandEntry>& entries) {
    BeginMenu(title);
    MenuItems items;
    int n = AddColumn(items, 0, x, entries);
    EndMenu();
    return ShowCommandPrompt(items, n);
}
