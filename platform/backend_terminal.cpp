#include "platform/backend_terminal.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <ctime>
#include <deque>
#include <thread>

#include "platform/close_request.h"
#include "platform/dos_system.h"
#include "platform/keys.h"
#include "platform/open_temporaries.h"
#include "platform/raster.h"
#include "platform/terminal_graphics.h"
#include "platform/terminal_replies.h"

// ---- key decoding ----

namespace {
constexpr char ESC = 27;

// Scan-code offsets of the function keys: plain, Shift, Ctrl, Alt (F1 and F11 base).
int FunctionKey(int n, int mod) {
    // F11 and F12 have no code here; 0 tells the decoder to swallow the sequence without a key.
    if (n < 1 || n > 10) return 0;
    switch (mod) {
    // Shift-F3 gives 84 + 3 - 1 = 86. Combined modifiers such as Ctrl-Shift (6) fall through to
    // the plain code.
    case 2: return Key::Extended + 84 + n - 1;   // Shift-F1 ..
    case 5: return Key::Extended + 94 + n - 1;   // Ctrl-F1 ..
    case 3: return Key::Extended + 104 + n - 1;  // Alt-F1 ..
    default: return Key::Extended + 59 + n - 1;
    }
}

// Modifier parameter of xterm sequences: 1 + (Shift 1, Alt 2, Ctrl 4).
int ModifierOf(const std::string& params) {
    // "1;5" gives 5, and parameters without a semicolon give 1, which means no modifier is held.
    size_t semi = params.find(';');
    if (semi == std::string::npos) return 1;
    return std::atoi(params.c_str() + semi + 1);
}

// With Ctrl worth 4, the values holding it run from 1 + 4 = 5 to 1 + 7 = 8.
bool IsCtrl(int mod) { return mod >= 5 && mod <= 8; }

// Maps sequences that end in a letter. Up and Down ignore the modifier, while Left, Right, Home
// and End have separate Ctrl codes.
int CursorKey(char final, int mod) {
    bool ctrl = IsCtrl(mod);
    switch (final) {
    case 'A': return Key::Up;
    case 'B': return Key::Down;
    case 'C': return ctrl ? Key::CtrlRight : Key::Right;
    case 'D': return ctrl ? Key::CtrlLeft : Key::Left;
    case 'H': return ctrl ? Key::CtrlHome : Key::Home;
    case 'F': return ctrl ? Key::CtrlEnd : Key::End;
    case 'P': return FunctionKey(1, mod);
    case 'Q': return FunctionKey(2, mod);
    case 'R': return FunctionKey(3, mod);
    case 'S': return FunctionKey(4, mod);
    case 'Z': return Key::ShiftTab;
    default: return 0;
    }
}

// Maps the numbered sequences that end in '~'. The numbering skips 16, hence the two offsets: 15 -
// 10 is F5 and 17 - 11 is F6.
int TildeKey(int n, int mod) {
    bool ctrl = IsCtrl(mod);
    switch (n) {
    case 1: case 7: return ctrl ? Key::CtrlHome : Key::Home;
    case 2: return Key::Ins;
    case 3: return Key::Del;
    case 4: case 8: return ctrl ? Key::CtrlEnd : Key::End;
    case 5: return ctrl ? Key::CtrlPgUp : Key::PgUp;
    case 6: return ctrl ? Key::CtrlPgDn : Key::PgDn;
    case 11: case 12: case 13: case 14: case 15: return FunctionKey(n - 10, mod);
    case 17: case 18: case 19: case 20: case 21: return FunctionKey(n - 11, mod);
    default: return 0;
    }
}
}  // namespace

// Splits a sequence into its parameters and last byte. "[1;5C" has parameters "1;5" and final 'C',
// so modifier 5 makes it Ctrl-Right; "[5~" goes to TildeKey as 5.
int KeyOfEscapeSequence(const std::string& seq) {
    if (seq.size() < 2) return 0;
    if (seq[0] == 'O') return CursorKey(seq[1], 1);
    if (seq[0] != '[') return 0;
    if (seq.size() == 3 && seq[1] == '[' && seq[2] >= 'A' && seq[2] <= 'E')  // Linux console F1-F5
        return FunctionKey(seq[2] - 'A' + 1, 1);
    std::string params = seq.substr(1, seq.size() - 2);
    char final = seq.back();
    int mod = ModifierOf(params);
    if (final == '~') return TildeKey(std::atoi(params.c_str()), mod);
    if (params.empty() || params[0] == '1') return CursorKey(final, mod);
    return 0;
}

