#pragma once
// "SET DEFAULT PARAMETER": shows every value of the configuration record and, on
// request, edits them one by one; a confirmed edit is saved to TAVRO.CFG and
// applied at once. A failure to save or apply it is fatal, for the program's entry
// point to end on.
#include <string>

#include "shell/config.h"
#include "platform/result.h"

// The screen's value column for a view triple: three values with 3 decimals.
std::string TripleText(const double v[3]);
// Draws the labels and values of a record.
void ShowConfigValues(const ConfigRecord& record);
FatalOutcome EditConfig();
