/*
 * Separates terminal replies from key bytes in one input stream and keeps what the replies say.
 * ReplySplitter::Feed finds each ESC, lets ScanCsi or ScanApc judge the sequence, and passes on
 * whatever is no reply. An unfinished sequence waits in pending_ for the next Feed, or for Flush
 * to settle it. Parsed replies are then given to TerminalFacts for capabilities and sizes, or to
 * TerminalMouse, which holds presses until Read.
 */
#include "platform/terminal_replies.h"

#include <cstdlib>

namespace {
constexpr char ESC = 27;
// Longest reply we wait for; anything longer is not one of ours.
constexpr size_t kMaxReply = 512;

// Empty fields count as 0 and other characters are skipped: "1;;3" gives 1, 0, 3, and "1016;2$"
// gives 1016, 2. An empty string gives no values.
std::vector<int> Numbers(const std::string& s) {
    std::vector<int> v;
    long n = 0;
    bool any = false;
    for (char c : s) {
        if (c >= '0' && c <= '9') {
            // Digits are dropped once the number reaches a million, so a long run of them cannot
            // overflow.
            if (n < 1000000) n = n * 10 + (c - '0');
            any = true;
        } else if (c == ';' || c == ':') {
            v.push_back(int(n));
            n = 0;
            any = false;
        }
    }
    if (any || !v.empty()) v.push_back(int(n));
    return v;
}

// Incomplete keeps the bytes for later. NotReply with `used` set means a whole sequence to hand to
// the keys; with `used` 0 only the ESC is released.
enum class Scan { Incomplete, Reply, NotReply };

// A CSI sequence at the front of `s` (after "ESC ["): a reply, or not one.
Scan ScanCsi(const std::string& s, size_t& used, TerminalReply& r) {
    size_t i = 2;
    while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x3F) ++i;  // parameters and intermediates
    if (i >= s.size()) return s.size() > kMaxReply ? Scan::NotReply : Scan::Incomplete;
    const char final = s[i];
    // Set before the sequence is classified, so that Feed can pass a complete key sequence such as
    // an arrow key on in one piece.
    used = i + 1;
    const std::string params = s.substr(2, i - 2);
    if (params.empty() && final == 'M') {
        // A terminal without SGR reports sends the old form: three bytes of 32 + value.
        if (s.size() < i + 4) return Scan::Incomplete;
        // The bytes go through unsigned char because positions above 95 exceed 127 once 32 is
        // added. Low bits of 3 mean release.
        const int b = (unsigned char)s[i + 1] - 32;
        r.kind = TerminalReply::Mouse;
        r.values = {b, (unsigned char)s[i + 2] - 32, (unsigned char)s[i + 3] - 32};
        r.press = (b & 3) != 3;
        used = i + 4;
        return Scan::Reply;
    }
    if (!params.empty() && params[0] == '<' && (final == 'M' || final == 'm')) {
        r.kind = TerminalReply::Mouse;
        r.values = Numbers(params.substr(1));
        r.press = final == 'M';
        return r.values.size() == 3 ? Scan::Reply : Scan::NotReply;
    }
    if (!params.empty() && params[0] == '?' && final == 'c') {
        r.kind = TerminalReply::DeviceAttributes;
        r.values = Numbers(params.substr(1));
        return Scan::Reply;
    }
    if (!params.empty() && params[0] == '?' && final == 'S') {
        r.kind = TerminalReply::GraphicsAttributes;
        r.values = Numbers(params.substr(1));
        return Scan::Reply;
    }
    // The '$' before the final 'y' is an intermediate byte, which the scan above includes in
    // params.
    if (!params.empty() && params[0] == '?' && final == 'y' && params.back() == '$') {
        r.kind = TerminalReply::ModeReport;
        r.values = Numbers(params.substr(1));
        return Scan::Reply;
    }
    // Size reports give height before width: "6;16;8t" is a cell 16 high and 8 wide. Other 't'
    // reports go to the keys.
    if (final == 't' && !params.empty() && params[0] >= '0' && params[0] <= '9') {
        r.values = Numbers(params);
        if (r.values.size() != 3) return Scan::NotReply;
        if (r.values[0] == 6) r.kind = TerminalReply::CellSize;
        else if (r.values[0] == 4) r.kind = TerminalReply::TextAreaSize;
        else return Scan::NotReply;
        return Scan::Reply;
    }
    return Scan::NotReply;
}

// A kitty graphics answer "ESC _ G keys ; message ESC \" at the front of `s`.
Scan ScanApc(const std::string& s, size_t& used, TerminalReply& r) {
    if (s.size() < 3) return Scan::Incomplete;
    if (s[2] != 'G') return Scan::NotReply;
    for (size_t i = 3; i < s.size(); ++i) {
        // The answer may end with BEL or with ESC and a backslash. An ESC as the very last byte is
        // undecided and leaves the scan Incomplete.
        if (s[i] == '\a' || (s[i] == ESC && i + 1 < s.size() && s[i + 1] == '\\')) {
            used = s[i] == '\a' ? i + 1 : i + 2;
            const std::string body = s.substr(3, i - 3);
            const size_t semi = body.find(';');
            r.kind = TerminalReply::KittyGraphics;
            r.ok = semi != std::string::npos && body.compare(semi + 1, std::string::npos, "OK") == 0;
            return Scan::Reply;
        }
        if (s[i] == ESC && i + 1 < s.size()) return Scan::NotReply;  // another sequence begins
    }
    return s.size() > kMaxReply ? Scan::NotReply : Scan::Incomplete;
}

