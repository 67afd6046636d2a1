#pragma once
// The verification before an analysis: both property files, the model and the load
// case read once with every check, on the text screen (rows 16 to 23). Errors are
// shown with ShowError (row 25), so it runs without a display.

// True on success: the material and geometry tables stay loaded for the analysis
// and the records are released. On failure the message has been shown and
// everything read has been released.
bool VerifyModel();
