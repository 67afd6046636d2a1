#pragma once
// The one way the tests start a program or a child: in a directory of its own,
// with the caller's environment and the given changes to it, standard input from
// a file or from bytes, standard output and error to files or captured, on a pipe,
// on a pseudo-terminal or under a virtual X display, killed with everything it
// started when it runs too long. Helper tools run by their argument list, never
// through a shell string.
#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/temp_dir.h"

using Env = std::vector<std::pair<std::string, std::string>>;

// How large the files a run writes may grow (RLIMIT_FSIZE, soft and hard).
struct SizeLimit {
    long bytes = 0;          // 0: no limit
    bool writeFails = false;  // the limit's signal is ignored, so a write past it fails instead
};

struct Launch {
    std::string program;  // a program of the build ("tavroc"), or a path with a '/'
    std::vector<std::string> args;
    std::filesystem::path dir;                                // working directory
    std::vector<std::pair<std::string, std::string>> env;     // variables set for the run
    std::vector<std::string> unset;                           // variables removed for the run
    std::string input = "/dev/null";                          // standard input
    std::string output = "/dev/null";                         // standard output
    std::string errors;  // standard error; empty: together with the output
    int seconds = 600;   // the run is killed after this long
    // Run as the ordinary user nobody when started by root, who may write even
    // read-only files; it exits with NotOrdinaryUser when that cannot be.
    bool ordinaryUser = false;
    // Standard input from these bytes on a pipe instead of `input` (RunProgram and
    // RunCaptured only).
    std::optional<std::string> inputBytes = std::nullopt;
    SizeLimit fileSize = {};  // of the files it writes
    // Runs in the child, in its directory, just before the program starts (to take
    // that directory away under it, say).
    std::function<void()> atStart = nullptr;
};
constexpr int NotOrdinaryUser = 123;

struct Outcome {
    int exitCode = -1;  // -1 when it ended by a signal or was killed
    int signal = 0;
    bool timedOut = false;
};

// The path of a program of the build.
std::string ProgramPath(const std::string& program);

// A started program; it is killed when the object goes before it ended.
class StartedProgram {
public:
    explicit StartedProgram(const Launch& launch);
    ~StartedProgram();
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;
    pid_t Pid() const { return pid_; }
    // True while it has not ended (an ended program is collected, then Wait says how).
    bool Running();
    // Waits until it ends, at most `seconds`; then kills it.
    Outcome Wait(int seconds);
    void Kill();

private:
    pid_t pid_ = -1;
    int status_ = 0;
    bool ended_ = false;
};

// Starts the program and waits for it.
Outcome RunProgram(const Launch& launch);

// Starts the program with its standard output and error on pipes and collects them
// (output and errors of the launch are not used).
struct Captured {
    Outcome outcome;
    std::string output, errors;
};
Captured RunCaptured(const Launch& launch);

// A helper tool installed on the system (pdftotext, gs, xdotool, ...): its path
// from PATH, empty when it is not installed.
std::string ToolPath(const std::string& name);
// Runs a tool by its argument list (argv[0] is looked up in PATH), in `dir` when
// given, and captures its output; exit code 127 when it is not installed.
Captured RunTool(const std::vector<std::string>& argv, const Env& env = {}, int seconds = 60,
                 const std::filesystem::path& dir = {});

// Runs `body` in a child process of its own process group; its result is the
// child's exit code. For what must happen apart from the test (signals, another
// user). The child is killed after `seconds`.
Outcome RunInChild(const std::function<int()>& body, int seconds = 60);

// A virtual X display: Xvfb on a free display number, answering connections once
// constructed (Ready() false when it did not within `seconds`). It ends with the object.
class VirtualDisplay {
public:
    explicit VirtualDisplay(const std::string& screen = "1280x1024x24", int seconds = 60);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    bool Ready() const { return number_ >= 0; }
    int Number() const { return number_; }
    std::string Name() const { return ":" + std::to_string(number_); }  // the DISPLAY value
    // What Xvfb said when it did not start.
    std::string Log() const;

private:
    TempDir dir_{"xvfb"};
    std::unique_ptr<StartedProgram> server_;
    int number_ = -1;
};

// Runs the program on a pseudo-terminal (its standard input, output and error),
// typing `keys` one at a time whenever it has gone quiet; `received` is everything
// the terminal was sent. Input, output and errors of the launch are not used.
struct TerminalRun {
    Outcome outcome;
    std::string received;
};
TerminalRun RunOnTerminal(const Launch& launch, const std::string& keys);

// A terminal played for a program on a pseudo-terminal: its size and how it
// answers the program's queries (device attributes, kitty graphics, cell and
// text area size, the SGR-Pixels mode).
struct EmulatedTerminal {
    int cols = 80, rows = 31, cellW = 8, cellH = 16;
    bool sixel = true;        // the device attributes name sixel (4)
    bool kitty = false;       // the kitty graphics query is answered OK
    bool pixelMouse = false;  // mode 1016 is known
    bool answers = true;      // false: the terminal answers nothing at all
    int sixelMaxW = 0, sixelMaxH = 0;  // the largest sixel image it takes (0: it does not say)
};
// What the terminal does next: bytes typed, then a signal sent or a new size.
// A step comes when the program has been quiet for 100 ms, or at the latest
// `maxWaitMs` after the step before (a blinking cursor is never quiet).
struct TerminalStep {
    std::string bytes;
    int signal = 0;
    int cols = 0, rows = 0;  // resize to this when not 0
    int maxWaitMs = 1500;
};
// One step per character of `keys`.
std::vector<TerminalStep> Typed(const std::string& keys);
struct EmulatedRun {
    Outcome outcome;
    std::string received;
    std::vector<size_t> marks;  // how much had been received when each step came
};
EmulatedRun RunOnTerminal(const Launch& launch, const std::vector<TerminalStep>& steps, const EmulatedTerminal& term);

// Script backend settings: keys from `script` (a file), snapshots into `snapDir`.
std::vector<std::pair<std::string, std::string>> ScriptEnv(const std::string& script, const std::string& snapDir);

// Row y (1-based) of a text snapshot, trailing blanks kept; empty when there is none.
std::string SnapRow(const std::string& snapText, int y);

// The common case: a program of the build run in `d` with the variables `env` and
// `input` on standard input; standard output and error come back together.
struct RunResult {
    int exitCode = -1;
    std::string output;
};
RunResult RunIn(const std::string& program, const std::vector<std::string>& args, const TempDir& d, const Env& env,
                const std::string& input);

inline const Env Terminal = {{"TAVRO_DISPLAY", "terminal"}};
// The script backend with the script in the directory and the snapshots there too.
Env ScriptEnv(const TempDir& d, const std::string& script);
Env With(const std::string& name, const std::string& value, Env env);
// A text snapshot written by a ScriptEnv run.
std::string Snap(const TempDir& d, const std::string& name);
inline bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
