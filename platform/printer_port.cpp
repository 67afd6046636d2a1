#include "platform/printer_port.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "platform/dos_paths.h"
#include "platform/text_format.h"

extern char** environ;

namespace {
constexpr int kWriteFault = 160;
constexpr int kSliceMs = 50;  // how often Esc is asked while waiting

using Clock = std::chrono::steady_clock;
}  // namespace

std::string PrinterDestination(const std::string& port) {
    std::string name = UpperText(port);
    if (name.size() && name.back() == ':') name.pop_back();
    std::string var = "TAVRO_" + name;
    if (const char* v = std::getenv(var.c_str()); v && *v) return v;
    if (name == "LPT1" && access("/usr/bin/lp", X_OK) == 0) return "|lp";
    return "";
}

PrinterPort::PrinterPort(const std::string& port, std::function<bool()> cancelled, int waitMs)
    : port_(port), cancelled_(std::move(cancelled)), waitMs_(waitMs) {}

PrinterPort::~PrinterPort() {
    failed_ = true;  // nobody reads the result any more: do not wait for the spooler
    Close();
}

int PrinterPort::Fault() {
    failed_ = true;
    return kWriteFault;
}

int PrinterPort::Open() {
    Close();
    failed_ = false;
    std::string dest = PrinterDestination(port_);
    if (dest.empty()) return Fault();
    if (dest[0] == '|') return StartSpooler(dest.substr(1));
    // A FIFO without a reader fails at once instead of waiting for one.
    fd_ = open(ResolveCase(dest).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    return fd_ >= 0 ? 0 : Fault();
}

// The command runs through the shell in a process group of its own, so a stuck
// pipeline can be stopped as a whole; it reads the job from a pipe.
int PrinterPort::StartSpooler(const std::string& command) {
    signal(SIGPIPE, SIG_IGN);  // a spooler that dies must give a write fault, not end the program
    int p[2];
    if (pipe2(p, O_CLOEXEC) != 0) return Fault();
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, p[0], 0);
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETPGROUP);
    const char* argv[] = {"sh", "-c", command.c_str(), nullptr};
    pid_t pid = -1;
    int rc = posix_spawn(&pid, "/bin/sh", &actions, &attr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    close(p[0]);
    if (rc != 0) {
        close(p[1]);
        return Fault();
    }
    spooler_ = pid;
    fd_ = p[1];
    fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    return 0;
}

// Waits until the destination takes bytes again; false after waitMs without, or
// when the user cancels.
bool PrinterPort::WaitWritable() {
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs_);
    while (Clock::now() < deadline) {
        pollfd pfd{fd_, POLLOUT, 0};
        int n = poll(&pfd, 1, kSliceMs);
        if (n > 0) return true;
        if (n < 0 && errno != EINTR) return false;
        if (cancelled_ && cancelled_()) return false;
    }
    return false;
}

int PrinterPort::Write(const std::string& bytes) {
    if (fd_ < 0 || failed_) return Fault();
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += size_t(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitWritable()) return Fault();
        } else {
            return Fault();  // EPIPE from a spooler that ended, ENOSPC from a full device, ...
        }
    }
    return 0;
}

// Waits for the spooler to end, at most waitMs and while the user does not cancel;
// a spooler that does not end in time, or after a failed job, is stopped.
int PrinterPort::EndSpooler() {
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs_);
    int status = 0;
    pid_t got = 0;
    while (!failed_ && (got = waitpid(spooler_, &status, WNOHANG)) == 0) {
        if (Clock::now() >= deadline || (cancelled_ && cancelled_())) break;
        poll(nullptr, 0, kSliceMs);
    }
    if (got != spooler_) {
        kill(-spooler_, SIGKILL);
        kill(spooler_, SIGKILL);
        while (waitpid(spooler_, &status, 0) < 0 && errno == EINTR) {
        }
        failed_ = true;
    }
    spooler_ = -1;
    bool ok = !failed_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return ok ? 0 : Fault();
}

int PrinterPort::Close() {
    if (fd_ < 0) return 0;
    int code = close(fd_) == 0 || errno == EINTR ? 0 : Fault();
    fd_ = -1;
    if (spooler_ > 0 && EndSpooler() != 0) code = kWriteFault;
    if (failed_) code = kWriteFault;
    return code;
}
