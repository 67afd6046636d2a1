#pragma once
// The verification before an analysis: both property files, the model and the load
// case read once with every check, with its progress lines on the text screen
// (rows 16 to 23). A failure is returned for the run to show (ShowStatus, row 25),
// so it runs without a display.
#include "platform/result.h"

// Success: the material and geometry tables stay loaded for the analysis, the
// records are released and both flags are clear. On failure everything read has
// been released.
Status VerifyModel();
