#pragma once
// Small helpers shared by the model-side readers and writers.
#include <string>
#include <vector>

class TextFile;

// CheckIO, then whether an error is now shown.
bool IOFailed();
// "Ele. " / "Node " followed by the number and the text, shown on the error line.
void ShowElementError(long e, const std::string& text);
void ShowNodeError(long n, const std::string& text);
// Real in the files' scientific notation: four decimals cut, exponent of two digits.
std::string Sci(double x);
// Right-aligned whole number.
std::string Whole(long n, int width);
// Writes the lines through a replace-safe rewrite of path, checking after every
// line; false after a shown error (the old file is then untouched).
bool WriteLines(const std::string& path, const std::vector<std::string>& lines);
std::string JoinCrLf(const std::vector<std::string>& lines);
