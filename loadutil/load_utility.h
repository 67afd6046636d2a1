#pragma once
// The load utility: reads the model and its load case, shows them on the
// graphics screen with the MAIN and INPUT LOAD menus, and offers to write the
// load file back. The model file is never written here.

// Runs the utility once. The tables still hold the model (with boundary and
// load blocks) on return; the caller releases them.
void RunLoadUtility();
