#pragma once
// "SET DEFAULT PARAMETER": shows every value of the configuration record and, on
// request, edits them one by one; a confirmed edit is saved to TAVRO.CFG and
// applied at once. A failure to save or apply it is fatal, for the program's entry
// point to end on.
#include "shell/config.h"
#include "platform/result.h"

// Draws the labels and values of a record.
void ShowConfigValues(const ConfigRecord& record);
FatalOutcome EditConfig();
