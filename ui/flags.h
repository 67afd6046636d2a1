#pragma once
// The two flags (parts of the ui session) by which every step learns that an
// error was shown or that the user pressed Esc at a prompt or menu; callers test
// them after each call. They are read here and changed only through the
// functions below: an error display marks ErrorShown, an I/O check that finds no
// error and the entry of a menu clear it; a prompt or menu clears EscPressed on
// entry and marks it on Esc.
extern const bool& ErrorShown;
extern const bool& EscPressed;

void MarkErrorShown();
void ClearErrorShown();
void MarkEscPressed();
void ClearEscPressed();
// Both flags cleared: a menu's entry, a step that starts afresh, a test's set-up.
void ClearFlags();
