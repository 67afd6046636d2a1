/*
 * Runs other programs as child processes for the tests and reports how they ended and, where
 * asked, what they wrote. StartChild prepares the forked child from a Launch and replaces it with
 * the program; RunInChild calls a function in the child instead. Input and output travel through
 * files, through pipes that Drive polls, or through a pseudo-terminal that the two RunOnTerminal
 * overloads type into. Children lead their own process group, so KillGroup can reach what they
 * started once a deadline has passed. A child that has been reaped must not be waited for or
 * signalled again, since its pid may be reused.
 */
#include "tests/support/program_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>

// A name with a slash is taken as a path, a bare one is looked for among the test binaries.
// RunTool relies on this: ToolPath hands it a name that contains a slash.
std::string ProgramPath(const std::string& program) {
    return program.find('/') != std::string::npos ? program : std::string(TAVRO_TEST_BIN_DIR) + "/" + program;
}

namespace {
// Standard files the parent prepared (pipes); -1: the launch's own file.
struct ChildFiles {
    int in = -1, out = -1, err = -1;
};

// The standard files stay as they are when the child runs on a pseudo-terminal.
[[noreturn]] void StartChild(const Launch& l, bool onTerminal = false, ChildFiles files = {}) {
    // On a pseudo-terminal forkpty has already made the child a session leader, which leads its
    // own group and may not call setpgid.
    if (!onTerminal) setpgid(0, 0);  // its own group, so a kill reaches what it started
    // The directory changes before the files are opened, so relative input and output paths count
    // from l.dir. The exit codes tell the failures apart: 120 for the directory, 122 for the
    // standard files or the size limit, 121 for a program that could not be executed.
    if (!l.dir.empty() && chdir(l.dir.c_str()) != 0) _exit(120);
    // Removal comes first, so a name in both lists ends up set.
    for (const std::string& n : l.unset) unsetenv(n.c_str());
    for (const auto& [k, v] : l.env) setenv(k.c_str(), v.c_str(), 1);
    if (!onTerminal) {
        const int in = files.in >= 0 ? files.in : open(l.input.c_str(), O_RDONLY);
        const int out = files.out >= 0 ? files.out : open(l.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Without an errors file, standard error shares the descriptor of standard output. Both
        // then use one file position and neither overwrites the other's text.
        const int err = files.err >= 0 ? files.err
                        : l.errors.empty() ? out
                                           : open(l.errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0) _exit(122);
        // The copies made by dup2 do not carry the close-on-exec flag. Descriptors 0 to 2 stay
        // open in the program while the pipe ends from Drive close at the exec.
        dup2(in, 0), dup2(out, 1), dup2(err, 2);
    }
    if (l.fileSize.bytes > 0) {
        const rlimit limit{rlim_t(l.fileSize.bytes), rlim_t(l.fileSize.bytes)};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(122);
    }
    // With the signal ignored, a write past the limit fails with EFBIG and the program has to deal
    // with it; by default the signal would end the program.
    if (l.fileSize.writeFails) signal(SIGXFSZ, SIG_IGN);  // stays ignored across exec
    // The group is given up before the user, because after setuid the process no longer has the
    // right to change its group. This comes after the files are opened, so they are opened with
    // the rights of the test itself. A test that does not run as root skips the step.
    if (l.ordinaryUser && geteuid() == 0) {
        const uid_t nobody = 65534;
        if (setgid(nobody) != 0 || setuid(nobody) != 0) _exit(NotOrdinaryUser);
    }
    if (l.atStart) l.atStart();
    const std::string exe = ProgramPath(l.program);
    // The array points into `exe` and l.args without copying, so both must live until execv.
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const std::string& a : l.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    // Reached only when execv failed. _exit skips the exit handlers and the buffered output that
    // the child inherited from the test.
    _exit(121);
}

// Waits for the child to end; false when the deadline passed first (the child is
// left running for the caller to kill). `status` is what waitpid reported.
bool EndedBy(pid_t pid, std::chrono::steady_clock::time_point deadline, int& status) {
    // The child is looked at before the clock, so one that has already ended is reported properly
    // even when the deadline is past. An error from waitpid also ends the loop and leaves `status`
    // as the caller set it.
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

// The pid must be a real child's, since 0 or a negative number would address other processes. The
// second kill catches a child that has not yet reached its setpgid call and so has no group of
// that number. The final wait removes the zombie.
void KillGroup(pid_t pid) {
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// How a child that leads its own group ends: waited for until the deadline, then
// killed with its group. A program's terminal closes a moment before it has ended.
Outcome OutcomeBy(pid_t pid, std::chrono::steady_clock::time_point deadline) {
    Outcome o;
    int status = 0;
    if (!EndedBy(pid, deadline, status)) {
        o.timedOut = true;
        KillGroup(pid);
        return o;
    }
    NoteEnd(status, o);
    return o;
}
}  // namespace

StartedProgram::StartedProgram(const Launch& launch) {
    // If fork fails, pid_ is -1, which the other methods treat as a program that is not there.
    pid_ = fork();
    if (pid_ == 0) StartChild(launch);
}

StartedProgram::~StartedProgram() { Kill(); }

bool StartedProgram::Running() {
    if (pid_ <= 0 || ended_) return false;
    // This call reaps a child that has ended, so its status is kept in status_ for a later Wait,
    // and ended_ prevents a second waitpid on the same pid.
    ended_ = waitpid(pid_, &status_, WNOHANG) == pid_;
    return !ended_;
}

void StartedProgram::Kill() {
    if (pid_ <= 0) return;
    // A child already reaped by Running gets no signal. Setting pid_ to -1 afterwards makes a
    // further Kill, such as the destructor's, do nothing.
    if (!ended_) KillGroup(pid_);
    pid_ = -1;
    ended_ = false;
}

Outcome StartedProgram::Wait(int seconds) {
    Outcome o;
    if (pid_ <= 0) return o;
    // When Running has already reaped the child, its stored status is used and no waiting takes
    // place.
    int status = status_;
    if (!ended_ && !EndedBy(pid_, std::chrono::steady_clock::now() + std::chrono::seconds(seconds), status)) {
        o.timedOut = true;
        Kill();
        return o;
    }
    // The child is reaped, so the destructor must find nothing left to kill.
    pid_ = -1;
    ended_ = false;
    NoteEnd(status, o);
    return o;
}

namespace {
// Reads what is there without waiting; false at the end of the pipe.
bool ReadSome(int fd, std::string& into) {
    // The descriptor must be non-blocking, or the loop would hang once the pipe is empty.
    char buf[65536];
    for (;;) {
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) {
            into.append(buf, size_t(n));
            continue;
        }
        // A read of 0 bytes is the end of the pipe. EAGAIN means empty for now, and after EINTR
        // the caller's next round tries again.
        return n < 0 && (errno == EAGAIN || errno == EINTR);
    }
}

// Writes what the pipe takes now; false when the reader has gone. SIGPIPE is held
// back from this thread meanwhile and dropped, so the test goes on.
bool WriteSome(int fd, const std::string& bytes, size_t& written) {
    sigset_t pipeSignal, old;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
    bool open = true;
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n > 0) {
            written += size_t(n);
            continue;
        }
        if (n < 0 && errno == EPIPE) {
            // The blocked SIGPIPE is still pending here and would strike as soon as the old mask
            // returns. A wait of zero length takes it away first.
            const timespec none{0, 0};
            sigtimedwait(&pipeSignal, nullptr, &none);
            open = false;
        }
        // Usually the pipe is full: `written` keeps the position and the next call goes on from
        // there.
        break;
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return open;
}

// The -1 makes closing twice harmless and lets Drive use `>= 0` as its test for a pipe that is
// still open.
void CloseFd(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// Runs the launch with the input bytes fed through a pipe and, when `capture`,
// standard output and error collected from pipes.
Captured Drive(const Launch& l, bool capture) {
    Captured c;
    int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1};
    // Close-on-exec matters for the input pipe: a child that kept the writing end of its own
    // standard input would never see the end of it.
    if ((l.inputBytes && pipe2(in, O_CLOEXEC) != 0) ||
        (capture && (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)))
        return c;
    const pid_t pid = fork();
    if (pid == 0) StartChild(l, false, {in[0], out[1], err[1]});
    // The parent must let go of the child's ends, because its own copy of a writing end would keep
    // that pipe from ever reporting its end.
    CloseFd(in[0]), CloseFd(out[1]), CloseFd(err[1]);
    // Only the parent's ends become non-blocking, so a full or empty pipe cannot stall the others.
    // The child's ends keep their ordinary blocking behaviour.
    int feed = in[1], fromOut = out[0], fromErr = err[0];
    for (int fd : {feed, fromOut, fromErr})
        if (fd >= 0) fcntl(fd, F_SETFL, O_NONBLOCK);
    if (pid < 0) {
        CloseFd(feed), CloseFd(fromOut), CloseFd(fromErr);
        return c;
    }
    const std::string none;
    const std::string& bytes = l.inputBytes ? *l.inputBytes : none;
    size_t written = 0;
    if (feed >= 0 && bytes.empty()) CloseFd(feed);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(l.seconds);
    for (;;) {
        pollfd p[3];
        nfds_t n = 0;
        if (feed >= 0) p[n++] = {feed, POLLOUT, 0};
        if (fromOut >= 0) p[n++] = {fromOut, POLLIN, 0};
        if (fromErr >= 0) p[n++] = {fromErr, POLLIN, 0};
        // The short limit brings the loop back to check the child and the deadline. When all pipes
        // are closed but the child still runs, the call is simply a pause of 5 ms.
        poll(p, n, 5);
        // Closing the pipe after the last byte is what gives the child its end of input.
        if (feed >= 0 && (!WriteSome(feed, bytes, written) || written == bytes.size())) CloseFd(feed);
        if (fromOut >= 0 && !ReadSome(fromOut, c.output)) CloseFd(fromOut);
        if (fromErr >= 0 && !ReadSome(fromErr, c.errors)) CloseFd(fromErr);
        int status = 0;
        // The end of the child ends the loop, not the end of the pipes: something it started may
        // still hold them open.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            // All it wrote is in the pipes by now.
            if (fromOut >= 0) ReadSome(fromOut, c.output);
            if (fromErr >= 0) ReadSome(fromErr, c.errors);
            NoteEnd(status, c.outcome);
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            c.outcome.timedOut = true;
            KillGroup(pid);
            break;
        }
    }
    CloseFd(feed), CloseFd(fromOut), CloseFd(fromErr);
    return c;
}
}  // namespace

