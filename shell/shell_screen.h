#pragma once
// The heads of the shell's text screens.
#include <string>

// Clears the screen and shows the banner with its suffix over the whole first row.
void BeginShellScreen(const std::string& suffix = "");
// The same, then a title in white on magenta at column 5 of row 7 and a line in
// green at column 5 of row 8, as the facility screens of the model menu begin.
void BeginTitledScreen(const std::string& title, const std::string& greenLine);
// A text centred on a row in green, then white on black again.
void WriteGreenCentered(int row, const std::string& text);