// Returns 0 only while more bytes may come. With final set it uses at least one byte, which Flush
// relies on to finish.
size_t KeyDecoder::DecodeEscape(std::vector<int>& keys, bool final) {
    const std::string& p = pending_;
    // A lone ESC may be the Esc key or the start of a sequence, so it stays pending until Flush
    // settles it.
    if (p.size() == 1) {
        if (!final) return 0;
        keys.push_back(Key::Esc);
        return 1;
    }
    char c = p[1];
    bool csi = c == '[';
    // In piped input ESC followed by 'O' is two ordinary keys, so this form is recognised for
    // terminals only.
    bool ss3 = terminal_ && c == 'O';
    if (csi || ss3) {
        // CSI: parameter bytes, then one final byte in @..~ ; SS3: one byte.
        size_t i = 2;
        if (csi && i < p.size() && p[i] == '[') ++i;  // Linux console "ESC [ [ A"
        else if (csi) while (i < p.size() && p[i] >= 0x20 && p[i] <= 0x3F) ++i;
        if (i >= p.size()) {
            if (!final) return 0;
            keys.push_back(Key::Esc);  // cut short: the ESC alone, the rest typed
            return 1;
        }
        // An unknown sequence is used up without a key; otherwise its tail would appear as typed
        // characters. For ESC [ 1 ; 5 C, i is 5 at the 'C', so 6 bytes go.
        if (int k = KeyOfEscapeSequence(p.substr(1, i))) keys.push_back(k);
        return i + 1;
    }
    // Terminals send Alt with a letter as ESC and then the letter.
    if (terminal_ && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
        keys.push_back(Key::AltOfLetter(c));
        return 2;
    }
    if (terminal_ && c >= '0' && c <= '9') {  // Alt-1 .. Alt-9, Alt-0: scan codes 120 .. 129
        keys.push_back(Key::OfScan(c == '0' ? 129 : 120 + c - '1'));
        return 2;
    }
    // The byte after ESC is left in place and is decoded as its own key on the next round.
    keys.push_back(Key::Esc);
    return 1;
}

// Characters arrive as UTF-8 and become their CP437 codes (Key::NoCharacter where
// CP437 has none); a byte that starts no UTF-8 sequence is a Latin-1 character.
size_t KeyDecoder::DecodeUtf8(std::vector<int>& keys, bool final) {
    uint32_t cp = 0;
    int n = ::DecodeUtf8(pending_.data(), pending_.size(), cp);
    if (n == 0 && !final) return 0;
    if (n <= 0) {
        n = 1;
        cp = (unsigned char)pending_[0];
    }
    keys.push_back(TypedKeyCode(cp));
    return size_t(n);
}

size_t KeyDecoder::DecodeOne(std::vector<int>& keys, bool final) {
    unsigned char b = pending_[0];
    bool afterCR = lastWasCR_;
    // Cleared at once, so that only an LF directly after the CR is swallowed.
    lastWasCR_ = false;
    if (b == ESC) return DecodeEscape(keys, final);
    if (b >= 0x80) return DecodeUtf8(keys, final);
    if (b == '\r') {
        // On a terminal CR and LF are separate key presses, so the pairing applies to piped input
        // alone.
        lastWasCR_ = !terminal_;
        keys.push_back(Key::Enter);
    } else if (b == '\n') {
        if (!afterCR) keys.push_back(Key::Enter);  // CR LF from a file is one Enter
    } else if (terminal_ && b == 127) {
        keys.push_back(Key::Backspace);  // terminals send DEL for Backspace
    } else if (terminal_ && b == 8) {
        keys.push_back(Key::CtrlBackspace);
    } else if (b != 0) {
        keys.push_back(b);
    }
    return 1;
}