Outcome RunProgram(const Launch& launch) {
    // Input held in memory needs the pipe loop; output still goes to the launch's files, because
    // nothing is captured.
    if (launch.inputBytes) return Drive(launch, false).outcome;
    StartedProgram p(launch);
    return p.Wait(launch.seconds);
}

Captured RunCaptured(const Launch& launch) { return Drive(launch, true); }

std::string ToolPath(const std::string& name) {
    if (name.find('/') != std::string::npos) return access(name.c_str(), X_OK) == 0 ? name : "";
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        // An empty PATH entry, as in "/bin::/usr/bin", means the current directory.
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        std::error_code ec;
        // Directories usually pass the X_OK test too, so the candidate must also be a regular
        // file.
        if (std::filesystem::is_regular_file(candidate, ec) && access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
}

Captured RunTool(const std::vector<std::string>& argv, const Env& env, int seconds, const std::filesystem::path& dir) {
    Captured c;
    const std::string path = argv.empty() ? "" : ToolPath(argv[0]);
    if (path.empty()) {
        // 127 is the code a shell gives for a command it cannot find; here nothing was started.
        c.outcome.exitCode = 127;
        return c;
    }
    Launch l;
    l.program = path;
    l.args.assign(argv.begin() + 1, argv.end());
    l.dir = dir;
    l.env = env;
    l.seconds = seconds;
    return RunCaptured(l);
}

Outcome RunInChild(const std::function<int()>& body, int seconds) {
    Outcome o;
    const pid_t pid = fork();
    if (pid < 0) return o;
    if (pid == 0) {
        setpgid(0, 0);
        // Whatever the body changes in memory stays in the child, and only the low 8 bits of its
        // result come back: 256 would arrive as 0.
        _exit(body());
    }
    return OutcomeBy(pid, std::chrono::steady_clock::now() + std::chrono::seconds(seconds));
}

namespace {
// True when the X server of display `number` takes a connection on its local socket.
bool XServerAnswers(int number) {
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    // The abstract socket is tried first, then the one in the file system. An abstract name begins
    // with a zero byte and its length is exact: for display 99 the path has 18 characters, so the
    // size is 2 + 1 + 18 = 21, against 20 for the file.
    for (bool abstract : {true, false}) {
        const int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (s < 0) return false;
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::memcpy(a.sun_path + (abstract ? 1 : 0), path.data(), path.size());
        const socklen_t size = socklen_t(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
        const bool connected = connect(s, reinterpret_cast<const sockaddr*>(&a), size) == 0;
        close(s);
        if (connected) return true;
    }
    return false;
}
}  // namespace

VirtualDisplay::VirtualDisplay(const std::string& screen, int seconds) {
    const std::string xvfb = ToolPath("Xvfb");
    if (xvfb.empty()) return;
    // -displayfd: Xvfb takes the first free display and writes its number once it
    // listens. -noreset: without it the server resets whenever its last client
    // leaves (a probe, a tool, an ended program), and a client connecting meanwhile fails.
    Launch l;
    l.program = xvfb;
    l.args = {"-displayfd", "1", "-noreset", "-screen", "0", screen, "-nolisten", "tcp"};
    l.dir = dir_.path;
    l.output = dir_.File("display");
    l.errors = dir_.File("log");
    server_ = std::make_unique<StartedProgram>(l);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline && server_->Running()) {
        const std::string said = ReadBytes(dir_.File("display"));
        // Without the newline the number may be only half written, a "1" that is to become "12".
        // The loop also stops early when the server has ended.
        if (said.find('\n') != std::string::npos && XServerAnswers(std::stoi(said))) {
            number_ = std::stoi(said);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    server_.reset();
}

VirtualDisplay::~VirtualDisplay() {
    if (!server_) return;
    // Asked to end first, so it removes its lock file and socket.
    kill(server_->Pid(), SIGTERM);
    // The server gets up to 250 * 20 ms = 5 s to leave; after that the destructor of
    // StartedProgram kills it.
    for (int i = 0; i < 250 && server_->Running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    server_.reset();
}

std::string VirtualDisplay::Log() const { return ReadBytes(dir_.File("log")); }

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
        // Quiet means 100 ms without output, so the keys are spread out and the program can react
        // to one before the next arrives. A program that never pauses gets no keys here.
        if (poll(&p, 1, 100) <= 0) {
            // A key each time the program has gone quiet.
            if (typed < keys.size() && write(master, &keys[typed], 1) == 1) ++typed;
            continue;
        }
        const ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) break;  // the program closed the terminal: it ended
        run.received.append(buf, size_t(n));
    }
    // Closing the master hangs up the terminal for a program that still runs. OutcomeBy then works
    // with the same deadline, so time already spent is not granted twice.
    close(master);
    run.outcome = OutcomeBy(pid, deadline);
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
        // Sizes are given as height first, then width: cells 16 high and 8 wide on 25 rows of 80
        // columns make an area of "400;640".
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
                // The position moves on even when no answer is sent, so a query the terminal stays
                // silent on is not found again. A query split between two reads is still found:
                // after 100 bytes, one of 5 bytes is searched for again from 96.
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
        // A program that draws without pause never goes quiet, so each step also has a longest
        // wait, counted from the step before it or from the start.
        const bool overdue = next < steps.size() &&
                             Clock::now() - lastStep > std::chrono::milliseconds(steps[next].maxWaitMs);
        if ((quiet || overdue) && next < steps.size()) {
            const TerminalStep& s = steps[next++];
            // Entry i is the amount of output received when step i was sent, so the text after
            // that step begins at that offset.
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
        // Nothing is waiting, and a read would block. After an overdue step there may be output,
        // which is read as usual.
        if (quiet) continue;
        const ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) break;  // the program closed the terminal: it ended
        run.received.append(buf, size_t(n));
        answerer.Answer(run.received, master);
    }
    close(master);
    run.outcome = OutcomeBy(pid, deadline);
    return run;
}

