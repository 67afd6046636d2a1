#include "ui/console.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/backend.h"
#include "platform/dos_files.h"
#include "platform/dos_paths.h"
#include "platform/text_screen.h"

const char* const BannerTitle = "O S M A R  -  3D BEAM ELEMENT - Version 2.0";

namespace {
constexpr uint8_t NormalAttr = 0x07;
constexpr const char* PressAnyKey = " . . . press any key";
ErrorDisplayFn errorDisplay = nullptr;
TimeSource timeSource = nullptr;

int Clamp(int v, int lo, int hi) { return std::max(lo, std::min(v, hi)); }
}  // namespace

// ---- Writers -------------------------------------------------------------

void SetTextColors(int fg, int bg) {
    uint8_t attr = uint8_t((fg & 0x0F) | ((bg & 0x07) << 4));
    if (fg > 0x0F) attr |= 0x80;  // colours above 15 carry the blink bit
    Screen().attr = attr;
}

void SetBlinkColors(int fg, int bg) {
    SetTextColors(fg, bg);
    Screen().attr |= 0x80;
}

void WriteAt(int x, int y, const std::string& text) {
    if (y < 1 || y > TextRows) return;
    x = std::max(x, 1);
    TextScreen& s = Screen();
    s.cursorX = x;
    s.cursorY = y;
    int room = 79 - x;  // never past column 78
    if (room <= 0) return;
    s.Write(text.substr(0, size_t(room)));
}

void WriteCentered(int y, const std::string& text) {
    int x = (79 - int(text.size())) / 2;
    WriteAt(std::max(x, 1), y, text);
}

void WriteHotText(int x, int y, int colorA, int colorB, int n, const std::string& text) {
    n = Clamp(n, 0, int(text.size()));
    SetTextColors(colorB, colorA);
    WriteAt(x, y, text.substr(0, size_t(n)));
    SetTextColors(colorA, colorB);
    WriteAt(x + n, y, text.substr(size_t(n)));
}

void ClearLine(int y) {
    if (y >= 1 && y <= TextRows) Screen().ClearRow(y);
}

void ClearToEol(int x, int y) {
    if (y >= 1 && y <= TextRows && x >= 1 && x <= TextCols) Screen().ClearToEol(x, y);
}

void ClearTextScreen() { Screen().Clear(); }

void Beep(int frequency, int milliseconds) { CurrentBackend().Tone(frequency, milliseconds); }

void HaltProgram(int code) {
    Screen().attr = NormalAttr;
    CursorUnderline();
    Screen().Clear();
    EndProgram(code);
}

void ShowBanner(int row, const std::string& suffix, bool fill) {
    SetTextColors(15, 5);
    if (fill) {
        // The bar covers columns 1 to 79; column 80 of the last row would scroll.
        for (int x = 1; x <= 79; ++x) Screen().Put(x, row, ' ');
    }
    WriteCentered(row, BannerTitle + suffix);
    SetTextColors(15, 0);
}

// ---- Error reporting -----------------------------------------------------

void SetErrorDisplay(ErrorDisplayFn fn) { errorDisplay = fn; }

std::string IOErrorTextOf(int code) {
    struct Entry { int from, to; const char* text; };
    static const Entry table[] = {
        {0, 0, ""},
        {1, 1, "Invalid function or command"},
        {2, 2, "File not found"},
        {3, 3, "Directory not found"},
        {4, 4, "Too many open files"},
        {5, 5, "File access denied"},
        {6, 6, "Invalid file handle or file trashed"},
        {12, 12, "Invalid file access code"},
        {15, 15, "Invalid drive number"},
        {16, 16, "Cannot remove current directory"},
        {17, 17, "Cannot rename across drives"},
        {100, 100, "Disk read error"},
        {101, 101, "Disk write error"},
        {102, 105, "File not open"},
        {106, 106, "Invalid numeric format"},
        {150, 150, "Disk is write-protected"},
        {152, 152, "Drive is not ready"},
        {157, 157, "Unknown media type"},
        {159, 159, "Printer out of paper"},
        {160, 160, "Device write fault"},
        {161, 161, "Device read fault"},
        {162, 162, "Hardware failure"},
        {202, 204, "Memory failure"},
    };
    for (const Entry& e : table)
        if (code >= e.from && code <= e.to) return e.text;
    return "Unknown I/O error: " + WholeToText(code);
}

