#pragma once
// The interactive program: start-up, disclaimer, file menu and model menu.

// Runs TAVRO with its command line; returns the exit code.
int RunTavro(int argc, char** argv);

// The screens, one pass each (tests drive them through the script backend).
bool ShowDisclaimer();   // true: agreed
void RunFileMenu();      // until Quit
void RunModelMenu();     // until Quit, for the current file
