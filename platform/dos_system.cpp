/*
 * Answers questions about the host: kernel version, clock, memory budget and directories. The
 * clock, the budget and the directory searches consult a TAVRO_ environment variable first and
 * fall back to the system. The budget is pure bookkeeping: one shared record, filled on first use,
 * that callers charge and credit without anything being allocated here. File look-up puts the
 * configuration directory ahead of the data directories and takes the first hit. Working out the
 * configuration directory creates nothing, so EnsureProgramDir has to run before a first write
 * there.
 */
#include "platform/dos_system.h"

#include <pwd.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>

#include "platform/dos_files.h"
#include "platform/dos_paths.h"

void SystemVersion(int& major, int& minor) {
    major = minor = 0;
    utsname u;
    // A release such as "6.8.0-generic" gives 6 and 8; the rest is ignored. If uname fails, both
    // stay 0.
    if (uname(&u) == 0) std::sscanf(u.release, "%d.%d", &major, &minor);
}

bool FpuPresent() {
#if defined(__x86_64__) || defined(__i386__) || defined(__aarch64__) || defined(__arm__) && defined(__ARM_FP)
    return true;
#else
    return false;
#endif
}

namespace {
int DayOfWeek(int y, int m, int d) {
    // Sakamoto's rule; 0 = Sunday.
    static const int t[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    // January and February count with the year before, so a leap day falls at the end of the
    // counted year. For 2024-03-01 the sum is 2024 + 506 - 20 + 5 + 2 + 1 = 2518, and 2518 % 7 =
    // 5, a Friday.
    if (m < 3) y -= 1;
    return (y + y / 4 - y / 100 + y / 400 + t[m - 1] + d) % 7;
}

bool PinnedDate(DateParts& out) {
    const char* s = std::getenv("TAVRO_DATE");
    int y, m, d;
    if (!s || std::sscanf(s, "%d-%d-%d", &y, &m, &d) != 3) return false;
    if (y < 1 || m < 1 || m > 12 || d < 1 || d > 31) return false;
    out = DateParts{y, m, d, DayOfWeek(y, m, d)};
    return true;
}

bool PinnedTime(TimeParts& out) {
    const char* s = std::getenv("TAVRO_TIME");
    int h = 0, mi = 0, se = 0, hu = 0;
    // Three fields are enough: "12:30:05" leaves the hundredths at 0.
    if (!s || std::sscanf(s, "%d:%d:%d.%d", &h, &mi, &se, &hu) < 3) return false;
    if (h < 0 || h > 23 || mi < 0 || mi > 59 || se < 0 || se > 59 || hu < 0 || hu > 99) return false;
    out = TimeParts{h, mi, se, hu};
    return true;
}
}  // namespace

DateParts Today() {
    DateParts d;
    if (PinnedDate(d)) return d;
    time_t now = time(nullptr);
    tm t;
    localtime_r(&now, &t);
    // tm counts years from 1900 and months from 0.
    return DateParts{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_wday};
}

TimeParts TimeOfDay() {
    TimeParts p;
    if (PinnedTime(p)) return p;
    timeval tv;
    gettimeofday(&tv, nullptr);
    tm t;
    localtime_r(&tv.tv_sec, &t);
    return TimeParts{t.tm_hour, t.tm_min, t.tm_sec, int(tv.tv_usec / 10000)};
}

// ---- memory budget ----

namespace {
// Far beyond what the largest model needs, and within a 32-bit count of bytes.
constexpr size_t kBudgetCap = size_t(1) << 30;

size_t AvailableFromSystem() {
    std::ifstream in("/proc/meminfo");
    std::string key;
    size_t kb = 0;
    while (in >> key) {
        // The number is read only after the wanted key; for other keys the rest of the line is
        // skipped, so the next word read is a key again.
        if (key == "MemAvailable:" && in >> kb) break;
        in.ignore(INT_MAX, '\n');
    }
    size_t bytes = kb * 1024;
    // Zero means the figure could not be read, and the cap then stands in for it.
    if (bytes == 0 || bytes > kBudgetCap) bytes = kBudgetCap;
    return bytes;
}

size_t LimitFromEnvironment() {
    const char* s = std::getenv("TAVRO_MEMORY");
    if (s && *s) {
        char* end = nullptr;
        errno = 0;
        unsigned long long v = std::strtoull(s, &end, 10);
        // The whole text must be a number: "64K" stops at the K and falls back to the system's
        // figure. strtoull negates a leading minus instead of failing, so "-1" would otherwise
        // become a huge limit.
        if (end && *end == 0 && errno == 0 && s[0] != '-') return v > kBudgetCap ? kBudgetCap : size_t(v);
    }
    return AvailableFromSystem();
}

struct Budget {
    bool ready = false;
    size_t limit = 0;
    size_t used = 0;
};

Budget& TheBudget() {
    static Budget b;
    if (!b.ready) {
        b.limit = LimitFromEnvironment();
        b.used = 0;
        b.ready = true;
    }
    return b;
}
}  // namespace

size_t MemAvail() {
    Budget& b = TheBudget();
    return b.limit - b.used;
}

size_t MaxAvail() { return MemAvail(); }

bool MemTake(size_t bytes) {
    Budget& b = TheBudget();
    // Comparing with the remainder avoids the overflow that used + bytes could hit. It relies on
    // used never exceeding limit: with 900 of 1000 used, 100 is granted and 101 refused.
    if (bytes > b.limit - b.used) return false;
    b.used += bytes;
    return true;
}

void MemGive(size_t bytes) {
    Budget& b = TheBudget();
    // Giving back more than was taken stops at 0 instead of wrapping round.
    b.used = bytes > b.used ? 0 : b.used - bytes;
}

void MemReset(size_t limit) {
    Budget& b = TheBudget();
    // An explicit limit is taken as it is, without kBudgetCap.
    b.limit = limit ? limit : LimitFromEnvironment();
    b.used = 0;
}

// ---- directories ----

namespace {
std::string WithSlash(std::string d) {
    if (d.empty() || d.back() != '/') d += '/';
    return d;
}

bool IsDirectory(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The directories of a path that are missing; a configuration directory made here
// is the user's alone.
void MakeDirs(const std::string& path) {
    // Tries each prefix in turn, parents first: "/a/b" makes "/a", then "/a/b". For those that
    // exist mkdir just fails, and its result is ignored.
    for (size_t i = 1; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/') mkdir(path.substr(0, i).c_str(), 0700);
}

// The user's home: $HOME, else the password database's entry.
std::string HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir == '/') return pw->pw_dir;
    return "";
}
}  // namespace

std::string ExecutableDir() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return DosCurrentDir();
    // readlink writes no terminating zero, so the length comes from n.
    std::string exe(buf, size_t(n));
    return exe.substr(0, exe.rfind('/') + 1);
}

