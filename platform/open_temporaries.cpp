#include "platform/open_temporaries.h"

#include <limits.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>

namespace {
// A rewrite keeps at most a few files open at once (report and plot file of an
// analysis); the slots are fixed so the signal handler never meets an allocation.
constexpr int kSlots = 16;
constexpr size_t kNameBytes = PATH_MAX + 16;

struct Slot {
    volatile sig_atomic_t used = 0;
    char name[kNameBytes];
};
Slot g_slots[kSlots];

void (*volatile g_restore)() = nullptr;

void OnFatalSignal(int sig) {
    RemoveOpenTemporaries();  // the old files stay; their unfinished replacements go
    if (void (*restore)() = g_restore) restore();
    signal(sig, SIG_DFL);
    raise(sig);
}
}  // namespace

int NoteTemporary(const std::string& path) {
    std::string full = path;
    if (full.empty() || full[0] != '/') {
        char cwd[PATH_MAX];
        if (!getcwd(cwd, sizeof cwd)) return -1;
        full = std::string(cwd) + "/" + full;
    }
    if (full.size() >= kNameBytes) return -1;
    for (int i = 0; i < kSlots; ++i) {
        if (g_slots[i].used) continue;
        std::memcpy(g_slots[i].name, full.c_str(), full.size() + 1);
        std::atomic_signal_fence(std::memory_order_seq_cst);  // the name is whole before the slot counts
        g_slots[i].used = 1;
        return i;
    }
    return -1;
}

void ForgetTemporary(int slot) {
    if (slot >= 0 && slot < kSlots) g_slots[slot].used = 0;
}

void RemoveOpenTemporaries() {
    for (Slot& s : g_slots) {
        if (!s.used) continue;
        unlink(s.name);
        s.used = 0;
    }
}

void InstallFatalSignalCleanup(void (*restore)()) {
    g_restore = restore;
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGXFSZ, SIGXCPU}) {
        struct sigaction now {};
        if (sigaction(sig, nullptr, &now) == 0 && now.sa_handler == SIG_IGN) continue;
        signal(sig, OnFatalSignal);
    }
}

FatalSignalHold::FatalSignalHold() {
    sigset_t held;
    sigemptyset(&held);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ, SIGXCPU}) sigaddset(&held, sig);
    pthread_sigmask(SIG_BLOCK, &held, &old_);
}

FatalSignalHold::~FatalSignalHold() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }

void CommitStep() {
    static const int sig = [] {
        const char* v = std::getenv("TAVRO_TEST_COMMIT_SIGNAL");
        return v ? std::atoi(v) : 0;
    }();
    if (sig > 0) kill(getpid(), sig);
}
