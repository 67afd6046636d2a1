#include "platform/dos_files.h"

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/dos_paths.h"

namespace {
int g_pending = 0;

constexpr int kNotOpen = 103, kNotForInput = 104, kNotForOutput = 105;
constexpr int kReadError = 100, kBadNumber = 106;

bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

mode_t NewFileMode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}
}  // namespace

int IOResult() {
    int r = g_pending;
    g_pending = 0;
    return r;
}

void SetIOResult(int code) {
    if (g_pending == 0) g_pending = code;
}

int IOCodeFromErrno(int err, bool writing) {
    switch (err) {
    case ENOENT: return 2;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return 3;
    case EMFILE: case ENFILE: return 4;
    case EACCES: case EPERM: case EISDIR: case EEXIST: case EBUSY: case ETXTBSY: return 5;
    case EBADF: return 6;
    case EXDEV: return 17;
    case ENOSPC: case EDQUOT: case EFBIG: return 101;
    case EROFS: return 150;
    case ENXIO: case ENODEV: return 152;
    case ENOMEM: return 203;
    default: return writing ? 101 : 100;
    }
}

// ---- replacement through a temporary file ----

int OpenRewrite(const std::string& path, RewriteHandle& h) {
    h = RewriteHandle{};
    h.target = ResolveCase(path);
    struct stat st;
    bool exists = stat(h.target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return 5;
    if (exists && !S_ISREG(st.st_mode)) {
        // A device or pipe is written in place: renaming over it would replace the node.
        h.f = fopen(h.target.c_str(), "wb");
        return h.f ? 0 : IOCodeFromErrno(errno, true);
    }
    char real[PATH_MAX];
    if (exists && realpath(h.target.c_str(), real)) h.target = real;  // keep symlinks intact
    std::string temp = h.target + ".~XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) return errno == ENOENT ? 3 : IOCodeFromErrno(errno, true);
    fchmod(fd, exists ? (st.st_mode & 07777) : NewFileMode());
    h.f = fdopen(fd, "wb");
    if (!h.f) {
        int code = IOCodeFromErrno(errno, true);
        close(fd);
        unlink(temp.c_str());
        return code;
    }
    h.tempPath = temp;
    return 0;
}

int FinishRewrite(RewriteHandle& h, bool discard) {
    int code = 0;
    if (h.f) {
        if (fflush(h.f) != 0 || ferror(h.f)) code = IOCodeFromErrno(errno, true);
        if (code == 0 && !h.tempPath.empty() && fsync(fileno(h.f)) != 0) code = IOCodeFromErrno(errno, true);
        if (fclose(h.f) != 0 && code == 0) code = IOCodeFromErrno(errno, true);
        h.f = nullptr;
    }
    if (!h.tempPath.empty()) {
        if (discard || code != 0) {
            unlink(h.tempPath.c_str());
        } else if (rename(h.tempPath.c_str(), h.target.c_str()) != 0) {
            code = IOCodeFromErrno(errno, true);
            unlink(h.tempPath.c_str());
        }
        h.tempPath.clear();
    }
    return code;
}

// ---- TextFile ----

TextFile::~TextFile() {
    if (!f_) return;
    if (writing_ && !tempPath_.empty()) {
        RewriteHandle h{f_, target_, tempPath_};
        FinishRewrite(h, true);
    } else {
        fclose(f_);
    }
}

void TextFile::Assign(const std::string& path) { path_ = path; }
bool TextFile::IsOpen() const { return f_ != nullptr; }

void TextFile::Fail(int code) {
    failed_ = true;
    if (failCode_ == 0) failCode_ = code;
    SetIOResult(code);
}

bool TextFile::Blocked() const { return failed_ && g_pending != 0; }

void TextFile::Reset() {
    if (f_) Close();
    failed_ = false;
    failCode_ = 0;
    writing_ = false;
    std::string p = ResolveCase(path_);
    struct stat st;
    if (stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        Fail(5);
        return;
    }
    f_ = fopen(p.c_str(), "rb");
    if (!f_) Fail(IOCodeFromErrno(errno, false));
}

void TextFile::Rewrite() {
    if (f_) Close();
    failed_ = false;
    failCode_ = 0;
    RewriteHandle h;
    int code = OpenRewrite(path_, h);
    if (code != 0) {
        Fail(code);
        return;
    }
    f_ = h.f;
    target_ = h.target;
    tempPath_ = h.tempPath;
    writing_ = true;
}

void TextFile::Append() {
    if (f_) Close();
    failed_ = false;
    failCode_ = 0;
    tempPath_.clear();
    f_ = fopen(ResolveCase(path_).c_str(), "ab");
    if (!f_) {
        Fail(IOCodeFromErrno(errno, true));
        return;
    }
    writing_ = true;
}

int TextFile::Close() {
    if (!f_) {
        Fail(kNotOpen);
        return kNotOpen;
    }
    int code = 0;
    if (writing_) {
        RewriteHandle h{f_, target_, tempPath_};
        code = FinishRewrite(h, failCode_ != 0);
        if (code == 0) code = failCode_;
    } else {
        fclose(f_);
    }
    f_ = nullptr;
    tempPath_.clear();
    writing_ = false;
    if (code != 0) SetIOResult(code);
    return code;
}

bool TextFile::CanRead() {
    if (Blocked()) return false;
    if (!f_) Fail(kNotOpen);
    else if (writing_) Fail(kNotForInput);
    else return true;
    return false;
}

bool TextFile::CanWrite() {
    if (Blocked()) return false;
    if (!f_) Fail(kNotOpen);
    else if (!writing_) Fail(kNotForOutput);
    else return true;
    return false;
}

// A Ctrl-Z ends a text file, as DOS editors wrote it.
int TextFile::Peek() {
    int c = getc(f_);
    if (c == EOF) {
        if (ferror(f_)) Fail(kReadError);
        return EOF;
    }
    ungetc(c, f_);
    return c == 26 ? EOF : c;
}

int TextFile::Get() {
    int c = Peek();
    if (c != EOF) getc(f_);
    return c;
}

// Skips blanks and line ends, then takes the characters up to the next blank or
// control character. Empty when the file ended first (result 100 is set).
std::string TextFile::NumberToken() {
    while (IsBlank(Peek())) Get();
    std::string token;
    int c = Peek();
    if (c == EOF) {
        Fail(kReadError);
        return token;
    }
    if (c <= ' ') {
        Get();  // a stray control character: never stall on it
        token.push_back(char(c));
        return token;
    }
    while ((c = Peek()) != EOF && c > ' ') token.push_back(char(Get()));
    return token;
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
    if (!CanRead()) return 0;
    std::string t = NumberToken();
    if (t.empty()) return 0;
    long v = 0;
    if (!ParseWhole(t, v)) {
        Fail(kBadNumber);
        return 0;
    }
    return v;
}

double TextFile::ReadReal() {
    if (!CanRead()) return 0;
    std::string t = NumberToken();
    if (t.empty()) return 0;
    double v = 0;
    if (!ParseReal(t, v)) {
        Fail(kBadNumber);
        return 0;
    }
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
    if (!text.empty() && fwrite(text.data(), 1, text.size(), f_) != text.size())
        Fail(IOCodeFromErrno(errno, true));
}

void TextFile::WriteLine(const std::string& text) { Write(text + "\r\n"); }

// ---- BinaryFile ----

BinaryFile::~BinaryFile() {
    if (!f_) return;
    RewriteHandle h{f_, target_, tempPath_};
    FinishRewrite(h, true);
}

void BinaryFile::Assign(const std::string& path) { path_ = path; }
bool BinaryFile::IsOpen() const { return f_ != nullptr; }

void BinaryFile::Fail(int code) {
    failed_ = true;
    if (failCode_ == 0) failCode_ = code;
    SetIOResult(code);
}

bool BinaryFile::Usable() {
    if (failed_ && g_pending != 0) return false;
    if (!f_) {
        Fail(kNotOpen);
        return false;
    }
    return true;
}

void BinaryFile::Reset() {
    if (f_) Close();
    failed_ = false;
    failCode_ = 0;
    writing_ = false;
    tempPath_.clear();
    std::string p = ResolveCase(path_);
    struct stat st;
    if (stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        Fail(5);
        return;
    }
    f_ = fopen(p.c_str(), "r+b");
    if (!f_ && (errno == EACCES || errno == EROFS || errno == EPERM)) f_ = fopen(p.c_str(), "rb");
    if (!f_) Fail(IOCodeFromErrno(errno, false));
}

void BinaryFile::Rewrite() {
    if (f_) Close();
    failed_ = false;
    failCode_ = 0;
    RewriteHandle h;
    int code = OpenRewrite(path_, h);
    if (code != 0) {
        Fail(code);
        return;
    }
    f_ = h.f;
    target_ = h.target;
    tempPath_ = h.tempPath;
    writing_ = true;
}

int BinaryFile::Close() {
    if (!f_) {
        Fail(kNotOpen);
        return kNotOpen;
    }
    RewriteHandle h{f_, target_, tempPath_};
    int code = FinishRewrite(h, writing_ && failCode_ != 0);
    if (code == 0 && writing_) code = failCode_;
    f_ = nullptr;
    tempPath_.clear();
    writing_ = false;
    if (code != 0) SetIOResult(code);
    return code;
}

void BinaryFile::Seek(uint64_t offset) {
    if (!Usable()) return;
    if (offset > uint64_t(INT64_MAX) || fseeko(f_, off_t(offset), SEEK_SET) != 0)
        Fail(IOCodeFromErrno(errno, false));
}

uint64_t BinaryFile::Size() {
    if (!Usable()) return 0;
    fflush(f_);
    struct stat st;
    if (fstat(fileno(f_), &st) != 0) {
        Fail(IOCodeFromErrno(errno, false));
        return 0;
    }
    return uint64_t(st.st_size);
}

void BinaryFile::Read(void* data, size_t bytes) {
    if (!Usable()) return;
    size_t got = fread(data, 1, bytes, f_);
    if (got != bytes) {
        std::memset(static_cast<char*>(data) + got, 0, bytes - got);
        Fail(ferror(f_) ? IOCodeFromErrno(errno, false) : kReadError);
    }
}

void BinaryFile::Write(const void* data, size_t bytes) {
    if (!Usable()) return;
    if (bytes && fwrite(data, 1, bytes, f_) != bytes) Fail(IOCodeFromErrno(errno, true));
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

void EraseFile(const std::string& path) {
    std::string p = ResolveCase(path);
    struct stat st;
    if (stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        SetIOResult(5);
        return;
    }
    if (unlink(p.c_str()) != 0) SetIOResult(IOCodeFromErrno(errno, true));
}

void RenameFile(const std::string& from, const std::string& to) {
    std::string src = ResolveCase(from);
    std::string dst = ResolveCase(to);
    struct stat a, b;
    if (stat(src.c_str(), &a) != 0) {
        SetIOResult(IOCodeFromErrno(errno, false));
        return;
    }
    // DOS never renames over an existing file; only a change of letter case of
    // the same file goes through.
    if (stat(dst.c_str(), &b) == 0) {
        if (a.st_ino != b.st_ino || a.st_dev != b.st_dev) {
            SetIOResult(5);
            return;
        }
        dst = to;
    }
    if (rename(src.c_str(), dst.c_str()) != 0) SetIOResult(IOCodeFromErrno(errno, true));
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    std::string p = ResolveCase(path);
    struct stat st;
    if (stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        SetIOResult(5);
        return false;
    }
    FILE* f = fopen(p.c_str(), "rb");
    if (!f) {
        SetIOResult(IOCodeFromErrno(errno, false));
        return false;
    }
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
    bool ok = !ferror(f);
    if (!ok) SetIOResult(IOCodeFromErrno(errno, false));
    fclose(f);
    return ok;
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
