/*
 * Owns the shell's state and configuration in one static object, and resets this session alone or
 * together with those of the other modules.
 */
#include "shell/shell_session.h"

#include "graphics/graphics_session.h"
#include "model/model_session.h"
#include "plotutil/plot_session.h"
#include "platform/io_result.h"
#include "ui/flags.h"
#include "ui/ui_session.h"

ShellSessionState& ShellSession() {
    static ShellSessionState session;
    // Runs once, on the first call. The bound address stays valid because a reset assigns into the
    // same object instead of replacing it.
    static const bool bound = (BindDisplaySettings(&session.config), true);
    (void)bound;
    return session;
}

void ResetShellSession() { ShellSession() = ShellSessionState{}; }

ShellState& Shell() { return ShellSession().shell; }
ConfigRecord& Config() { return ShellSession().config; }

void ResetAllSessions() {
    ResetShellSession();
    ResetGraphicsSession();
    ResetModelSession();
    ResetPlotSession();
    ResetUiSession();
    ClearFlags();
    IOResult();
}