void KeyDecoder::Feed(const std::string& bytes, std::vector<int>& keys) {
    pending_ += bytes;
    while (!pending_.empty()) {
        bool keepCR = lastWasCR_;
        size_t used = DecodeOne(keys, false);
        if (used == 0) {
            // DecodeOne has already cleared the flag when it asks for more bytes; putting it back
            // leaves the state as it was before the attempt.
            lastWasCR_ = keepCR;
            break;
        }
        pending_.erase(0, used);
    }
}

// Ends because DecodeOne with final set uses at least one byte. An unfinished "ESC [" comes out as
// Esc followed by '['.
void KeyDecoder::Flush(std::vector<int>& keys) {
    while (!pending_.empty()) pending_.erase(0, DecodeOne(keys, true));
}

// ---- output ----

std::string ScreenDump(const TextScreen& screen) {
    // Trimming is done on the CP437 bytes, before the conversion, so that a blank is one byte.
    // Empty rows above the last used row are kept, and a blank screen gives an empty string.
    std::vector<std::string> rows;
    for (int y = 1; y <= TextRows; ++y) {
        std::string row = screen.RowText(y);
        for (char& c : row)
            if (c == 0) c = ' ';
        while (!row.empty() && (row.back() == ' ' || (unsigned char)row.back() == 0xFF)) row.pop_back();
        rows.push_back(Cp437TextToUtf8(row));
    }
    while (!rows.empty() && rows.back().empty()) rows.pop_back();
    std::string out;
    for (const std::string& r : rows) out += r + "\n";
    return out;
}

namespace {
// PC colours have blue in bit 0 and red in bit 2, ANSI the other way round: PC 1 becomes 4, and PC
// 6 becomes 3.
const int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string Sgr(uint8_t attr, bool mono) {
    int fg = attr & 0x0F, bg = (attr >> 4) & 7;
    if (mono) {  // as a monochrome adapter: bright is bold, a coloured background reverse
        std::string m = "\x1b[0";
        if (fg & 8) m += ";1";
        if (bg != 0) m += ";7";
        if (attr & 0x80) m += ";5";
        return m + "m";
    }
    std::string s = "\x1b[0;";
    s += std::to_string(fg < 8 ? 30 + kAnsiOfPc[fg] : 90 + kAnsiOfPc[fg - 8]);
    s += ';' + std::to_string(40 + kAnsiOfPc[bg]);
    if (attr & 0x80) s += ";5";
    return s + "m";
}

bool SameCell(const TextCell& a, const TextCell& b) { return a.ch == b.ch && a.attr == b.attr; }
}  // namespace

std::string ScreenUpdate(const TextScreen* shown, const TextScreen& now, int termCols, int termRows, int originX,
                         int originY, bool mono) {
    std::string out;
    int attr = -1;
    int atX = -1, atY = -1;  // where the terminal cursor is after the last write
    int rows = std::min(TextRows, termRows - originY), cols = std::min(TextCols, termCols - originX);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
            const TextCell& c = now.cells[y][x];
            if (shown && SameCell(shown->cells[y][x], c)) continue;
            if (atX != x || atY != y)
                out += "\x1b[" + std::to_string(originY + y + 1) + ";" + std::to_string(originX + x + 1) + "H";
            if (c.attr != attr) {
                out += Sgr(c.attr, mono);
                attr = c.attr;
            }
            out += Cp437ToUtf8(c.ch == 0 ? ' ' : c.ch);
            atX = x + 1;
            atY = y;
        }
    }
    return out;
}

// ---- the backend ----

