#include "platform/dos_files.h"

#include <fcntl.h>
#include <stdio_ext.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/dos_paths.h"
#include "platform/open_temporaries.h"

namespace {
constexpr int kNotOpen = 103, kNotForInput = 104, kNotForOutput = 105;
constexpr int kReadError = 100, kBadNumber = 106;
constexpr size_t kLongestNumber = 255;  // a number is a text, and no text is longer

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

mode_t NewFileMode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}
}  // namespace

namespace {
// A file is read and written by one thread only. Once the analysis has started its
// workers, stdio would otherwise lock the stream for every character read.
void OwnStream(FILE* f) { __fsetlocking(f, FSETLOCKING_BYCALLER); }
}  // namespace

int OpenRegularFile(const std::string& path, int flags, FILE*& f) {
    f = nullptr;
    bool writing = (flags & O_ACCMODE) != O_RDONLY;
    // Without O_NONBLOCK a FIFO would block here until someone opened its other end.
    int fd = open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return errno == ENXIO ? 5 : IOCodeFromErrno(errno, writing);
    struct stat st;
    int code = 0;
    if (fstat(fd, &st) != 0) code = IOCodeFromErrno(errno, writing);
    else if (!S_ISREG(st.st_mode)) code = 5;  // a directory, FIFO, device or socket
    else if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) code = IOCodeFromErrno(errno, writing);
    if (code == 0) {
        const char* mode = (flags & O_ACCMODE) == O_RDWR ? "r+b" : (flags & O_APPEND) ? "ab" : writing ? "wb" : "rb";
        f = fdopen(fd, mode);
        if (!f) code = IOCodeFromErrno(errno, writing);
        else OwnStream(f);
    }
    if (code != 0) close(fd);
    return code;
}

// ---- the state both file kinds share ----

void FileCore::Fail(int code) {
    failed = true;
    if (failCode == 0) failCode = code;
    SetIOResult(code, path);
}

bool FileCore::Blocked() const { return failed && IOPending(); }

bool FileCore::Usable() {
    if (Blocked()) return false;
    if (!f) {
        Fail(kNotOpen);
        return false;
    }
    return true;
}

// Closes what is open and forgets the last file's failure.
void FileCore::Restart() {
    if (f) Close();
    Settle(false);
    failed = false;
    failCode = 0;
    writing = false;
    tempPath.clear();
}

void FileCore::OpenExisting(const char* mode, bool readOnlyFallback) {
    Restart();
    std::string p = ResolveCase(path);
    bool update = std::strchr(mode, '+') != nullptr;
    int code = OpenRegularFile(p, update ? O_RDWR : O_RDONLY, f);
    if ((code == 5 || code == 150) && update && readOnlyFallback) code = OpenRegularFile(p, O_RDONLY, f);
    if (code != 0) Fail(code);
}

void FileCore::OpenAppend() {
    Restart();
    int code = OpenRegularFile(ResolveCase(path), O_WRONLY | O_APPEND | O_CREAT, f);
    if (code != 0) {
        Fail(code);
        return;
    }
    writing = true;
}

namespace {
// Opens a temporary file beside target with the owner, group and mode the replaced
// file has, as far as the process may set them (or a new file's mode). Returns 0 or an I/O result code.
int OpenTemporary(const std::string& target, const struct stat* old, FILE*& f, std::string& tempPath, int& slot) {
    std::string temp = target + ".~XXXXXX";
    int fd = mkostemp(temp.data(), O_CLOEXEC);  // a spooler started meanwhile must not inherit it
    if (fd < 0) return errno == ENOENT ? 3 : IOCodeFromErrno(errno, true);
    slot = NoteTemporary(temp);
    if (old && fchown(fd, old->st_uid, old->st_gid) != 0 && fchown(fd, uid_t(-1), old->st_gid) != 0) {
        // Not permitted: the replacement is the user's own, as a new file would be.
    }
    fchmod(fd, old ? (old->st_mode & 07777) : NewFileMode());  // after the owner, which may clear set-id bits
    f = fdopen(fd, "wb");
    if (f) OwnStream(f);
    if (!f) {
        int code = IOCodeFromErrno(errno, true);
        close(fd);
        unlink(temp.c_str());
        ForgetTemporary(slot);
        slot = -1;
        return code;
    }
    tempPath = temp;
    return 0;
}
}  // namespace

