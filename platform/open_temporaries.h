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
