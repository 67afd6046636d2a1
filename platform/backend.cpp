#include "platform/backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "platform/backend_script.h"
#include "platform/backend_terminal.h"
#include "platform/close_request.h"
#include "platform/display_probe.h"
#include "platform/dos_system.h"
#include "platform/open_temporaries.h"
#include "platform/text_screen.h"
// The window backend joins the build once its source is in the tree.
#if __has_include("platform/backend_window.cpp")
#include "platform/backend_window.h"
#define TAVRO_HAVE_WINDOW 1
// Linked only into the programs that open windows; null elsewhere.
std::unique_ptr<Backend> MakeWindowBackend(std::string& problem) __attribute__((weak));
#endif

namespace {
std::unique_ptr<Backend> g_backend;
bool g_defaultSet = false;
BackendKind g_default = BackendKind::Terminal;
bool g_shutDown = false;

// A display server answers (its socket takes a connection); whether SDL can use
// it is seen when the window opens.
bool DisplayAvailable(std::string& problem) {
    DisplayProbe p = RunDisplays();
#ifndef TAVRO_HAVE_WINDOW
    if (p.problem.empty()) p.problem = "this build has no window";
    p.drivers.clear();
#endif
    problem = p.problem;
    return !p.drivers.empty();
}

std::string ProgramName() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string exe(buf, n > 0 ? size_t(n) : 0);
    return exe.substr(exe.rfind('/') + 1);
}

// Said once on standard error, before the terminal takes the screen.
std::string g_noWindow;
void SayNoWindow() {
    if (g_noWindow.empty()) return;
    std::fprintf(stderr, "%s: no window: %s; running on the terminal\n", ProgramName().c_str(), g_noWindow.c_str());
    std::fflush(stderr);
    g_noWindow.clear();
}

BackendKind ProgramDefault() {
    if (g_defaultSet) return g_default;
    return ProgramName() == "tavro" ? BackendKind::Window : BackendKind::Terminal;
}

std::string g_closingMessage, g_closingResults;

// The status line goes to standard error also when the screen went to a log as
// plain text, so a caller that keeps only the errors still learns the outcome;
// the result lines are in such a log already.
void PrintClosingLines(BackendKind kind) {
    if (kind == BackendKind::Script) return;
    if (!g_closingMessage.empty()) std::fprintf(stderr, "%s\n", g_closingMessage.c_str());
    if (!g_closingResults.empty() && isatty(STDOUT_FILENO)) std::fprintf(stdout, "%s\n", g_closingResults.c_str());
    g_closingMessage.clear(), g_closingResults.clear();
}

void ShutdownAtExit() {
    if (g_backend && !g_shutDown) {
        // Set before the call, so that an exit begun during Shutdown does not enter it again. The
        // lines follow the shutdown because the program's screen would otherwise still be up.
        g_shutDown = true;
        g_backend->Shutdown();
        PrintClosingLines(g_backend->Kind());
    }
}

std::unique_ptr<Backend> MakeBackend(BackendKind kind) {
    if (kind == BackendKind::Script) return MakeScriptBackendFromEnvironment();
#ifdef TAVRO_HAVE_WINDOW
    if (kind == BackendKind::Window) {
        std::string problem = MakeWindowBackend ? "" : "this program opens no window";
        if (MakeWindowBackend)
            if (auto w = MakeWindowBackend(problem)) return w;
        g_noWindow = problem;
    }
#endif
    SayNoWindow();
    // The full-screen program cannot work on a terminal without cursor movement;
    // the line-by-line programs print their screens as plain text there.
    if (DumbTerminal() && ProgramName() == "tavro") {
        std::fprintf(stderr, "tavro: this terminal (TERM=dumb) cannot show the full-screen program; "
                             "use another terminal or a window (TAVRO_DISPLAY=window)\n");
        std::exit(1);
    }
    return MakeTerminalBackend();
}
}  // namespace

BackendKind ChosenBackendKind() {
    const char* d = std::getenv("TAVRO_DISPLAY");
    std::string want = d ? d : "";
    if (want == "script") return BackendKind::Script;
    if (want == "terminal") return BackendKind::Terminal;
    if (want == "window") return BackendKind::Window;
    BackendKind k = ProgramDefault();
    std::string problem;
    if (k == BackendKind::Window && !DisplayAvailable(problem)) {
        k = BackendKind::Terminal;
        g_noWindow = problem;
    }
    return k;
}

void SetDefaultBackend(BackendKind kind) {
    g_defaultSet = true;
    g_default = kind;
}

bool BackendStarted() { return g_backend != nullptr; }

Backend& CurrentBackend() {
    if (!g_backend) {
        // Every backend: a killed program leaves no temporaries (the terminal adds
        // its own restore when it takes the screen).
        InstallFatalSignalCleanup(nullptr);
        g_backend = MakeBackend(ChosenBackendKind());
        if (CloseRequestsAccepted()) CatchInterruptAsClose();  // Ctrl-C leaves as the menus do
        static bool registered = false;
        if (!registered) {
            registered = true;
            std::atexit(ShutdownAtExit);
        }
    }
    return *g_backend;
}

void InstallBackend(std::unique_ptr<Backend> backend) {
    g_backend = std::move(backend);
    // Lets the new backend have its own shutdown even if an earlier one was already shut down.
    g_shutDown = false;
}

void SetClosingLines(const std::string& message, const std::string& results) {
    // The screen's CP437 (a typed name in a message) goes out in the terminal's UTF-8.
    g_closingMessage = DiskName(message);
    g_closingResults = DiskName(results);
}

void EndProgram(int code) {
    // std::exit runs the registered hook again, which then finds the flag set and does nothing.
    ShutdownAtExit();
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(code);
}