std::string IOErrorText() { return IOErrorTextOf(IOResult()); }

namespace {
std::string lastErrorText;
}

const std::string& LastErrorText() { return lastErrorText; }

void ShowError(const std::string& text) {
    ErrorShown = true;
    lastErrorText = text;
    if (errorDisplay) {
        errorDisplay(text);
        return;
    }
    Beep(200, 100);
    SetBlinkColors(4, 7);
    WriteAt(1, 25, text + PressAnyKey);
    WaitKey();
    SetTextColors(15, 0);
}

void CheckIO() {
    std::string text = IOErrorText();
    if (text.empty())
        ErrorShown = false;
    else
        ShowError(text);
}

void ShowNotice(const std::string& text, bool beep) {
    if (beep) Beep(450, 70);
    SetTextColors(1, 7);
    WriteCentered(25, text + PressAnyKey);
    WaitKey();
    SetTextColors(15, 0);
}

void FatalError(const std::string& text) {
    // A fatal error always shows on the text screen, whatever display was installed.
    errorDisplay = nullptr;
    std::string line = "FATAL EXITING: " + (text.empty() ? std::string("Cannot execute program!") : text);
    ShowError(line);
    SetClosingLines(TrimRight(line), "");
    HaltProgram(1);
}

void ReportNoMemory() { ShowError("Not enough memory for operation!"); }

// ---- Numbers to text -----------------------------------------------------

std::string RealToSci(double x, int decimals, int expDigits) {
    std::string sign = std::signbit(x) && x != 0 ? "-" : " ";
    if (std::isnan(x)) return " NAN";
    if (std::isinf(x)) return sign + "INF";
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.14E", std::fabs(x));  // d.ddddddddddddddE+xx
    std::string s = buf;
    size_t e = s.find('E');
    std::string mantissa = s.substr(0, e);
    char expSign = s[e + 1];
    std::string exponent = s.substr(e + 2);
    if (exponent.size() < 4) exponent.insert(0, 4 - exponent.size(), '0');
    // Decimals are cut, never rounded.
    mantissa.resize(2 + size_t(Clamp(decimals, 0, 14)));
    // Leading exponent zeros go, but never a digit the exponent needs.
    size_t keep = size_t(Clamp(expDigits, 1, 4));
    while (exponent.size() > keep && exponent[0] == '0') exponent.erase(0, 1);
    return sign + mantissa + "E" + expSign + exponent;
}

std::string RealToSciTrim(double x, int decimals, int expDigits) {
    std::string s = RealToSci(x, decimals, expDigits);
    if (!s.empty() && s[0] == ' ') s.erase(0, 1);
    return s;
}

