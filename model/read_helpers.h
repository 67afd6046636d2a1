#pragma once
// Small helpers shared by the model-side readers and writers.
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/result.h"

class TextFile;

// Opening, skipping lines, the title line (up to 79 characters) and closing of a
// file being read, each with its I/O result.
Status OpenToRead(TextFile& f, const std::string& path);
Status SkipLines(TextFile& f, int count);
Status ReadTitleLine(TextFile& f, std::string& title);
Status CloseRead(TextFile& f);
// Reads the first integer of the line and moves to the next line.
Status ReadCountLine(TextFile& f, long& value);

// The failure "Ele. " / "Node " followed by the number and the text.
Status ElementFailure(long e, const std::string& text);
Status NodeFailure(long n, const std::string& text);
// Whether low <= v <= high.
inline bool Within(long v, long low, long high) { return v >= low && v <= high; }
// No reader takes INF or NAN back: a writer refuses a model that holds one, with
// the item and this text ("Node 3. Coordinate is not a finite number!").
extern const char* const kNotFiniteText;
bool AllFinite(std::initializer_list<double> values);
// Real in the files' scientific notation: four decimals cut, exponent of two digits.
std::string Sci(double x);
// Right-aligned whole number.
std::string Whole(long n, int width);
// Writes the lines through a replace-safe rewrite of path, checking after every
// line; on a failure the old file is untouched.
Status WriteLines(const std::string& path, const std::vector<std::string>& lines);
std::string JoinCrLf(const std::vector<std::string>& lines);
