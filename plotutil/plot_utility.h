#pragma once
// The plot utility: reads the model, its load case and its analysis results,
// shows them on the graphics screen through the MAIN menu, and changes no file.

// Runs the utility once; ErrorShown is set when reading failed or graphics did
// not start. The tables still hold the model on return; the caller releases them.
void PlotUtility();

