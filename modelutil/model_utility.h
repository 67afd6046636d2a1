#pragma once
// The model utility: reading the model, the graphics screen with its MAIN menu,
// and the save question. Its editing prompts are shared with the load utility.
#include "graphics/edit_prompts.h"

// Runs the utility once. The node and element tables still hold the model on
// return; the caller releases them.
void RunModelUtility();
