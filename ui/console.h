#pragma once
// Text console: positioned coloured writing on the 80 x 25 text screen, banner,
// error and notice lines on row 25, keyboard helpers. Columns and rows
// are 1-based. The number and text conversions, the clock texts and the file
// look-ups live below (platform/text_format.h, clock_text.h, file_lookup.h) and
// come with this header.
#include <cstdint>
#include <string>
#include "platform/clock_text.h"
#include "platform/colour.h"
#include "platform/dos_system.h"
#include "platform/file_lookup.h"
#include "platform/io_result.h"
#include "platform/result.h"
#include "platform/text_format.h"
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
std::string IOErrorTextOf(int code); // the table's text of a code
void ShowError(const std::string& text);
// The line a program leaves on the terminal or standard error for a failure:
// "PROGRAM: FILE: TEXT", or "PROGRAM: TEXT" when no file is concerned. A file in
// the current directory is named without it.
std::string ClosingErrorLine(const std::string& file, const std::string& text);
// The text a failure shows: the I/O code's text of the table, or its message.
std::string FailureText(const Status& status);
// Where a facility shows the outcome of a step returned as a value: a failure
// goes to ShowError (which marks ErrorShown), a success clears ErrorShown, as
// the I/O check after a good operation always has. True when it went well.
bool ShowStatus(const Status& status);
// ShowStatus of the pending I/O result.
void CheckIO();
void ShowNotice(const std::string& text, bool beep);
[[noreturn]] void FatalError(const std::string& text);
// The same for a failure that concerns a file, named in the line left on the terminal.
[[noreturn]] void FatalErrorAbout(const std::string& file, const std::string& text);
// The fatal path of an entry point: the cause through ShowStatus when it is a
// failure, then FatalError with the text.
[[noreturn]] void EndFatally(const FatalFailure& failure);
void ReportNoMemory();

// Keyboard. Codes as platform/keys.h: a CP437 character, Key::Extended plus a
// scan code, or Key::NoCharacter (already refused with a short beep).
int ReadKeyCode();
int ReadKeyUpper();
void WaitKey();
bool KeyIs(int code);
void SetCursorShape(int startLine, int endLine);
void CursorBlock();
void CursorUnderline();
void CursorHidden();