void FileCore::OpenRewrite() {
    Restart();
    target = ResolveCase(path);
    struct stat st;
    bool exists = stat(target.c_str(), &st) == 0;
    int code = 0;
    if (exists && !S_ISREG(st.st_mode)) {
        // Only files are replaced: a directory, FIFO or device is no model, and
        // writing one in place could block for ever or feed a device.
        code = 5;
    } else if (exists && access(target.c_str(), W_OK) != 0) {
        // A file the user made read-only stays as it is, as an open for writing would.
        code = 5;
    } else {
        char real[PATH_MAX];
        if (exists && realpath(target.c_str(), real)) target = real;  // keep symlinks intact
        code = OpenTemporary(target, exists ? &st : nullptr, f, tempPath, tempSlot);
    }
    if (code != 0) {
        Fail(code);
        return;
    }
    writing = true;
}

// Flushes, syncs (a rewrite that is kept) and closes. Returns 0 or the failure's code.
int FileCore::SyncAndClose(bool discard) {
    int code = 0;
    if (fflush(f) != 0 || ferror(f)) code = IOCodeFromErrno(errno, true);
    if (code == 0 && !discard && !tempPath.empty() && fsync(fileno(f)) != 0) code = IOCodeFromErrno(errno, true);
    if (fclose(f) != 0 && code == 0) code = IOCodeFromErrno(errno, true);
    f = nullptr;
    return code;
}

// Renames the temporary over the target, or removes it; 0 or the rename's code.
int FileCore::Settle(bool rename) {
    if (tempPath.empty()) return 0;
    int code = 0;
    if (!rename) {
        unlink(tempPath.c_str());
    } else if (::rename(tempPath.c_str(), target.c_str()) != 0) {
        code = IOCodeFromErrno(errno, true);
        unlink(tempPath.c_str());
    }
    ForgetTemporary(tempSlot);  // only now: a signal before the rename must still find it
    tempSlot = -1;
    tempPath.clear();
    return code;
}

// Closes; renames the temporary over the target only when discard is false and
// everything succeeded. Returns 0 or the failure's code.
int FileCore::FinishRewrite(bool discard) {
    int code = SyncAndClose(discard);
    int renamed = Settle(!discard && code == 0);
    return code != 0 ? code : renamed;
}

int FileCore::Seal() {
    if (!f || !writing || tempPath.empty()) return Close();  // nothing to hold back
    int code = SyncAndClose(failCode != 0);
    if (code == 0) code = failCode;
    writing = false;
    if (code != 0) {
        Settle(false);
        SetIOResult(code, path);
    }
    return code;
}

int FileCore::Commit() {
    int code = Settle(true);
    if (code != 0) SetIOResult(code, path);
    return code;
}

int CloseTogether(FileCore& first, FileCore& second) {
    int code = first.Seal();
    if (code == 0) code = second.Seal();
    if (code != 0 || !first.Sealed() || !second.Sealed()) {
        first.Discard();
        second.Discard();
        return code;
    }
    // The renames are one step: a fatal signal waits until both files are in place
    // or both old files are back.
    FatalSignalHold hold;
    // The first is swapped with its old file, so the old one can come back when the
    // second cannot be renamed; without an old file there is nothing to swap.
    const std::string firstTemp = first.tempPath, firstTarget = first.target;
    bool swapped = renameat2(AT_FDCWD, firstTemp.c_str(), AT_FDCWD, firstTarget.c_str(), RENAME_EXCHANGE) == 0;
    bool wasNew = !swapped && errno == ENOENT;
    if (swapped) {
        // Its temporary name now holds the old file, which no cleanup may remove.
        ForgetTemporary(first.tempSlot);
        first.tempSlot = -1;
    }
    if (!swapped && (code = first.Commit()) != 0) {
        second.Discard();
        return code;
    }
    CommitStep();
    code = second.Commit();
    if (code != 0) {
        if (swapped) renameat2(AT_FDCWD, firstTemp.c_str(), AT_FDCWD, firstTarget.c_str(), RENAME_EXCHANGE);
        else if (wasNew) unlink(firstTarget.c_str());
    }
    first.Discard();  // after a swap the temporary holds the old file, or the undone new one
    return code;
}

int FileCore::Close() {
    if (!f) {
        Fail(kNotOpen);
        return kNotOpen;
    }
    int code = 0;
    if (writing || readErrors) {
        code = FinishRewrite(writing && failCode != 0);
        if (code == 0 && writing) code = failCode;
    } else {
        fclose(f);
        f = nullptr;
    }
    writing = false;
    if (code != 0) SetIOResult(code, path);
    return code;
}

void FileCore::Discard() {
    if (f) FinishRewrite(true);
    else Settle(false);  // a sealed rewrite that is not to replace its old file
}

// ---- TextFile ----

bool TextFile::CanRead() {
    if (!core_.Usable()) return false;
    if (core_.writing) core_.Fail(kNotForInput);
    return !core_.writing;
}

bool TextFile::CanWrite() {
    if (!core_.Usable()) return false;
    if (!core_.writing) core_.Fail(kNotForOutput);
    return core_.writing;
}

