#include "platform/file_lookup.h"

#include <vector>

#include "platform/dos_files.h"
#include "platform/dos_paths.h"

namespace {
// Runs a look-up that leaves no error code behind for later checks; a result
// pending before it stays pending.
template <class LookUp>
auto KeepingPending(LookUp lookUp) {
    Status pending = IoStatus();
    auto found = lookUp();
    IOResult();
    if (!pending.Ok()) SetIOResult(pending.IoCode(), pending.File());
    return found;
}
}  // namespace

bool FileExists(const std::string& name) {
    return KeepingPending([&] { return !name.empty() && FileExistsAt(name); });
}

int64_t FileSizeOf(const std::string& name) {
    std::vector<DirEntry> found = KeepingPending([&] { return FindFiles(name, AttrDirectory); });
    return found.empty() ? 0 : int64_t(found.front().size);
}

// Whole, however long: a directory cut to a DOS length would name another one.
std::string CurrentDirOf(int drive) { return DosCurrentDir(drive); }

void ChangeDir(const std::string& path) { DosChangeDir(path); }
