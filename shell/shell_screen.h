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

// A path as it fits a screen row of `width` characters: whole when it fits, else
// its end after "...", from a directory boundary where one is near
// (".../models/bridge/"). Only for showing; the path itself is never cut.
std::string FitFromLeft(const std::string& path, size_t width);
// The widest text a centred row shows whole, and the green line of a titled screen.
constexpr size_t CentredRowWidth = 77, TitledLineWidth = 74;
