#include "shell/shell_session.h"

#include "analysis/analysis_session.h"
#include "graphics/graphics_session.h"
#include "hardcopy/print_job.h"
#include "model/model_session.h"
#include "plotutil/plot_session.h"
#include "platform/io_result.h"
#include "platform/session.h"
#include "ui/ui_session.h"

ShellSessionState& ShellSession() {
    ShellSessionState& session = SessionOf<ShellSessionState>();
    // Bound at every use: a reset of the graphics session drops the binding.
    BindDisplaySettings(&session.config);
    return session;
}

void ResetShellSession() { ShellSession() = ShellSessionState{}; }

ShellState& Shell() { return ShellSession().shell; }
ConfigRecord& Config() { return ShellSession().config; }

void ResetAllSessions() {
    ResetGraphicsSession();  // first: the shell's reset binds its configuration again
    ResetShellSession();
    ResetModelSession();
    ResetPlotSession();
    ResetAnalysisSession();
    ResetHardCopySession();
    ResetUiSession();
    IOResult();
}
