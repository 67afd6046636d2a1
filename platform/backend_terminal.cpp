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
#include <ctime>
#include <deque>

#include "platform/close_request.h"
#include "platform/dos_system.h"
#include "platform/keys.h"
#include "platform/open_temporaries.h"

// ---- key decoding ----

namespace {
constexpr char ESC = 27;

// Scan-code offsets of the function keys: plain, Shift, Ctrl, Alt (F1 and F11 base).
int FunctionKey(int n, int mod) {
    if (n < 1 || n > 10) return 0;
    switch (mod) {
    case 2: return Key::Extended + 84 + n - 1;   // Shift-F1 ..
    case 5: return Key::Extended + 94 + n - 1;   // Ctrl-F1 ..
    case 3: return Key::Extended + 104 + n - 1;  // Alt-F1 ..
    default: return Key::Extended + 59 + n - 1;
    }
}

// Modifier parameter of xterm sequences: 1 + (Shift 1, Alt 2, Ctrl 4).
int ModifierOf(const std::string& params) {
    size_t semi = params.find(';');
    if (semi == std::string::npos) return 1;
    return std::atoi(params.c_str() + semi + 1);
}

bool IsCtrl(int mod) { return mod >= 5 && mod <= 8; }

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

size_t KeyDecoder::DecodeEscape(std::vector<int>& keys, bool final) {
    const std::string& p = pending_;
    if (p.size() == 1) {
        if (!final) return 0;
        keys.push_back(Key::Esc);
        return 1;
    }
    char c = p[1];
    bool csi = c == '[';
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
        if (int k = KeyOfEscapeSequence(p.substr(1, i))) keys.push_back(k);
        return i + 1;
    }
    if (terminal_ && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
        keys.push_back(Key::AltOfLetter(c));
        return 2;
    }
    if (terminal_ && c >= '0' && c <= '9') {  // Alt-1 .. Alt-9, Alt-0: scan codes 120 .. 129
        keys.push_back(Key::OfScan(c == '0' ? 129 : 120 + c - '1'));
        return 2;
    }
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
    lastWasCR_ = false;
    if (b == ESC) return DecodeEscape(keys, final);
    if (b >= 0x80) return DecodeUtf8(keys, final);
    if (b == '\r') {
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
            lastWasCR_ = keepCR;
            break;
        }
        pending_.erase(0, used);
    }
}

void KeyDecoder::Flush(std::vector<int>& keys) {
    while (!pending_.empty()) pending_.erase(0, DecodeOne(keys, true));
}

// ---- output ----

std::string ScreenDump(const TextScreen& screen) {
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
const int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string Sgr(uint8_t attr) {
    int fg = attr & 0x0F, bg = (attr >> 4) & 7;
    std::string s = "\x1b[0;";
    s += std::to_string(fg < 8 ? 30 + kAnsiOfPc[fg] : 90 + kAnsiOfPc[fg - 8]);
    s += ';' + std::to_string(40 + kAnsiOfPc[bg]);
    if (attr & 0x80) s += ";5";
    return s + "m";
}

bool SameCell(const TextCell& a, const TextCell& b) { return a.ch == b.ch && a.attr == b.attr; }
}  // namespace

std::string ScreenUpdate(const TextScreen* shown, const TextScreen& now, int termCols, int termRows) {
    std::string out;
    int attr = -1;
    int atX = -1, atY = -1;  // where the terminal cursor is after the last write
    int rows = std::min(TextRows, termRows), cols = std::min(TextCols, termCols);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < cols; ++x) {
            const TextCell& c = now.cells[y][x];
            if (shown && SameCell(shown->cells[y][x], c)) continue;
            if (atX != x || atY != y) out += "\x1b[" + std::to_string(y + 1) + ";" + std::to_string(x + 1) + "H";
            if (c.attr != attr) {
                out += Sgr(c.attr);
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
};
TerminalRestore g_restore;

const char kLeave[] = "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?1049l";

void RestoreTerminalNow() {
    if (!g_restore.active) return;
    if (g_restore.altScreen && write(g_restore.outFd, kLeave, sizeof kLeave - 1) < 0) {}
    if (g_restore.rawSet) tcsetattr(g_restore.inFd, TCSAFLUSH, &g_restore.saved);
    g_restore.active = false;
}

volatile sig_atomic_t g_resized = 0;
constexpr long kEscAfterEndLimit = 10000;
// Piped keys that end are the user's last word: the program ends normally, as the
// programs whose prompts take Esc do at once (only a test script's end is 99).
constexpr int kInputUsedUp = 0;
void OnResize(int) { g_resized = 1; }

class TerminalBackend : public Backend {
public:
    TerminalBackend(int inFd, int outFd)
        : in_(inFd), out_(outFd), inTty_(isatty(inFd)), outTty_(isatty(outFd)), decoder_(inTty_) {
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

    void Start();
    void Out(const std::string& s);
    bool Fill(int timeoutMs);
    void TakeKeys(std::vector<int>& k) { keys_.insert(keys_.end(), k.begin(), k.end()); }
    void Dump();
    std::string CursorCodes(const TextScreen& s);
};

void TerminalBackend::Start() {
    if (started_) return;
    started_ = true;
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
    InstallFatalSignalCleanup(RestoreTerminalNow);
    if (outTty_) signal(SIGWINCH, OnResize);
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
    c += "\x1b[" + std::to_string(y) + ";" + std::to_string(x) + "H\x1b[?25h";
    return c;
}

void TerminalBackend::Present() {
    if (!outTty_ || finished_) return;
    winsize ws{};
    int cols = TextCols, rows = TextRows;
    if (ioctl(out_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) {
        cols = ws.ws_col;
        rows = ws.ws_row;
    }
    bool full = !drawnOnce_ || g_resized;
    g_resized = 0;
    const TextScreen& now = Screen();
    std::string upd = ScreenUpdate(full ? nullptr : &shown_, now, cols, rows);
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
        decoder_.Flush(k);
    } else {
        decoder_.Feed(std::string(buf, size_t(n)), k);
        // A sequence split across reads: give the rest a moment (or none, for pipes).
        while (decoder_.HasPending()) {
            pollfd q{in_, POLLIN, 0};
            if (poll(&q, 1, inTty_ ? 50 : 0) <= 0) {
                decoder_.Flush(k);
                break;
            }
            n = read(in_, buf, sizeof buf);
            if (n <= 0) {
                if (n == 0) eof_ = true;
                decoder_.Flush(k);
                break;
            }
            decoder_.Feed(std::string(buf, size_t(n)), k);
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
    Present();
    if (keys_.empty()) Fill(0);
    return !keys_.empty() || Closing();
}

void TerminalBackend::Delay(int ms) {
    Present();
    if (ms <= 0) return;
    timespec t{ms / 1000, long(ms % 1000) * 1000000L};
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
    RestoreTerminalNow();
}
}  // namespace

std::unique_ptr<Backend> MakeTerminalBackend(int inFd, int outFd) {
    return std::make_unique<TerminalBackend>(inFd, outFd);
}

std::unique_ptr<Backend> MakeTerminalBackend() { return MakeTerminalBackend(0, 1); }
