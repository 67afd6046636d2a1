#pragma once
// The prompts that only the editing utilities (model and load) use: a range of
// node or element numbers, a point typed or taken from a node, and a pair of reals.
// Like the prompts of ui/prompts.h they return none after Esc.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/vec3.h"

struct Range {
    int32_t start = 0, end = 0, step = 0, count = 0;
};
int32_t RangeItem(const Range& r, int32_t k);  // k = 1..count
// Acceptance of three typed whole numbers as a single number or a range.
bool AcceptRange(int32_t start, int32_t end, int32_t step, int32_t max, Range& r);
// Reads a range with the three-part whole-number prompt until accepted; none after Esc.
std::optional<Range> AskRange(int x, int y, int width, const std::string& prompt,
                              std::string& text, int32_t max);

// Acceptance of a point text: "N<k>" for the position of node k (lowest..highest),
// else three comma-separated expressions.
bool ParsePoint(const std::string& text, int32_t lowest, int32_t highest, Vec3& p);
std::optional<Vec3> AskPoint(int x, int y, int width, const std::string& prompt,
                             std::string& text, int32_t lowest, int32_t highest);

// Two comma-separated expressions, no range check.
bool ParseRealPair(const std::string& text, double& a, double& b);
using RealPair = std::array<double, 2>;
std::optional<RealPair> AskRealPair(int x, int y, int width, const std::string& prompt,
                                    std::string& text);

// A progress line of the text screen at column 5, cleared to the end of the line.
void ShowProgressLine(int row, const std::string& text);
// The save question at the end of an editing utility: `question` at column 5 of
// row 22 over Y and N, default Y, asked again while `write` fails (it has shown
// its error); N or Esc ends without writing.
void AskToSave(const std::string& question, const std::function<bool()>& write);
