/*
 * Keeps two status flags in the ui session: readers see them through const references bound at
 * start-up, writers use the functions.
 */
#include "ui/flags.h"

#include "ui/ui_session.h"

const bool& ErrorShown = UiSession().errorShown;
const bool& EscPressed = UiSession().escPressed;

void MarkErrorShown() { UiSession().errorShown = true; }
void ClearErrorShown() { UiSession().errorShown = false; }
void MarkEscPressed() { UiSession().escPressed = true; }
void ClearEscPressed() { UiSession().escPressed = false; }
void ClearFlags() { UiSession().errorShown = UiSession().escPressed = false; }
