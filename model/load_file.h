#pragma once
// The load file (.Z3L): the one load case of the model, read into the boundary
// blocks of the nodes and the load blocks of the elements of Model().
#include <array>
#include <string>

#include "platform/result.h"

// Reads the load file of CurrentFamily(); the model must have been read with
// boundary/load blocks. Without a load file the summary is zeroed, no message.
// A failure is returned for the caller to show; values stored so far remain.
// Node or element numbers outside the model are refused with checks and skipped
// without (and skipped with checks when the model is empty: no model file); so are
// directions outside their range without checks.
Status ReadLoadFile(bool withChecks);
// Recounts the summary from the blocks and writes the file (replace-safe).
Status WriteLoadFile();
Status WriteLoadFileTo(const std::string& path);
std::string LoadFileText();
// Recounts Model().loadCase from the blocks (accelerations untouched).
void CountLoadCase();

// The digits of the node's constrained directions in ascending order; empty when none.
std::string ConstraintCode(int node);

struct ParsedConstraint {
    std::array<bool, 7> directions{};  // [1..6]
    bool valid = true;
};
// "0" or "" constrain nothing; otherwise every character must be 1..6. On an
// invalid character the directions set before it stay set.
ParsedConstraint ParseConstraintCode(const std::string& text);
