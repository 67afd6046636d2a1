#pragma once
// The pass screen of the editing utilities' commands: the title in the message
// window frame, a status line at x = 5 of row 5, labels at x = 5 on the label
// rows 20, 30, ... and the input fields at x = 70 of their rows, 14 wide.
// A RangePass is a command of passes over ranges of nodes or elements, told as
// data: its labels, what it asks first, and what it does to each item.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "graphics/edit_prompts.h"
#include "graphics/model_draw.h"
#include "ui/prompts.h"

// The message row of label k (0-based).
int PassRow(int k);

// The layers a command switches on when AUTO I.D. is on.
void AutoLayers(const std::vector<Layer>& layers);
// Titles the message window and shows " Processing . . . "; then, when the
// model has what the command needs, switches on the number layers it names
// (AUTO I.D. on) and the layers it always shows, and returns true.
bool BeginCommand(const std::string& title, bool possible, const std::vector<Layer>& autoLayers,
                  const std::vector<Layer>& layers = {});
// Clears the message window, writes the status line (by default the model's
// counts) and the labels.
void StartPass(const std::vector<std::string>& labels);
void StartPass(const std::vector<std::string>& labels, const std::string& status);

// The input fields of a row: none after Esc.
std::optional<int32_t> AskWholeField(int row, std::string& text, int32_t lo, int32_t hi);
std::optional<double> AskRealField(int row, std::string& text, double lo, double hi);
std::optional<Range> AskRangeField(int row, std::string& text, int32_t max);
std::optional<Vec3> AskPointField(int row, std::string& text);  // node references 1..node count
std::optional<RealPair> AskPairField(int row, std::string& text);
std::optional<Vec3> AskTripleField(int row, std::string& text);
// N or Y; `answer` keeps the choice as the next default.
std::optional<char> AskYesNoField(int row, char& answer);

enum class PassOrder {
    // Each pass asks the range in the field of label 0, then the values; Esc
    // at either ends the command.
    RangeFirst,
    // The values, then range after range on the prompt line until Esc there
    // asks the values again; Esc at the values ends the command.
    ValuesFirst,
};

struct RangePass {
    std::string title;
    std::vector<Layer> autoLayers;  // switched on when AUTO I.D. is on
    std::vector<Layer> layers;      // always switched on
    std::function<int()> items;     // the highest number of a range; no pass without items
    std::function<std::string()> status;  // the status line; the model's counts when empty
    std::vector<std::string> labels;
    PassOrder order = PassOrder::RangeFirst;
    std::string rangePrompt;            // ValuesFirst: the range's prompt
    std::function<bool()> askValues;    // false on Esc; none: the range alone
    // Every item must fit before any is applied; else the pass opens again.
    std::function<bool(int)> fits;
    std::function<bool(int)> apply;     // one item; false ends the command
    // In place of apply, for items that are worked on together; false ends the command.
    std::function<bool(const Range&)> applyRange;
    std::function<void()> after;        // after the items of each pass
};
void RunRangePass(const RangePass& pass);
