#include "platform/dos_paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <climits>
#include <strings.h>

#include "platform/io_result.h"
#include "platform/text_screen.h"

namespace {
// lstat does not follow links, so a dangling link counts as existing and keeps its exact spelling.
bool Exists(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// Runs of '/' give no empty parts: "/a//b/" yields a and b. Leading and trailing slashes are lost,
// so callers test for them on the original path.
std::vector<std::string> SplitComponents(const std::string& path) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (c == '/') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

// The entry of a directory whose name equals the given one ignoring case, or "".
std::string FindCaseless(const std::string& dir, const std::string& name) {
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return "";
    std::string found;
    // When several entries differ only in case, the first in directory order wins.
    while (dirent* e = readdir(d)) {
        if (strcasecmp(e->d_name, name.c_str()) == 0) {
            found = e->d_name;
            break;
        }
    }
    closedir(d);
    return found;
}

int DirErrorCode(int err) {
    if (err == ENOENT || err == ENOTDIR) return 3;
    return IOCodeFromErrno(err, false);
}
}  // namespace

PathParts SplitPath(const std::string& path) {
    PathParts p;
    size_t slash = path.rfind('/');
    size_t start = slash == std::string::npos ? 0 : slash + 1;
    p.dir = path.substr(0, start);
    std::string file = path.substr(start);
    // Only the last dot splits: "a/b.tar.gz" gives "a/", "b.tar" and ".gz", and ".rc" gives an
    // empty name with extension ".rc". Joining the three parts always restores the input, which
    // FindFiles relies on.
    size_t dot = file.rfind('.');
    if (dot == std::string::npos) {
        p.name = file;
    } else {
        p.name = file.substr(0, dot);
        p.ext = file.substr(dot);
    }
    return p;
}

// Works on the text alone, without looking at the disk or following links: "/a/./b/../c" becomes
// "/a/c". A ".." at the root is dropped.
std::string ExpandPath(const std::string& path) {
    std::string full = (!path.empty() && path[0] == '/') ? path : DosCurrentDir() + path;
    std::vector<std::string> out;
    for (const std::string& c : SplitComponents(full)) {
        if (c == ".") continue;
        if (c == "..") {
            if (!out.empty()) out.pop_back();
            continue;
        }
        out.push_back(c);
    }
    std::string result;
    for (const std::string& c : out) result += "/" + c;
    if (result.empty()) return "/";
    bool trailing = !path.empty() && path.back() == '/';
    if (trailing) result += '/';
    return result;
}

std::string ResolveCase(const std::string& path) {
    if (path.empty()) return path;
    const bool ascii = std::all_of(path.begin(), path.end(), [](char c) { return (unsigned char)c < 0x80; });
    if (ascii && Exists(path)) return path;
    bool absolute = path[0] == '/';
    std::vector<std::string> parts = SplitComponents(path);
    std::string built = absolute ? "/" : "";
    size_t i = 0;
    for (; i < parts.size(); ++i) {
        const std::string& typed = parts[i];
        // Typed names are CP437, the disk's are UTF-8; bytes that are no UTF-8 may
        // also name a file of an older system as they are.
        const std::string c = DiskName(typed);
        std::string candidate = built + c;
        if (c == "." || c == ".." || Exists(candidate)) {
            built = candidate + "/";
            continue;
        }
        if (typed != c && Exists(built + typed)) {
            built += typed + "/";
            continue;
        }
        std::string match = FindCaseless(built, c);
        if (match.empty() && typed != c) match = FindCaseless(built, typed);
        if (match.empty()) break;
        built += match + "/";
    }
    // Whatever could not be matched keeps the spelling it was given, in UTF-8.
    for (; i < parts.size(); ++i) built += DiskName(parts[i]) + "/";
    bool trailing = path.back() == '/';
    if (!trailing && built.size() > 1) built.pop_back();
    return built;
}

std::string DosCurrentDir(int) {
    char buf[PATH_MAX];
    if (!getcwd(buf, sizeof buf)) return "";  // the caller reports that no directory could be established
    std::string dir = NameFromDisk(buf);
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

void DosChangeDir(const std::string& path) {
    std::string p = path;
    if (p.size() > 1 && p.back() == '/') p.pop_back();
    if (p.empty()) {
        SetIOResult(3);
        return;
    }
    if (chdir(ResolveCase(p).c_str()) != 0) SetIOResult(DirErrorCode(errno), path);
}

// Existing parents get their case on disk while a new last part keeps its given spelling. A
// directory that differs only in case resolves to the existing one, so mkdir fails with EEXIST and
// the result is 5.
void DosMakeDir(const std::string& path) {
    if (mkdir(ResolveCase(path).c_str(), 0777) != 0)
        SetIOResult(errno == EEXIST ? 5 : DirErrorCode(errno));
}

void DosRemoveDir(const std::string& path) {
    std::string p = ResolveCase(path);
    char target[PATH_MAX], cwd[PATH_MAX];
    // Both realpath and getcwd give absolute names free of links, so the current directory is
    // recognised however it was spelled. If either call fails, the decision is left to rmdir.
    if (realpath(p.c_str(), target) && getcwd(cwd, sizeof cwd) && std::string(target) == cwd) {
        SetIOResult(16);
        return;
    }
    if (rmdir(p.c_str()) != 0)
        SetIOResult(errno == ENOTEMPTY || errno == EEXIST ? 5 : DirErrorCode(errno));
}

namespace {
bool SameLetter(char a, char b) { return tolower((unsigned char)a) == tolower((unsigned char)b); }

// '*' any run, '?' any one character. On a mismatch only the last '*' takes one
// more character, which is enough and keeps the work at name length times pattern
// length for any number of stars.
bool MatchFrom(const char* p, const char* n) {
    const char* afterStar = nullptr;  // pattern just after the last '*'
    const char* starTook = nullptr;   // where that '*' stopped taking the name
    while (*n) {
        if (*p == '*') {
            afterStar = ++p;
            starTook = n;
        } else if (*p && (*p == '?' || SameLetter(*p, *n))) {
            ++p;
            ++n;
        } else if (afterStar) {
            p = afterStar;
            n = ++starTook;
        } else {
            return false;
        }
    }
    while (*p == '*') ++p;
    return *p == 0;
}
}  // namespace

bool WildcardMatch(const std::string& pattern, const std::string& name) {
    if (MatchFrom(pattern.c_str(), name.c_str())) return true;
    // As on DOS, "NAME.*" also finds NAME without an extension.
    if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
        name.find('.') == std::string::npos)
        return MatchFrom(pattern.substr(0, pattern.size() - 2).c_str(), name.c_str());
    return false;
}

std::vector<DirEntry> FindFiles(const std::string& pattern, int attributes) {
    std::vector<DirEntry> found;
    PathParts parts = SplitPath(pattern);
    std::string dir = parts.dir.empty() ? "" : ResolveCase(parts.dir);
    // Matched against the names as the program shows them: a pattern from the
    // command line comes in UTF-8, a typed one in CP437 already.
    std::string namePattern = NameFromDisk(parts.name + parts.ext);
    DIR* d = opendir(dir.empty() ? "." : dir.c_str());
    if (!d) {
        SetIOResult(DirErrorCode(errno));
        return found;
    }
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        if (name[0] == '.' && !(attributes & AttrHidden)) continue;
        const std::string shown = NameFromDisk(name);  // as typed and shown: CP437
        if (!WildcardMatch(namePattern, shown)) continue;
        struct stat st;
        if (stat((dir + name).c_str(), &st) != 0) continue;  // dangling link
        bool isDir = S_ISDIR(st.st_mode);
        if (isDir && !(attributes & AttrDirectory)) continue;
        found.push_back(DirEntry{shown, uint64_t(st.st_size), isDir, int64_t(st.st_mtime)});
    }
    closedir(d);
    return found;
}

int64_t DiskSize(int) {
    struct statvfs s;
    if (statvfs(".", &s) != 0) return -1;
    // f_blocks counts units of f_frsize, not f_bsize; widening before the multiplication keeps
    // large disks from overflowing 32 bits.
    return int64_t(s.f_blocks) * int64_t(s.f_frsize);
}

int64_t DiskFree(int) {
    struct statvfs s;
    if (statvfs(".", &s) != 0) return -1;
    // f_bavail leaves out blocks reserved for the superuser, so this can be less than the total of
    // unused blocks.
    return int64_t(s.f_bavail) * int64_t(s.f_frsize);
}