namespace {
// What the signal handlers need to give the user's terminal back.
struct TerminalRestore {
    bool active = false;
    int inFd = 0, outFd = 1;
    bool rawSet = false;
    termios saved{};
    bool altScreen = false;
    char leave[128] = {};  // written as it is from a signal handler
    size_t leaveLen = 0;
};
// Global because the cleanup function takes no argument and has no backend object to reach.
TerminalRestore g_restore;

// A picture cut off by a signal is ended first; mouse reports off, then the
// user's screen back (that comes last: what follows it is what the user keeps).
const char kLeave[] = "\x1b\\\x1b[?1016l\x1b[?1006l\x1b[?1002l\x1b[?1000l\x1b[0m\x1b[0 q\x1b[?25h\x1b[?1049l";
const char kMouseOn[] = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";

void SetLeave(const std::string& first) {
    std::string all = first + kLeave;
    if (all.size() > sizeof g_restore.leave) all = kLeave;
    std::memcpy(g_restore.leave, all.data(), all.size());
    g_restore.leaveLen = all.size();
}

void RestoreTerminalNow() {
    if (!g_restore.active) return;
    if (g_restore.altScreen && write(g_restore.outFd, g_restore.leave, g_restore.leaveLen) < 0) {}
    if (g_restore.rawSet) tcsetattr(g_restore.inFd, TCSAFLUSH, &g_restore.saved);
    g_restore.active = false;
}

volatile sig_atomic_t g_resized = 0;
constexpr long kEscAfterEndLimit = 10000;
// Piped keys that end are the user's last word: the program ends normally, as the
// programs whose prompts take Esc do at once (only a test script's end is 99).
constexpr int kInputUsedUp = 0;
constexpr int kAnswerWaitMs = 300;  // a terminal that never answers costs this once
void OnResize(int) { g_resized = 1; }

class TerminalBackend : public Backend {
public:
    TerminalBackend(int inFd, int outFd, bool dumb = false)
        : in_(inFd), out_(outFd), inTty_(isatty(inFd)), outTty_(isatty(outFd) && !dumb), decoder_(inTty_) {
        Start();
    }
    ~TerminalBackend() override { Shutdown(); }

    BackendKind Kind() const override { return BackendKind::Terminal; }
    void Present() override;
    int ReadKey() override;
    bool KeyPressed() override;
    void Tone(int, int) override {
        if (outTty_) Out("\a");
    }
    void Delay(int ms) override;
    void Shutdown() override;

    void PresentFrame() override;
    bool MouseAvailable() const override { return inTty_ && outTty_ && !console_; }
    MouseState ReadMouse() override;
    bool MouseButtonHeld() override;
    void SetMousePosition(int x, int y) override { mouse_.MoveTo(x, y); }
    void ShowMousePointer(bool on) override;
    bool GraphicsAvailable() const override {
        // The question to the terminal waits for first use; it changes nothing the caller sees.
        const_cast<TerminalBackend*>(this)->EnsureDetected();
        return outTty_ && picture_.Protocol() != ImageProtocol::None;
    }
    void SetGraphicsMode(bool on) override;
    std::string GraphicsRefusal() const override;

private:
    int in_, out_;
    bool inTty_, outTty_;
    KeyDecoder decoder_;
    std::deque<int> keys_;
    bool eof_ = false;
    long escAfterEnd_ = 0;
    bool started_ = false;
    bool finished_ = false;
    bool drawnOnce_ = false;
    TextScreen shown_;        // what the terminal shows now
    std::string lastDump_;
    bool dumped_ = false;
    std::string cursorState_;
    bool mono_ = false;            // NO_COLOR: monochrome attributes
    bool console_ = false;         // the Linux console: no pictures, no mouse reports
    int originX_ = 0, originY_ = 0;  // where the 80 x 25 screen starts on a larger terminal
    ReplySplitter splitter_;
    TerminalFacts facts_;
    TerminalPicture picture_;
    bool graphics_ = false;
    TerminalMouse mouse_;
    bool mouseOn_ = false, pixelMouseOn_ = false;
    void PixelMouseOn();
    std::chrono::steady_clock::time_point nextFrame_{};
    std::chrono::steady_clock::time_point lastKeyTestPicture_{};

