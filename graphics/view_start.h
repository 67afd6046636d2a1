#pragma once
// Starting the picture of a utility and starting afresh for a new model.

// First view of a utility: clear layers, fit or restore the kept view, redraw.
void StartView();
// A model was opened: the next utility fits, per-file factors start afresh.
void ResetViewForNewModel();
