#include "tests/support/program_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

std::string ProgramPath(const std::string& program) {
    return program.find('/') != std::string::npos ? program : std::string(TAVRO_TEST_BIN_DIR) + "/" + program;
}

namespace {
// The standard files stay as they are when the child runs on a pseudo-terminal.
[[noreturn]] void StartChild(const Launch& l, bool onTerminal = false) {
    if (!onTerminal) setpgid(0, 0);  // its own group, so a kill reaches what it started
    if (chdir(l.dir.c_str()) != 0) _exit(120);
    for (const std::string& n : l.unset) unsetenv(n.c_str());
    for (const auto& [k, v] : l.env) setenv(k.c_str(), v.c_str(), 1);
    if (!onTerminal) {
        const int in = open(l.input.c_str(), O_RDONLY);
        const int out = open(l.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = l.errors.empty() ? out : open(l.errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0) _exit(122);
        dup2(in, 0), dup2(out, 1), dup2(err, 2);
    }
    if (l.ordinaryUser && geteuid() == 0) {
        const uid_t nobody = 65534;
        if (setgid(nobody) != 0 || setuid(nobody) != 0) _exit(NotOrdinaryUser);
    }
    const std::string exe = ProgramPath(l.program);
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const std::string& a : l.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(121);
}

// Waits for the child to end; false when the deadline passed first (the child is
// left running for the caller to kill). `status` is what waitpid reported.
bool EndedBy(pid_t pid, std::chrono::steady_clock::time_point deadline, int& status) {
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void NoteEnd(int status, Outcome& o) {
    if (WIFEXITED(status)) o.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) o.signal = WTERMSIG(status);
}
}  // namespace

StartedProgram::StartedProgram(const Launch& launch) {
    pid_ = fork();
    if (pid_ == 0) StartChild(launch);
}

StartedProgram::~StartedProgram() { Kill(); }

void StartedProgram::Kill() {
    if (pid_ <= 0) return;
    kill(-pid_, SIGKILL);
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

Outcome StartedProgram::Wait(int seconds) {
    Outcome o;
    if (pid_ <= 0) return o;
    int status = 0;
    if (!EndedBy(pid_, std::chrono::steady_clock::now() + std::chrono::seconds(seconds), status)) {
        o.timedOut = true;
        Kill();
        return o;
    }
    pid_ = -1;
    NoteEnd(status, o);
    return o;
}

Outcome RunProgram(const Launch& launch) {
    StartedProgram p(launch);
    return p.Wait(launch.seconds);
}

namespace {
// The end of a program whose terminal has closed: that happens a moment before the
// program has ended, so it is waited for until the deadline, then killed.
Outcome EndOnTerminal(pid_t pid, std::chrono::steady_clock::time_point deadline) {
    Outcome o;
    int status = 0;
    if (!EndedBy(pid, deadline, status)) {
        o.timedOut = true;
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return o;
    }
    NoteEnd(status, o);
    return o;
}
}  // namespace

TerminalRun RunOnTerminal(const Launch& launch, const std::string& keys) {
    TerminalRun run;
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0) return run;
    if (pid == 0) StartChild(launch, true);
    size_t typed = 0;
    char buf[4096];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(launch.seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) {
            // A key each time the program has gone quiet.
            if (typed < keys.size() && write(master, &keys[typed], 1) == 1) ++typed;
            continue;
        }
        const ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) break;  // the program closed the terminal: it ended
        run.received.append(buf, size_t(n));
    }
    close(master);
    run.outcome = EndOnTerminal(pid, deadline);
    return run;
}

std::vector<TerminalStep> Typed(const std::string& keys) {
    std::vector<TerminalStep> steps;
    for (char c : keys) steps.push_back({std::string(1, c)});
    return steps;
}