    void Start();
    void Detect();
    void EnsureDetected();
    bool detectPending_ = false;
    void Decode(const std::string& bytes, std::vector<int>& k);
    void FlushInput(std::vector<int>& k);
    bool InputPending() const { return splitter_.HasPending() || decoder_.HasPending(); }
    void TakeReply(const TerminalReply& r);
    void TerminalSize(int& cols, int& rows, int& cellW, int& cellH);
    void PresentPicture(bool full);
    bool WaitUntilLargeEnough(int& cols, int& rows);
    void Out(const std::string& s);
    bool Fill(int timeoutMs);
    void TakeKeys(std::vector<int>& k) { keys_.insert(keys_.end(), k.begin(), k.end()); }
    void Dump();
    std::string CursorCodes(const TextScreen& s);
};

void TerminalBackend::Start() {
    if (started_) return;
    started_ = true;
    if (const char* g = std::getenv("TAVRO_GRAPHICS"); g && *g && std::strcmp(g, "sixel") != 0 &&
                                                       std::strcmp(g, "kitty") != 0 && std::strcmp(g, "none") != 0) {
        // Said before the screen is taken, so it stays readable.
        const std::string msg = std::string("TAVRO_GRAPHICS=") + g + " is not sixel, kitty or none: the terminal is asked\n";
        if (write(2, msg.data(), msg.size()) < 0) {}
    }
    g_restore = TerminalRestore{};
    g_restore.inFd = in_;
    g_restore.outFd = out_;
    if (inTty_ && tcgetattr(in_, &g_restore.saved) == 0) {
        termios raw = g_restore.saved;
        raw.c_iflag &= ~(ICRNL | INLCR | IGNCR | IXON | ISTRIP | BRKINT);
        raw.c_lflag &= ~(ICANON | ECHO | IEXTEN);
        raw.c_cc[VSUSP] = _POSIX_VDISABLE;  // Ctrl-Z is a key, not a stop
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        g_restore.rawSet = tcsetattr(in_, TCSAFLUSH, &raw) == 0;
    }
    if (outTty_) {
        g_restore.altScreen = true;
        Out("\x1b[?1049h\x1b[0m\x1b[2J");
    }
    g_restore.active = true;
    SetLeave("");
    InstallFatalSignalCleanup(RestoreTerminalNow);
    if (outTty_) signal(SIGWINCH, OnResize);
    const char* noColor = std::getenv("NO_COLOR");
    mono_ = noColor && *noColor;
    const char* term = std::getenv("TERM");
    console_ = term && std::strncmp(term, "linux", 5) == 0;
    // Asked at first use, once the program has set up its signals (Ctrl-C).
    detectPending_ = inTty_ && outTty_;
}

void TerminalBackend::EnsureDetected() {
    if (!detectPending_) return;
    detectPending_ = false;
    Detect();
}

void TerminalBackend::Out(const std::string& s) {
    size_t done = 0;
    while (done < s.size()) {
        ssize_t n = write(out_, s.data() + done, s.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // output gone: nothing to show it on
        done += size_t(n);
    }
}

std::string TerminalBackend::CursorCodes(const TextScreen& s) {
    std::string c;
    if (s.CursorHidden()) return "\x1b[?25l";
    int x = std::clamp(s.cursorX, 1, TextCols), y = std::clamp(s.cursorY, 1, TextRows);
    bool block = s.cursorEnd - s.cursorStart >= 3;
    c += block ? "\x1b[1 q" : "\x1b[3 q";  // blinking block or underline
    c += "\x1b[" + std::to_string(originY_ + y) + ";" + std::to_string(originX_ + x) + "H\x1b[?25h";
    return c;
}

void TerminalBackend::Present() {
    if (!outTty_ || finished_) return;
    EnsureDetected();
    if (graphics_) {
        PresentPicture(false);
        return;
    }
    int cols = TextCols, rows = TextRows, cellW = 0, cellH = 0;
    TerminalSize(cols, rows, cellW, cellH);
    bool full = !drawnOnce_ || g_resized;
    g_resized = 0;
    if (cols < TextCols || rows < TextRows) full = WaitUntilLargeEnough(cols, rows) || full;
    originX_ = std::max(0, (cols - TextCols) / 2), originY_ = std::max(0, (rows - TextRows) / 2);
    const TextScreen& now = Screen();
    std::string upd = ScreenUpdate(full ? nullptr : &shown_, now, cols, rows, originX_, originY_, mono_);
    std::string cur = CursorCodes(now);
    if (upd.empty() && cur == cursorState_) return;
    Out("\x1b[?25l" + (full ? std::string("\x1b[0m\x1b[2J") : std::string()) + upd + cur);
    shown_ = now;
    cursorState_ = cur;
    drawnOnce_ = true;
}

// One dump per key wait; a wait that shows the same screen as the last dump adds nothing.
void TerminalBackend::Dump() {
    std::string d = ScreenDump(Screen());
    if (dumped_) Out("----\n");
    Out(d);
    lastDump_ = d;
    dumped_ = true;
}

// Reads what is there; waits up to timeoutMs (-1: forever) for the first byte.
bool TerminalBackend::Fill(int timeoutMs) {
    EnsureDetected();
    if (eof_) return false;
    pollfd p{in_, POLLIN, 0};
    int r = poll(&p, 1, timeoutMs);
    if (r < 0 && errno == EINTR) return false;
    if (r == 0) return false;
    char buf[256];
    ssize_t n = read(in_, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
    std::vector<int> k;
    if (n <= 0) {
        eof_ = true;
        FlushInput(k);
    } else {
        Decode(std::string(buf, size_t(n)), k);
        // A sequence split across reads: give the rest a moment (or none, for pipes).
        while (InputPending()) {
            pollfd q{in_, POLLIN, 0};
            if (poll(&q, 1, inTty_ ? 50 : 0) <= 0) {
                FlushInput(k);
                break;
            }
            n = read(in_, buf, sizeof buf);
            if (n <= 0) {
                if (n == 0) eof_ = true;
                FlushInput(k);
                break;
            }
            Decode(std::string(buf, size_t(n)), k);
        }
    }
    TakeKeys(k);
    return !k.empty();
}

int TerminalBackend::ReadKey() {
    Present();
    if (!outTty_ && ScreenDump(Screen()) != lastDump_) Dump();
    while (keys_.empty() || Closing()) {
        if (Closing()) return CloseAnswer();
        if (eof_) {
            // End of input: every further wait is left with Esc. A program that keeps
            // asking although Esc cannot end its prompt would hang, so it is stopped.
            if (++escAfterEnd_ > kEscAfterEndLimit) {
                SetClosingLines(ProgramName() + ": input ended while the program still waits for keys", "");
                EndProgram(kInputUsedUp);
            }
            return Key::Esc;
        }
        Fill(-1);
        if (g_resized) Present();  // the wait was cut short by a resize: redraw at once
    }
    int k = keys_.front();
    keys_.pop_front();
    return k;
}

bool TerminalBackend::KeyPressed() {
    // A drawing that tests for keys as it goes would send a picture each time:
    // while graphics are on, key tests show the raster at most every 40 ms.
    const auto now = std::chrono::steady_clock::now();
    if (!graphics_ || now - lastKeyTestPicture_ >= std::chrono::milliseconds(40)) {
        lastKeyTestPicture_ = now;
        Present();
    }
    if (keys_.empty()) Fill(0);
    return !keys_.empty() || Closing();
}

void TerminalBackend::Delay(int ms) {
    Present();
    if (ms <= 0) return;
    timespec t{ms / 1000, long(ms % 1000) * 1000000L};
    // nanosleep stores the time left in t, so an interrupted delay goes on with the remainder
    // instead of starting again.
    while (nanosleep(&t, &t) != 0 && errno == EINTR)
        if (g_resized) Present();
}

void TerminalBackend::Shutdown() {
    if (finished_ || !started_) return;
    if (!outTty_) {
        std::string d = ScreenDump(Screen());
        if (!d.empty() && d != lastDump_) Dump();
    }
    finished_ = true;
    if (graphics_) Out(picture_.Remove());
    RestoreTerminalNow();
}

// ---- terminal answers, pictures and the mouse ----

// Asks what the terminal can do; waits a fraction of a second at most. Keys
// typed meanwhile stay keys, and a late answer is still taken out of the input.
void TerminalBackend::Detect() {
    const char* g = std::getenv("TAVRO_GRAPHICS");
    const std::string want = g ? g : "";
    // The Linux console shows no pictures and would print the kitty query as text.
    if (want != "none" && !(console_ && want.empty())) {
        Out(kTerminalQueries);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kAnswerWaitMs);
        while (!facts_.answered && !eof_) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now()).count();
            if (left <= 0) break;
            Fill(int(left));
        }
    }
    ImageProtocol protocol = ImageProtocol::None;
    if (want == "sixel") protocol = ImageProtocol::Sixel;
    else if (want == "kitty") protocol = ImageProtocol::Kitty;
    else if (want != "none") protocol = facts_.kitty ? ImageProtocol::Kitty
                                        : facts_.sixel ? ImageProtocol::Sixel : ImageProtocol::None;
    // Inside tmux the kitty commands pass through to the outer terminal.
    const char* tmux = std::getenv("TMUX");
    const bool throughTmux = tmux && *tmux;
    picture_ = TerminalPicture(protocol, throughTmux);
    if (protocol == ImageProtocol::Kitty)
        SetLeave(throughTmux ? TmuxPassthrough(KittyDeleteAll()) : KittyDeleteAll());
}

