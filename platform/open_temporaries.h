#pragma once
// The temporary files of the replacements in progress, by name, so that a fatal
// signal can remove them before the program ends: a killed run must leave the old
// files and nothing beside them.
#include <signal.h>

#include <string>

// Notes a temporary file; returns its slot, or -1 when none is free (it then
// simply stays unknown to the signal path). Relative names are made absolute, so
// a change of directory does not lose them.
int NoteTemporary(const std::string& path);
// The temporary was renamed or removed.
void ForgetTemporary(int slot);
// Removes every noted temporary. Async-signal-safe: only unlink and plain stores.
void RemoveOpenTemporaries();

// Fatal signals (termination, hang-up, interrupt, faults, file-size and CPU limits)
// remove the noted temporaries, call `restore` (may be null; it must be
// async-signal-safe) and then end the program as the signal would. A signal ignored
// at start stays ignored: the caller chose it (nohup, trap '' XFSZ).
void InstallFatalSignalCleanup(void (*restore)());

// While a hold lasts, the fatal signals that come from outside (termination,
// hang-up, interrupt, quit, file-size and CPU limits) wait; they arrive when it
// ends. A change of several renames is held so that it is never cut in two.
class FatalSignalHold {
public:
    FatalSignalHold();
    ~FatalSignalHold();
    FatalSignalHold(const FatalSignalHold&) = delete;
    FatalSignalHold& operator=(const FatalSignalHold&) = delete;

private:
    sigset_t old_;
};

// Marks the point between two renames of a held change. For the tests, the signal
// numbered in TAVRO_TEST_COMMIT_SIGNAL is sent to the program there, so that it
// arrives exactly in the window a hold must cover.
void CommitStep();
