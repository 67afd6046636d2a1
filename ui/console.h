#pragma once
// Text console: positioned coloured writing on the 80 x 25 text screen, banner,
// error and notice lines on row 25, number and text conversions, date and elapsed
// time, keyboard and file helpers. Columns and rows are 1-based.
#include <cstdint>
#include <string>
#include "platform/dos_system.h"
#include "ui/flags.h"

// Writers.
void SetTextColors(int fg, int bg);
void SetBlinkColors(int fg, int bg);
void WriteAt(int x, int y, const std::string& text);
void WriteCentered(int y, const std::string& text);
void WriteHotText(int x, int y, int colorA, int colorB, int n, const std::string& text);
void ClearLine(int y);
void ClearToEol(int x, int y);
void ClearTextScreen();
// The text of the title banner that every text screen begins with.
extern const char* const BannerTitle;
void Beep(int frequency, int milliseconds);
[[noreturn]] void HaltProgram(int code);
void ShowBanner(int row, const std::string& suffix, bool fill);

// Error reporting. While the graphics screen is up, errors go to its message area:
// the graphics layer installs its display here (nullptr restores the text screen).
using ErrorDisplayFn = void (*)(const std::string& text);
void SetErrorDisplay(ErrorDisplayFn fn);
std::string IOErrorText();           // takes the pending I/O result
std::string IOErrorTextOf(int code); // the table's text of a code
void ShowError(const std::string& text);
// The text of the last error shown, for the status line left on the terminal at exit.
const std::string& LastErrorText();
void CheckIO();
void ShowNotice(const std::string& text, bool beep);
[[noreturn]] void FatalError(const std::string& text);
void ReportNoMemory();

// Numbers to text.
std::string RealToSci(double x, int decimals, int expDigits);
std::string RealToSciTrim(double x, int decimals, int expDigits);
std::string RealToFixed(double x, int decimals);
std::string WholeToText(long n);
std::string WholeToTextWidth(long n, int width);

// Text utilities.
std::string Blanks(int n);
std::string TrimRight(const std::string& s);
std::string TrimLeft(const std::string& s);
std::string Trim(const std::string& s);
std::string RemoveBlanks(const std::string& s);
std::string UpperText(const std::string& s);
std::string ReplaceAt(const std::string& text, int position, int count, const std::string& replacement);
std::string ReplaceAll(const std::string& pattern, const std::string& text, const std::string& replacement);
void SplitAtComma(const std::string& text, std::string& first, std::string& rest);
void SplitTriple(const std::string& text, std::string& a, std::string& b, std::string& c);

// Date and time.
std::string MonthName(int month);
std::string DayName(int day);
std::string DateText(bool withDay);
void StartTimer();
std::string ElapsedText();
// The clock that StartTimer and ElapsedText read; tests pin it (nullptr: the system clock).
using TimeSource = TimeParts (*)();
void SetTimeSource(TimeSource source);
// The stopwatch arithmetic: the time from one reading to a later one (24 hours
// added when midnight passed), a carried sum, and the HH:MM:SS.CC text.
TimeParts TimeBetween(const TimeParts& from, const TimeParts& to);
TimeParts AddTimes(const TimeParts& a, const TimeParts& b);
std::string TimeText(const TimeParts& t);

// Keyboard and files.
int ReadKeyCode();
int ReadKeyUpper();
void WaitKey();
bool KeyIs(int code);
void SetCursorShape(int startLine, int endLine);
void CursorBlock();
void CursorUnderline();
void CursorHidden();
bool FileExists(const std::string& name);
int64_t FileSizeOf(const std::string& name);
std::string CurrentDirOf(int drive);
void ChangeDir(const std::string& path);