void TerminalBackend::Decode(const std::string& bytes, std::vector<int>& k) {
    if (!inTty_) {
        decoder_.Feed(bytes, k);
        return;
    }
    std::string keyBytes;
    std::vector<TerminalReply> replies;
    splitter_.Feed(bytes, keyBytes, replies);
    decoder_.Feed(keyBytes, k);
    for (const TerminalReply& r : replies) TakeReply(r);
}

void TerminalBackend::FlushInput(std::vector<int>& k) {
    std::string keyBytes;
    splitter_.Flush(keyBytes);
    decoder_.Feed(keyBytes, k);
    decoder_.Flush(k);
}

void TerminalBackend::TakeReply(const TerminalReply& r) {
    if (r.kind != TerminalReply::Mouse) {
        facts_.Take(r);
        return;
    }
    mouse_.Take(r, [this](int cx, int cy, int& x, int& y) {
        if (!graphics_) {
            x = std::clamp(cx - originX_, 1, TextCols), y = std::clamp(cy - originY_, 1, TextRows);
            return;
        }
        const ImagePlacement& p = picture_.Placement();
        // SGR-Pixels report pixels from 1; cells otherwise, taken at their middle.
        const int px = pixelMouseOn_ ? cx - 1 : (cx - 1) * p.cellW + p.cellW / 2;
        const int py = pixelMouseOn_ ? cy - 1 : (cy - 1) * p.cellH + p.cellH / 2;
        p.RasterPixel(px, py, x, y);
    });
}

