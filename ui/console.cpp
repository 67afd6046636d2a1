/*
 * Writes text through one shared screen object: a caller sets the current attribute first, and the
 * writers that follow use it until it is changed again. Failures run from ShowStatus through
 * FailureText to ShowError, which hands the text to an installed display or puts it on row 25 and
 * waits for a key. The fatal functions take the same route, then record a closing line and end in
 * HaltProgram. Keyboard input passes through ReadKeyCode, so the refusal of unusable characters
 * applies to the other key helpers too.
 */
#include "ui/console.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/backend.h"
#include "platform/keys.h"
#include "platform/dos_files.h"
#include "platform/dos_paths.h"
#include "platform/text_screen.h"
#include "ui/ui_session.h"

const char* const BannerTitle = "O S M A R  -  3D BEAM ELEMENT - Version 2.0";

namespace {
constexpr uint8_t NormalAttr = TextAttr(LightGray, Black);
constexpr const char* PressAnyKey = " . . . press any key";
}  // namespace

// ---- Writers -------------------------------------------------------------

void SetTextColors(int fg, int bg) {
    Screen().attr = TextAttr(fg, bg);
}

// The blink bit is added after SetTextColors because that call replaces the whole attribute.
void SetBlinkColors(int fg, int bg) {
    SetTextColors(fg, bg);
    Screen().attr |= 0x80;
}

// A row off the screen is ignored, while a column below 1 is moved to 1. The cursor is placed even
// when no room is left: at x = 79 nothing is written, at x = 70 nine characters fit.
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
    // A text of 39 characters starts at column 20; one too long to centre starts at column 1 and
    // is cut by WriteAt.
    int x = (79 - int(text.size())) / 2;
    WriteAt(std::max(x, 1), y, text);
}

// Writes the first n characters in colorB on colorA and the rest with the two swapped. The second
// pair stays current afterwards, and n is held to the text's length so that both substr calls stay
// in range.
void WriteHotText(int x, int y, int colorA, int colorB, int n, const std::string& text) {
    n = std::clamp(n, 0, int(text.size()));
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
    SetTextColors(White, Magenta);
    if (fill) {
        // The bar covers columns 1 to 79; column 80 of the last row would scroll.
        for (int x = 1; x <= 79; ++x) Screen().Put(x, row, ' ');
    }
    // Without fill, only the cells under the title are overwritten and the rest of the row keeps
    // its content.
    WriteCentered(row, BannerTitle + suffix);
    SetTextColors(White, Black);
}

// ---- Error reporting -----------------------------------------------------

void SetErrorDisplay(ErrorDisplayFn fn) { UiSession().errorDisplay = fn; }

// Ranges include both ends, so 103 gives "File not open". A code in no range, such as 7, is
// reported with its number.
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

std::string ClosingErrorLine(const std::string& file, const std::string& text) {
    std::string named = file;
    const std::string here = DosCurrentDir();
    // The name must be longer than the directory, so stripping the prefix can't leave it empty.
    if (!here.empty() && named.size() > here.size() && named.compare(0, here.size(), here) == 0)
        named = named.substr(here.size());
    std::string line = ProgramName() + ": ";
    if (!named.empty()) line += named + ": ";
    return line + TrimRight(text);
}

// The flag is marked before either route, so callers testing ErrorShown learn of the failure
// whichever display is in use. An installed display takes over completely: the beep, row 25 and
// the key wait belong to the text screen alone.
void ShowError(const std::string& text) {
    MarkErrorShown();
    UiSessionState& ui = UiSession();
    if (ui.errorDisplay) {
        ui.errorDisplay(text);
        return;
    }
    Beep(200, 100);
    SetBlinkColors(Red, LightGray);
    WriteAt(1, 25, text + PressAnyKey);
    WaitKey();
    SetTextColors(White, Black);
}

std::string FailureText(const Status& status) {
    return status.IsIo() ? IOErrorTextOf(status.IoCode()) : status.Text();
}

bool ShowStatus(const Status& status) {
    if (status.Ok()) {
        ClearErrorShown();
        return true;
    }
    ShowError(FailureText(status));
    return false;
}

void CheckIO() { ShowStatus(IoStatus()); }

// Unlike ShowError, this leaves ErrorShown alone and writes to the text screen even when an error
// display is installed.
void ShowNotice(const std::string& text, bool beep) {
    if (beep) Beep(450, 70);
    SetTextColors(Blue, LightGray);
    WriteCentered(25, text + PressAnyKey);
    WaitKey();
    SetTextColors(White, Black);
}

void FatalError(const std::string& text) { FatalErrorAbout("", text); }

void FatalErrorAbout(const std::string& file, const std::string& text) {
    // A fatal error always shows on the text screen, whatever display was installed.
    SetErrorDisplay(nullptr);
    std::string line = "FATAL EXITING: " + (text.empty() ? std::string("Cannot execute program!") : text);
    ShowError(line);
    // The closing line has to be set before HaltProgram, which does not return.
    SetClosingLines(ClosingErrorLine(file, line), "");
    HaltProgram(1);
}

void EndFatally(const FatalFailure& failure) {
    // The cause is shown first, while an installed display is still in place; FatalErrorAbout then
    // removes it. A failure without a file name of its own borrows the one held by the cause.
    if (!failure.cause.Ok()) ShowStatus(failure.cause);
    FatalErrorAbout(failure.file.empty() ? failure.cause.File() : failure.file, failure.text);
}

void ReportNoMemory() { ShowError(NoMemory().Text()); }

// ---- Keyboard and files --------------------------------------------------

int ReadKeyCode() {
    Backend& b = CurrentBackend();
    // Presenting comes before the blocking read, so that what was drawn is visible while the user
    // is asked for a key.
    b.Present();
    int k = b.ReadKey();
    if (k < 0 || k > Key::NoCharacter) k = Key::NoCharacter;
    // A character the screen cannot show is refused where it is typed; it still
    // counts as a key, so "press any key" and a menu's wait go on as for any other.
    if (k == Key::NoCharacter) b.Tone(450, 30);
    return k;
}

// Only a to z are changed; other codes are returned as read.
int ReadKeyUpper() {
    int k = ReadKeyCode();
    return k >= 'a' && k <= 'z' ? k - 'a' + 'A' : k;
}

void WaitKey() { ReadKeyCode(); }  // extended keys arrive as one code: nothing is left over

// Does not wait when no key is pending, but a pending key is consumed even if it is not the one
// asked for.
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
