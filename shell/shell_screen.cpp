/*
 * Draws the common heads of the text screens. The titled head and the green line both end in white
 * on black, so callers can go on writing without setting colours.
 */
#include "shell/shell_screen.h"

#include "ui/console.h"

namespace {
constexpr int White = 15, Black = 0, Green = 2, Magenta = 5;
}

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
