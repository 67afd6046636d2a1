#pragma once
// Paths and directories, DOS rules mapped to POSIX: '/' separates, directory parts
// keep their case, and every component is looked up case-insensitively when it does
// not exist exactly (so CASE1.Z3E finds case1.z3e). No drive letters: "A:NAME" is a
// plain name.
#include <cstdint>
#include <string>
#include <vector>

struct PathParts {
    std::string dir;   // with trailing '/', or empty
    std::string name;  // without extension
    std::string ext;   // with the leading '.', or empty
};
PathParts SplitPath(const std::string& path);

// Absolute, normalised form of a path relative to the current directory.
std::string ExpandPath(const std::string& path);
// The existing path that matches component by component ignoring case where no exact
// component exists; what matches nothing keeps its spelling. The result is the
// disk's spelling (UTF-8) of the program's (CP437) path.
std::string ResolveCase(const std::string& path);

// Current directory, always ending in '/'. Drive 0 (or any) is the current file system.
std::string DosCurrentDir(int drive = 0);
// Changes the current directory; a trailing '/' is removed first unless the path is "/".
// Sets the pending I/O result (3 when not found).
void DosChangeDir(const std::string& path);
void DosMakeDir(const std::string& path);
void DosRemoveDir(const std::string& path);

// Directory search with '*' and '?' (case-insensitive on the name part) in the file
// system's order. Attributes follow DOS: directories are listed only when asked for.
struct DirEntry {
    std::string name;   // as the program shows it (CP437 where the disk's UTF-8 name has it)
    uint64_t size = 0;
    bool isDir = false;
    int64_t mtime = 0;  // seconds since the epoch
};
constexpr int AttrHidden = 0x02;     // names starting with a dot
constexpr int AttrDirectory = 0x10;
constexpr int AttrAnyFile = 0x3F;
std::vector<DirEntry> FindFiles(const std::string& pattern, int attributes = 0);
bool WildcardMatch(const std::string& pattern, const std::string& name);  // DOS-style, case-insensitive

// Size and free space in bytes of the file system of the current directory.
int64_t DiskSize(int drive = 0);
int64_t DiskFree(int drive = 0);