// A Ctrl-Z ends a text file, as DOS editors wrote it.
int TextFile::Peek() {
    int c = getc(core_.f);
    if (c == EOF) {
        if (ferror(core_.f)) core_.Fail(kReadError);
        return EOF;
    }
    ungetc(c, core_.f);
    return c == 26 ? EOF : c;
}

int TextFile::Get() {
    int c = Peek();
    if (c != EOF) getc(core_.f);
    return c;
}

// Skips blanks and line ends, then takes the characters up to the next blank or
// control character. Empty when the file ended first (result 100 is set) or when
// the token is longer than any number (106 is set; the token is passed over
// without being kept, however long it is).
std::string TextFile::NumberToken() {
    while (IsBlank(Peek())) Get();
    std::string token;
    int c = Peek();
    if (c == EOF) {
        core_.Fail(kReadError);
        return token;
    }
    if (c <= ' ') {
        Get();  // a stray control character: never stall on it
        token.push_back(char(c));
        return token;
    }
    bool tooLong = false;
    while ((c = Peek()) != EOF && c > ' ') {
        Get();
        if (token.size() < kLongestNumber) token.push_back(char(c));
        else tooLong = true;
    }
    if (!tooLong) return token;
    core_.Fail(kBadNumber);
    return "";
}

namespace {
bool ParseWhole(const std::string& t, long& value) {
    size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
    if (i == t.size()) return false;
    long long v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        v = v * 10 + (t[i] - '0');
        if (v > 2147483648LL) return false;
    }
    if (t[0] == '-') v = -v;
    if (v > INT_MAX || v < INT_MIN) return false;
    value = long(v);
    return true;
}

size_t SkipDigits(const std::string& t, size_t i) {
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
    return i;
}

// Sign, digits with an optional point (digits on at least one side), optional exponent.
bool IsRealText(const std::string& t) {
    size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
    size_t a = SkipDigits(t, i);
    size_t digits = a - i;
    i = a;
    if (i < t.size() && t[i] == '.') {
        size_t b = SkipDigits(t, i + 1);
        digits += b - i - 1;
        i = b;
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t e = SkipDigits(t, i);
        if (e == i) return false;
        i = e;
    }
    return i == t.size();
}

bool ParseReal(const std::string& t, double& value) {
    if (!IsRealText(t)) return false;
    static locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    errno = 0;
    double v = strtod_l(t.c_str(), nullptr, c);
    if (!std::isfinite(v)) return false;  // too large for a real
    value = v;                           // an underflow reads as its nearest real
    return true;
}
}  // namespace

long TextFile::ReadInt() {
    std::string t = CanRead() ? NumberToken() : "";
    long v = 0;
    if (!t.empty() && !ParseWhole(t, v)) core_.Fail(kBadNumber);
    return v;
}

double TextFile::ReadReal() {
    std::string t = CanRead() ? NumberToken() : "";
    double v = 0;
    if (!t.empty() && !ParseReal(t, v)) core_.Fail(kBadNumber);
    return v;
}

std::string TextFile::ReadLine(size_t maxLen) {
    std::string line;
    if (!CanRead()) return line;
    int c;
    while ((c = Peek()) != EOF && c != '\r' && c != '\n') {
        Get();
        if (line.size() < maxLen) line.push_back(char(c));
    }
    SkipLine();
    return line;
}

void TextFile::SkipLine() {
    if (!CanRead()) return;
    int c;
    while ((c = Get()) != EOF) {
        if (c == '\n') return;
        if (c == '\r') {
            if (Peek() == '\n') Get();
            return;
        }
    }
}

bool TextFile::Eof() {
    if (!CanRead()) return true;
    return Peek() == EOF;
}

bool TextFile::Eoln() {
    if (!CanRead()) return true;
    int c = Peek();
    return c == EOF || c == '\r' || c == '\n';
}

void TextFile::Write(const std::string& text) {
    if (!CanWrite()) return;
    if (!text.empty() && fwrite(text.data(), 1, text.size(), core_.f) != text.size())
        core_.Fail(IOCodeFromErrno(errno, true));
}

void TextFile::WriteLine(const std::string& text) { Write(text + "\r\n"); }

// ---- BinaryFile ----

void BinaryFile::Seek(uint64_t offset) {
    if (!core_.Usable()) return;
    if (offset > uint64_t(INT64_MAX) || fseeko(core_.f, off_t(offset), SEEK_SET) != 0)
        core_.Fail(IOCodeFromErrno(errno, false));
}