std::string RealToFixed(double x, int decimals) {
    if (!std::isfinite(x)) return RealToSciTrim(x, 0, 1);
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", Clamp(decimals, 0, 30), x);
    std::string s = buf;
    // A value that rounds to zero shows without a sign.
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

std::string WholeToText(long n) { return std::to_string(n); }

std::string WholeToTextWidth(long n, int width) {
    std::string s = WholeToText(n);
    if (int(s.size()) < width) s.insert(0, size_t(width) - s.size(), ' ');
    return s;
}

// ---- Text utilities ------------------------------------------------------

std::string Blanks(int n) { return std::string(size_t(Clamp(n, 0, 255)), ' '); }

std::string TrimRight(const std::string& s) {
    size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

std::string TrimLeft(const std::string& s) {
    size_t start = s.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : s.substr(start);
}

std::string Trim(const std::string& s) { return TrimLeft(TrimRight(s)); }

std::string RemoveBlanks(const std::string& s) {
    std::string r;
    for (char c : s)
        if (c != ' ') r += c;
    return r;
}

std::string UpperText(const std::string& s) {
    std::string r = s;
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return r;
}

std::string ReplaceAt(const std::string& text, int position, int count, const std::string& replacement) {
    std::string r = text;
    int len = int(r.size());
    if (position >= 1 && position <= len && count > 0)
        r.erase(size_t(position - 1), size_t(std::min(count, len - position + 1)));
    size_t at = size_t(Clamp(position, 1, int(r.size()) + 1) - 1);
    r.insert(at, replacement);
    return r;
}

std::string ReplaceAll(const std::string& pattern, const std::string& text, const std::string& replacement) {
    if (pattern.empty()) return text;
    std::string r = text;
    if (replacement.find(pattern) != std::string::npos) {
        // Repeating would never end: replace each occurrence once, left to right.
        std::string out;
        size_t from = 0, at;
        while ((at = r.find(pattern, from)) != std::string::npos) {
            out += r.substr(from, at - from) + replacement;
            from = at + pattern.size();
        }
        return out + r.substr(from);
    }
    // Bounded so that a replacement which rebuilds the pattern cannot run away.
    for (int guard = 0; guard < 100000; ++guard) {
        size_t at = r.find(pattern);
        if (at == std::string::npos) break;
        r.replace(at, pattern.size(), replacement);
        if (r.size() > 65535) break;
    }
    return r;
}

void SplitAtComma(const std::string& text, std::string& first, std::string& rest) {
    size_t comma = text.find(',');
    if (comma == std::string::npos) {
        first = text;
        rest.clear();
    } else {
        first = text.substr(0, comma);
        rest = text.substr(comma + 1);
    }
}

void SplitTriple(const std::string& text, std::string& a, std::string& b, std::string& c) {
    std::string rest;
    SplitAtComma(text, a, rest);
    SplitAtComma(rest, b, c);
}

// ---- Date and time -------------------------------------------------------

std::string MonthName(int month) {
    static const char* const names[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
    return month >= 1 && month <= 12 ? names[month - 1] : "";
}

std::string DayName(int day) {
    static const char* const names[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    return day >= 0 && day <= 6 ? names[day] : "";
}

std::string DateText(bool withDay) {
    DateParts d = Today();
    std::string text = MonthName(d.month) + " " + WholeToText(d.day) + ", " + WholeToText(d.year);
    return withDay ? DayName(d.dayOfWeek) + ", " + text : text;
}

namespace {
TimeParts timerStart{0, 0, 0, 0};
TimeParts timerTotal{0, 0, 0, 0};

TimeParts Now() { return timeSource ? timeSource() : TimeOfDay(); }

long Hundredths(const TimeParts& t) {
    return ((long(t.hour) * 60 + t.minute) * 60 + t.second) * 100 + t.hundredths;
}

TimeParts FromHundredths(long h) {
    TimeParts t;
    t.hundredths = int(h % 100);
    h /= 100;
    t.second = int(h % 60);
    h /= 60;
    t.minute = int(h % 60);
    t.hour = int(h / 60);
    return t;
}
}  // namespace

void SetTimeSource(TimeSource source) { timeSource = source; }

TimeParts TimeBetween(const TimeParts& from, const TimeParts& to) {
    long d = Hundredths(to) - Hundredths(from);
    if (d < 0) d += 24L * 60 * 60 * 100;  // the clock passed midnight
    return FromHundredths(d);
}

TimeParts AddTimes(const TimeParts& a, const TimeParts& b) {
    return FromHundredths(Hundredths(a) + Hundredths(b));
}

std::string TimeText(const TimeParts& t) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d.%02d", t.hour, t.minute, t.second, t.hundredths);
    return buf;
}

void StartTimer() {
    timerStart = Now();
    timerTotal = TimeParts{0, 0, 0, 0};
}

std::string ElapsedText() {
    TimeParts now = Now();
    timerTotal = AddTimes(timerTotal, TimeBetween(timerStart, now));
    timerStart = now;
    return TimeText(timerTotal);
}

// ---- Keyboard and files --------------------------------------------------

int ReadKeyCode() {
    Backend& b = CurrentBackend();
    b.Present();
    return b.ReadKey() & 0xFF;
}

int ReadKeyUpper() {
    int k = ReadKeyCode();
    return k >= 'a' && k <= 'z' ? k - 'a' + 'A' : k;
}

void WaitKey() { ReadKeyCode(); }  // extended keys arrive as one code: nothing is left over

bool KeyIs(int code) {
    if (!CurrentBackend().KeyPressed()) return false;
    return ReadKeyCode() == code;
}

void SetCursorShape(int startLine, int endLine) {
    Screen().cursorStart = startLine;
    Screen().cursorEnd = endLine;
}

void CursorBlock() { SetCursorShape(0, 13); }
void CursorUnderline() { SetCursorShape(6, 7); }
void CursorHidden() { SetCursorShape(32, 0); }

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
