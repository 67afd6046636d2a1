#include "platform/file_lookup.h"

#include <vector>

#include "platform/dos_files.h"
#include "platform/dos_paths.h"

bool FileExists(const std::string& name) {
    int pending = IOResult();
    bool found = !name.empty() && FileExistsAt(name);
    IOResult();
    if (pending) SetIOResult(pending);
    return found;
}

int64_t FileSizeOf(const std::string& name) {
    int pending = IOResult();
    std::vector<DirEntry> found = FindFiles(name, AttrDirectory);
    IOResult();  // no error code is left behind for later checks
    if (pending) SetIOResult(pending);
    return found.empty() ? 0 : int64_t(found.front().size);
}

std::string CurrentDirOf(int drive) { return DosCurrentDir(drive).substr(0, 79); }

void ChangeDir(const std::string& path) { DosChangeDir(path); }