namespace {
// Answers each query in the output once, from where the last search ended.
struct Answerer {
    const EmulatedTerminal& t;
    struct Query { std::string asked, answer; size_t next = 0; };
    std::vector<Query> queries;
    explicit Answerer(const EmulatedTerminal& term) : t(term) {
        const std::string cell = std::to_string(t.cellH) + ";" + std::to_string(t.cellW);
        const std::string area = std::to_string(t.rows * t.cellH) + ";" + std::to_string(t.cols * t.cellW);
        queries = {
            {"\x1b[c", t.sixel ? "\x1b[?63;1;4;22c" : "\x1b[?63;1;22c"},
            {"\x1b_Gi=31,", t.kitty ? "\x1b_Gi=31;OK\x1b\\" : ""},
            {"\x1b[16t", "\x1b[6;" + cell + "t"},
            {"\x1b[14t", "\x1b[4;" + area + "t"},
            {"\x1b[?1016$p", t.pixelMouse ? "\x1b[?1016;2$y" : "\x1b[?1016;0$y"},
            {"\x1b[?2;1S", t.sixelMaxW > 0 ? "\x1b[?2;0;" + std::to_string(t.sixelMaxW) + ";" +
                                                  std::to_string(t.sixelMaxH) + "S"
                                            : "\x1b[?2;1;0S"},
        };
    }
    void Answer(const std::string& received, int master) {
        for (Query& q : queries) {
            for (size_t at; (at = received.find(q.asked, q.next)) != std::string::npos;) {
                q.next = at + q.asked.size();
                if (t.answers && !q.answer.empty() && write(master, q.answer.data(), q.answer.size()) < 0) {}
            }
            // Only the tail can still hold the start of a query.
            if (received.size() >= q.asked.size()) q.next = std::max(q.next, received.size() - q.asked.size() + 1);
        }
    }
};
}  // namespace

EmulatedRun RunOnTerminal(const Launch& launch, const std::vector<TerminalStep>& steps, const EmulatedTerminal& term) {
    EmulatedRun run;
    int master = -1;
    winsize ws{};
    ws.ws_col = (unsigned short)term.cols, ws.ws_row = (unsigned short)term.rows;
    const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid < 0) return run;
    if (pid == 0) StartChild(launch, true);
    Answerer answerer(term);
    size_t next = 0;
    char buf[65536];
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(launch.seconds);
    auto lastStep = Clock::now();
    while (Clock::now() < deadline) {
        pollfd p{master, POLLIN, 0};
        const bool quiet = poll(&p, 1, 100) <= 0;
        const bool overdue = next < steps.size() &&
                             Clock::now() - lastStep > std::chrono::milliseconds(steps[next].maxWaitMs);
        if ((quiet || overdue) && next < steps.size()) {
            const TerminalStep& s = steps[next++];
            run.marks.push_back(run.received.size());
            if (!s.bytes.empty() && write(master, s.bytes.data(), s.bytes.size()) < 0) {}
            if (s.cols > 0) {
                winsize size{};
                size.ws_col = (unsigned short)s.cols, size.ws_row = (unsigned short)s.rows;
                ioctl(master, TIOCSWINSZ, &size);  // the kernel tells the program
            }
            if (s.signal) kill(pid, s.signal);
            lastStep = Clock::now();
        }
        if (quiet) continue;
        const ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) break;  // the program closed the terminal: it ended
        run.received.append(buf, size_t(n));
        answerer.Answer(run.received, master);
    }
    close(master);
    run.outcome = EndOnTerminal(pid, deadline);
    return run;
}

std::vector<std::pair<std::string, std::string>> ScriptEnv(const std::string& script, const std::string& snapDir) {
    return {{"TAVRO_DISPLAY", "script"}, {"TAVRO_SCRIPT", script}, {"TAVRO_SNAPDIR", snapDir}};
}

std::string SnapRow(const std::string& snapText, int y) {
    std::istringstream in(snapText);
    std::string line;
    for (int i = 1; std::getline(in, line); ++i)
        if (i == y) return line;
    return "";
}

RunResult RunIn(const std::string& program, const std::vector<std::string>& args, const TempDir& d, const Env& env,
                const std::string& input) {
    const std::string inputFile = d.File(".stdin-" + program), outputFile = d.File(".output-" + program);
    WriteBytes(inputFile, input);
    Launch l{program, args, d.path, env, {}, inputFile, outputFile, ""};
    RunResult r;
    r.exitCode = RunProgram(l).exitCode;
    r.output = ReadBytes(outputFile);
    std::filesystem::remove(inputFile), std::filesystem::remove(outputFile);
    return r;
}

Env ScriptEnv(const TempDir& d, const std::string& script) {
    WriteBytes(d.File(".script"), script);
    return ::ScriptEnv(d.File(".script"), d.path.string());
}

Env With(const std::string& name, const std::string& value, Env env) {
    env.emplace_back(name, value);
    return env;
}

std::string Snap(const TempDir& d, const std::string& name) { return ReadBytes(d.File(name + ".txt")); }
