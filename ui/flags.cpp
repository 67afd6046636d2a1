/*
 * Keeps both flags private and shows them through const references, so other code can change them
 * only by calling these functions.
 */
#include "ui/flags.h"

namespace {
bool errorShown = false;
bool escPressed = false;
}  // namespace

const bool& ErrorShown = errorShown;
const bool& EscPressed = escPressed;

void MarkErrorShown() { errorShown = true; }
void ClearErrorShown() { errorShown = false; }
void MarkEscPressed() { escPressed = true; }
void ClearEscPressed() { escPressed = false; }
void ClearFlags() { errorShown = escPressed = false; }