// Cells of the terminal and pixels of one cell: the kernel's pixel size when it
// has one, else what the terminal answered, else 8 x 16.
void TerminalBackend::TerminalSize(int& cols, int& rows, int& cellW, int& cellH) {
    winsize ws{};
    if (ioctl(out_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        cols = ws.ws_col;
        rows = ws.ws_row;
    }
    cellW = 8, cellH = 16;
    if (ws.ws_xpixel > 0 && ws.ws_ypixel > 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        cellW = ws.ws_xpixel / ws.ws_col, cellH = ws.ws_ypixel / ws.ws_row;
    } else if (facts_.cellW > 0) {
        cellW = facts_.cellW, cellH = facts_.cellH;
    } else if (facts_.areaW > 0 && cols > 0 && rows > 0) {
        cellW = facts_.areaW / cols, cellH = facts_.areaH / rows;
    }
    cellW = std::max(cellW, 1), cellH = std::max(cellH, 1);
}

void TerminalBackend::PresentPicture(bool full) {
    int cols = TextCols, rows = TextRows, cellW = 0, cellH = 0;
    TerminalSize(cols, rows, cellW, cellH);
    full = full || g_resized;
    g_resized = 0;
    const Raster& r = ScreenRaster();
    // A sixel image reaching the last row would scroll the screen: keep it free.
    const int usable = picture_.Protocol() == ImageProtocol::Sixel ? std::max(rows - 1, 1) : rows;
    // A terminal that limits sixel images gets the picture that fits the limit, centred.
    int fitCols = cols, fitRows = usable;
    if (picture_.Protocol() == ImageProtocol::Sixel && facts_.sixelMaxW > 0) {
        fitCols = std::clamp(facts_.sixelMaxW / cellW, 1, cols);
        fitRows = std::clamp(facts_.sixelMaxH / cellH, 1, usable);
    }
    ImagePlacement p = PlaceImage(r.width, r.height, fitCols, fitRows, cellW, cellH);
    p.col += (cols - fitCols) / 2, p.row += (usable - fitRows) / 2;
    const std::string bytes = picture_.Update(r, p, full);
    if (!bytes.empty()) Out(bytes);
}

// A terminal too small for the screen: one line asking for more room, until the
// user gives it; cols and rows become the size it has then. True when it waited
// (the screen is then drawn whole).
bool TerminalBackend::WaitUntilLargeEnough(int& cols, int& rows) {
    bool waited = false;
    int shownCols = -1, shownRows = -1;
    while (cols < TextCols || rows < TextRows) {
        if (cols != shownCols || rows != shownRows) {
            std::string line = "Please enlarge the terminal to 80 x 25 (now " + std::to_string(cols) + " x " +
                               std::to_string(rows) + ").";
            if (int(line.size()) > cols) line.resize(size_t(std::max(cols, 1)));
            Out("\x1b[?25l\x1b[0m\x1b[2J\x1b[1;1H" + line);
            shownCols = cols, shownRows = rows;
        }
        waited = true;
        // Woken by the resize signal, or looks again after a moment.
        poll(nullptr, 0, 200);
        g_resized = 0;
        int cw = 0, ch = 0;
        TerminalSize(cols, rows, cw, ch);
    }
    return waited;
}

// Animation frames at most 30 a second, what a terminal link carries without
// building a backlog; after a pause the clock starts again.
void TerminalBackend::PresentFrame() {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::microseconds(1000000 / 30);
    const auto now = Clock::now();
    if (nextFrame_ == Clock::time_point{} || now > nextFrame_ + period) nextFrame_ = now;
    std::this_thread::sleep_until(nextFrame_);
    nextFrame_ += period;
    Present();
}

MouseState TerminalBackend::ReadMouse() {
    while (Fill(0)) {}
    return mouse_.Read();
}

bool TerminalBackend::MouseButtonHeld() {
    while (Fill(0)) {}
    return mouse_.Held();
}

// The terminal shows its own pointer; showing ours means reports are wanted.
// Shift with a button keeps the terminal's own selection.
void TerminalBackend::ShowMousePointer(bool on) {
    if (!on || mouseOn_ || !MouseAvailable()) return;
    mouseOn_ = true;
    Out(kMouseOn);
    PixelMouseOn();
}

// Over a picture, mouse reports in pixels where the terminal knows them.
void TerminalBackend::PixelMouseOn() {
    if (!mouseOn_ || !graphics_ || !facts_.pixelMouse) return;
    Out("\x1b[?1016h");
    pixelMouseOn_ = true;
}

void TerminalBackend::SetGraphicsMode(bool on) {
    if (on == graphics_ || !outTty_) {
        graphics_ = on && outTty_;
        return;
    }
    graphics_ = on;
    if (on) {
        PixelMouseOn();
        PresentPicture(true);
        return;
    }
    Out(picture_.Remove() + (pixelMouseOn_ ? "\x1b[?1016l" : "") + "\x1b[0m\x1b[2J");
    pixelMouseOn_ = false;
    drawnOnce_ = false;
    cursorState_.clear();
    Present();
}

std::string TerminalBackend::GraphicsRefusal() const {
    if (GraphicsAvailable()) return "";
    return ">> Terminal shows no pictures: TAVRO_GRAPHICS=sixel|kitty, or use a window.";
}
}  // namespace

// The descriptors stay the caller's: the backend does not close them.
std::unique_ptr<Backend> MakeTerminalBackend(int inFd, int outFd) {
    return std::make_unique<TerminalBackend>(inFd, outFd);
}

std::unique_ptr<Backend> MakeTerminalBackend() {
    // A dumb terminal takes no escape codes: it gets the plain screen dumps.
    return std::make_unique<TerminalBackend>(0, 1, DumbTerminal());
}

bool DumbTerminal() {
    const char* term = std::getenv("TERM");
    return term && std::strcmp(term, "dumb") == 0 && isatty(STDOUT_FILENO);
}
