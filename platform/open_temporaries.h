#pragma once
// The temporary files of the replacements in progress, by name, so that a fatal
// signal can remove them before the program ends: a killed run must leave the old
// files and nothing beside them.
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
