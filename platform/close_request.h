#pragma once
// Leaving on a request from outside the menus: the window manager's close (the
// close button, wmctrl -c) or Ctrl-C on the terminal. The program leaves the way
// its menus do: while a request stands, key reads answer Esc and menus choose
// their way out (Esc or Q), so every level unwinds; a question that must be
// answered (the save questions) holds the request and is asked for real; the
// shell's menus then end the program. Nothing unsaved is lost by closing.

// Ctrl-C (SIGINT) is a request only in a program that accepts them (tavro); the
// others end on it as before. The window's close is always a request.
void AcceptCloseRequests();
bool CloseRequestsAccepted();
// Takes SIGINT as a request from now on (after the fatal-signal cleanup is set).
void CatchInterruptAsClose();

// Async-signal-safe.
void RequestClose();
// A request stands and no question holds it: reads answer Esc, menus their way out.
bool Closing();
// One answer given for the request. A loop that no way out can leave would spin:
// after many answers without the program ending the request is dropped, and the
// program goes on where it is.
void CountCloseAnswer();
// What a key read gives while closing: Esc, counted as one answer.
int CloseAnswer();
// Drops a request (tests, and the give-up above).
void ClearCloseRequest();

// Held while a question that must be answered is open.
class CloseHold {
public:
    CloseHold();
    ~CloseHold();
    CloseHold(const CloseHold&) = delete;
    CloseHold& operator=(const CloseHold&) = delete;
};