// True when a kept start can only be the beginning of a reply, never a key.
bool StartsReply(const std::string& s) {
    // A bare ESC or "ESC [" is shorter than these prefixes and does not match, so Flush gives it
    // to the keys.
    return s.compare(0, 3, "\x1b[<") == 0 || s.compare(0, 3, "\x1b[?") == 0 || s.compare(0, 3, "\x1b_G") == 0;
}
}  // namespace

void ReplySplitter::Feed(const std::string& bytes, std::string& keyBytes, std::vector<TerminalReply>& replies) {
    pending_ += bytes;
    size_t at = 0;
    while (at < pending_.size()) {
        const size_t esc = pending_.find(ESC, at);
        if (esc == std::string::npos) {
            keyBytes.append(pending_, at, std::string::npos);
            at = pending_.size();
            break;
        }
        keyBytes.append(pending_, at, esc - at);
        at = esc;
        if (at + 1 >= pending_.size()) break;  // a lone ESC: wait for what follows
        // The copy must be able to exceed kMaxReply, or an endless sequence would stay Incomplete
        // and block all later input.
        const std::string rest = pending_.substr(at, kMaxReply + 8);
        size_t used = 0;
        TerminalReply r;
        Scan s = Scan::NotReply;
        if (rest[1] == '[') s = ScanCsi(rest, used, r);
        else if (rest[1] == '_') s = ScanApc(rest, used, r);
        if (s == Scan::Incomplete) break;
        if (s == Scan::Reply) {
            replies.push_back(r);
            at += used;
        } else if (rest[1] == '[' && used > 0) {
            keyBytes.append(pending_, at, used);  // a whole key sequence
            at += used;
        } else {
            keyBytes += ESC;  // the key decoder makes of it what it is
            at += 1;
        }
    }
    // What remains is empty or starts with the ESC of an unfinished sequence, which the next Feed
    // scans again from its start.
    pending_.erase(0, at);
}

void ReplySplitter::Flush(std::string& keyBytes) {
    if (!StartsReply(pending_)) keyBytes += pending_;
    pending_.clear();
}

void TerminalFacts::Take(const TerminalReply& r) {
    switch (r.kind) {
    case TerminalReply::DeviceAttributes:
        answered = true;
        // The first value is the terminal's class, not an attribute, so the search starts at the
        // second.
        for (size_t i = 1; i < r.values.size(); ++i)
            if (r.values[i] == 4) sixel = true;
        break;
    case TerminalReply::CellSize:
        // ScanCsi lets size reports through only with three values, so both indexes exist.
        // Implausible sizes are ignored and the earlier ones kept.
        if (r.values[1] > 0 && r.values[2] > 0 && r.values[1] < 1000 && r.values[2] < 1000)
            cellH = r.values[1], cellW = r.values[2];
        break;
    case TerminalReply::TextAreaSize:
        if (r.values[1] > 0 && r.values[2] > 0 && r.values[1] < 100000 && r.values[2] < 100000)
            areaH = r.values[1], areaW = r.values[2];
        break;
    case TerminalReply::KittyGraphics: kitty = kitty || r.ok; break;
    case TerminalReply::ModeReport:
        // State 1 is set and 2 is reset; either shows that the terminal knows the mode, while 0
        // means unknown.
        if (r.values.size() >= 2 && r.values[0] == 1016 && (r.values[1] == 1 || r.values[1] == 2)) pixelMouse = true;
        break;
    case TerminalReply::GraphicsAttributes:  // item 2 (sixel geometry), status 0, width, height
        if (r.values.size() >= 4 && r.values[0] == 2 && r.values[1] == 0 && r.values[2] > 0 && r.values[3] > 0)
            sixelMaxW = r.values[2], sixelMaxH = r.values[3];
        break;
    case TerminalReply::Mouse: break;
    }
}

const char kTerminalQueries[] =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"  // kitty graphics
    "\x1b[16t\x1b[14t"                            // cell and text area in pixels
    "\x1b[?1016$p"                                // SGR-Pixels mouse known?
    "\x1b[?2;1S"                                  // the largest sixel image
    "\x1b[c";                                     // primary device attributes

void TerminalMouse::Take(const TerminalReply& r, const std::function<void(int, int, int&, int&)>& toProgram) {
    if (r.kind != TerminalReply::Mouse || r.values.size() != 3) return;
    const int code = r.values[0];
    if (code & 64) return;  // the wheel: no use here
    // The position is taken before motion and button handling, so clicks and releases move it too.
    toProgram(r.values[1], r.values[2], x_, y_);
    if (code & 32) return;  // motion: the position only
    const int button = code & 3;
    if (button == 3) {  // the old form's release names no button
        left_ = right_ = false;
        return;
    }
    // Button 0 is left and 2 is right; the middle button has no state here and is dropped after
    // its position is used.
    bool* held = button == 0 ? &left_ : button == 2 ? &right_ : nullptr;
    bool* latch = button == 0 ? &leftLatched_ : button == 2 ? &rightLatched_ : nullptr;
    if (!held) return;
    *held = r.press;
    // A press and release between two reads leaves left_ false but the latch true, so Read reports
    // the button once and then clears it.
    if (r.press) *latch = true;
}

MouseState TerminalMouse::Read() {
    MouseState m;
    m.x = x_, m.y = y_;
    m.left = left_ || leftLatched_;
    m.right = right_ || rightLatched_;
    leftLatched_ = rightLatched_ = false;
    return m;
}