std::vector<std::pair<std::string, std::string>> ScriptEnv(const std::string& script, const std::string& snapDir) {
    return {{"TAVRO_DISPLAY", "script"}, {"TAVRO_SCRIPT", script}, {"TAVRO_SNAPDIR", snapDir}};
}

std::string SnapRow(const std::string& snapText, int y) {
    std::istringstream in(snapText);
    std::string line;
    // Rows count from 1, and a row beyond the end of the text gives an empty string.
    for (int i = 1; std::getline(in, line); ++i)
        if (i == y) return line;
    return "";
}

RunResult RunIn(const std::string& program, const std::vector<std::string>& args, const TempDir& d, const Env& env,
                const std::string& input) {
    const std::string inputFile = d.File(".stdin-" + program), outputFile = d.File(".output-" + program);
    WriteBytes(inputFile, input);
    // The empty last name sends standard error to the output file too, so r.output holds both in
    // the order they were written.
    Launch l{program, args, d.path, env, {}, inputFile, outputFile, ""};
    RunResult r;
    r.exitCode = RunProgram(l).exitCode;
    r.output = ReadBytes(outputFile);
    // Both helper files go away again, so the directory is left with what the program itself made.
    std::filesystem::remove(inputFile), std::filesystem::remove(outputFile);
    return r;
}

Env ScriptEnv(const TempDir& d, const std::string& script) {
    WriteBytes(d.File(".script"), script);
    return ::ScriptEnv(d.File(".script"), d.path.string());
}

Env With(const std::string& name, const std::string& value, Env env) {
    // StartChild sets the variables in order, so a value appended here replaces an earlier one of
    // the same name.
    env.emplace_back(name, value);
    return env;
}

std::string Snap(const TempDir& d, const std::string& name) { return ReadBytes(d.File(name + ".txt")); }