uint64_t BinaryFile::Size() {
    if (!core_.Usable()) return 0;
    fflush(core_.f);
    struct stat st;
    if (fstat(fileno(core_.f), &st) != 0) {
        core_.Fail(IOCodeFromErrno(errno, false));
        return 0;
    }
    return uint64_t(st.st_size);
}

void BinaryFile::Read(void* data, size_t bytes) {
    if (!core_.Usable()) return;
    size_t got = fread(data, 1, bytes, core_.f);
    if (got != bytes) {
        std::memset(static_cast<char*>(data) + got, 0, bytes - got);
        core_.Fail(ferror(core_.f) ? IOCodeFromErrno(errno, false) : kReadError);
    }
}

void BinaryFile::Write(const void* data, size_t bytes) {
    if (!core_.Usable()) return;
    if (bytes && fwrite(data, 1, bytes, core_.f) != bytes) core_.Fail(IOCodeFromErrno(errno, true));
}

// ---- whole files ----

bool FileExistsAt(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(ResolveCase(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

int64_t FileSizeAt(const std::string& path) {
    struct stat st;
    if (path.empty() || stat(ResolveCase(path).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
    return int64_t(st.st_size);
}

bool ChangedBefore(const std::string& a, const std::string& b) {
    struct stat sa, sb;
    if (a.empty() || b.empty() || stat(ResolveCase(a).c_str(), &sa) != 0 || stat(ResolveCase(b).c_str(), &sb) != 0)
        return false;
    if (sa.st_mtim.tv_sec != sb.st_mtim.tv_sec) return sa.st_mtim.tv_sec < sb.st_mtim.tv_sec;
    return sa.st_mtim.tv_nsec < sb.st_mtim.tv_nsec;
}

void EraseFile(const std::string& path) {
    std::string p = ResolveCase(path);
    struct stat st;
    if (stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        SetIOResult(5, path);
        return;
    }
    if (unlink(p.c_str()) != 0) SetIOResult(IOCodeFromErrno(errno, true), path);
}

void RenameFile(const std::string& from, const std::string& to) {
    std::string src = ResolveCase(from);
    std::string dst = ResolveCase(to);
    struct stat a, b;
    if (stat(src.c_str(), &a) != 0) {
        SetIOResult(IOCodeFromErrno(errno, false), from);
        return;
    }
    // DOS never renames over an existing file; only a change of letter case of
    // the same file goes through.
    if (stat(dst.c_str(), &b) == 0) {
        if (a.st_ino != b.st_ino || a.st_dev != b.st_dev) {
            SetIOResult(5, to);
            return;
        }
        dst = to;
    }
    if (rename(src.c_str(), dst.c_str()) != 0) SetIOResult(IOCodeFromErrno(errno, true), to);
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    FILE* f = nullptr;
    if (int code = OpenRegularFile(ResolveCase(path), O_RDONLY, f); code != 0) {
        SetIOResult(code, path);
        return false;
    }
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    bool ok = !ferror(f);
    if (!ok) SetIOResult(IOCodeFromErrno(errno, false), path);
    fclose(f);
    return ok;
}

int ProbeWritable(const std::string& path) {
    const std::string p = ResolveCase(path);
    FILE* f = nullptr;
    int code = OpenRegularFile(p, O_WRONLY | O_APPEND, f);
    if (code == 2) {
        FatalSignalHold hold;  // a signal must not find the probe in place
        code = OpenRegularFile(p, O_WRONLY | O_CREAT | O_EXCL, f);
        if (code == 0) unlink(p.c_str());
    }
    if (f && fclose(f) != 0 && code == 0) code = IOCodeFromErrno(errno, true);
    if (code != 0) SetIOResult(code);
    return code;
}

bool WriteFileAtomically(const std::string& path, const std::string& bytes) {
    BinaryFile f;
    f.Assign(path);
    f.Rewrite();
    if (!f.IsOpen()) return false;
    f.Write(bytes.data(), bytes.size());
    return f.Close() == 0;
}

void CopyFile(const std::string& from, const std::string& to) {
    std::string bytes;
    if (ReadWholeFile(from, bytes)) WriteFileAtomically(to, bytes);
}

void CopyFilesTogether(const std::string& from1, const std::string& to1, const std::string& from2,
                       const std::string& to2) {
    std::string first, second;
    if (!ReadWholeFile(from1, first) || !ReadWholeFile(from2, second)) return;
    BinaryFile a, b;
    a.Assign(to1);
    a.Rewrite();
    if (!a.IsOpen()) return;
    b.Assign(to2);
    b.Rewrite();
    if (!b.IsOpen()) return;
    a.Write(first.data(), first.size());
    b.Write(second.data(), second.size());
    IOResult();  // a failed write is kept by its file and comes back from the close
    CloseTogether(a.Core(), b.Core());
}