std::string ProgramName() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "tavro";
    std::string path(buf, size_t(n));
    return path.substr(path.rfind('/') + 1);
}

// The user's configuration lives where every desktop program keeps its own; the
// directory of the executable is never written (it is a bin directory once installed).
std::string ProgramDir() {
    if (const char* home = std::getenv("TAVRO_HOME"); home && *home) return WithSlash(ExpandPath(home));
    std::string base;
    // A relative XDG_CONFIG_HOME is passed over in favour of the home directory.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') base = xdg;
    else if (std::string home = HomeDir(); !home.empty()) base = WithSlash(home) + ".config";
    else return DosCurrentDir();
    return WithSlash(base) + "tavro/";
}

void EnsureProgramDir() {
    std::string dir = ProgramDir();
    if (dir.empty() || IsDirectory(dir)) return;
    MakeDirs(dir.substr(0, dir.size() - 1));
}

std::vector<std::string> DataDirs() {
    std::vector<std::string> dirs;
    if (const char* list = std::getenv("TAVRO_DATA_DIRS")) {
        std::string s = list;
        for (size_t start = 0; start <= s.size();) {
            // With no further colon, find gives npos and min cuts it to the end of the list. Empty
            // items are dropped: "a::b" yields "a/" and "b/".
            size_t end = std::min(s.find(':', start), s.size());
            if (end > start) dirs.push_back(WithSlash(s.substr(start, end - start)));
            start = end + 1;
        }
        return dirs;
    }
    std::string exe = ExecutableDir();
    return {exe, exe + "../share/tavro/", "/usr/local/share/tavro/", "/usr/share/tavro/"};
}

std::string FindDataFileIn(const std::string& name, const std::vector<std::string>& dirs) {
    for (const std::string& d : dirs) {
        if (d.empty() || !IsDirectory(d)) continue;
        std::string p = ResolveCase(WithSlash(d) + name);
        // ResolveCase also returns a path when nothing matches, so existence is tested separately.
        if (FileExistsAt(p)) return p;
    }
    return "";
}

std::string FindDataFile(const std::string& name) {
    std::vector<std::string> dirs = DataDirs();
    dirs.insert(dirs.begin(), ProgramDir());
    return FindDataFileIn(name, dirs);
}

