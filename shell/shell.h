#pragma once
// The interactive program: start-up, disclaimer, file menu and model menu.
#include "platform/result.h"

// Runs TAVRO with its command line; returns the exit code.
int RunTavro(int argc, char** argv);

// The screens, one pass each (tests drive them through the script backend).
bool ShowDisclaimer();   // true: agreed
// Until Quit, or until a failure the program cannot go on from (saving the
// configuration), which the entry point ends on.
FatalOutcome RunFileMenu();
void RunModelMenu();     // until Quit, for the current file
// Applies a freshly read configuration: driver, file directory, property files.
FatalOutcome ApplyConfig();
