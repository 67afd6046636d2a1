/*
 * Draws the common heads of the text screens, leaving white on black after a coloured title or
 * line, and shortens paths for display.
 */
#include "shell/shell_screen.h"

#include "ui/console.h"

void BeginShellScreen(const std::string& suffix) {
    ClearTextScreen();
    ShowBanner(1, suffix, true);
}

void BeginTitledScreen(const std::string& title, const std::string& greenLine) {
    BeginShellScreen();
    SetTextColors(White, Magenta);
    WriteAt(5, 7, title);
    SetTextColors(Green, Black);
    WriteAt(5, 8, greenLine);
    SetTextColors(White, Black);
}

void WriteGreenCentered(int row, const std::string& text) {
    SetTextColors(Green, Black);
    WriteCentered(row, text);
    SetTextColors(White, Black);
}

std::string FitFromLeft(const std::string& path, size_t width) {
    if (path.size() <= width) return path;
    // No room for the dots and any text, so the bare end is returned.
    if (width <= 3) return path.substr(path.size() - width);
    std::string tail = path.substr(path.size() - (width - 3));
    size_t slash = tail.find('/');
    // "/home/user/models/bridge/" at width 20 keeps "er/models/bridge/", which becomes
    // ".../models/bridge/". A slash in last place is passed over, as only ".../" would remain.
    if (slash != std::string::npos && slash > 0 && slash + 1 < tail.size()) tail = tail.substr(slash);
    return "..." + tail;
}
