#pragma once
// The shell session: the directories and current file of the interactive
// program and its configuration, in one owned object. Shell() and Config()
// reach its parts; ResetShellSession() puts it back to its start. The
// configuration's display settings are bound to graphics here, at every use.
#include "shell/config.h"
#include "shell/shell_state.h"

struct ShellSessionState {
    ShellState shell;
    ConfigRecord config;
};

ShellSessionState& ShellSession();
void ResetShellSession();
// Every session of the program back to its start: the shell's, the graphics,
// model, plot, analysis, hard copy and ui sessions (with both flags), and the
// pending I/O result read. The one reset point of end-to-end tests.
void ResetAllSessions();
