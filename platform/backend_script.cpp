// Script tokens, separated by blanks or line ends (names are not case-sensitive):
//   plain text         types its characters, one key each: UTF-8 as the CP437
//                      code, a character CP437 lacks as Key::NoCharacter
//   <Enter> <Esc> <Tab> <Bksp> <Space> <Up> <Down> <Left> <Right> <Home> <End>
//   <PgUp> <PgDn> <Ins> <Del> <F1> .. <F10> <Ctrl-End> <Ctrl-Home> <Ctrl-PgUp>
//   <Ctrl-PgDn> <Ctrl-Left> <Ctrl-Right> <Ctrl-Bksp> <Shift-Tab> <Alt-X> (X a letter)
//   <Lt> <Gt>          the characters < and >
//   <key N>            the key code N: 1..255 a CP437 character, 256 + scan
//                      code an extended key (<key 328> is Up)
//   <click X Y>        left button pressed and released at X,Y (cells in text
//   <rclick X Y>       mode, pixels in graphics mode); right button
//   <snap NAME>        writes the screen into $TAVRO_SNAPDIR: NAME.txt and
//                      NAME.attr in text mode, NAME.png in graphics mode
//   <wait MS>          reserved; does nothing
//   <close>            the window manager's close request (the close button):
//                      read as a key; from then on reads answer Esc (and take no
//                      snapshot) until a save question holds the request
//   !<...>             the key is also seen by a key test (KeyPressed); without
//                      '!' a key test sees no key, so polls for Esc stay predictable
// When a snapshot is taken: when the program next waits for input, that is at a
// blocking key read (ReadKey) or a mouse read (menus, blinking cursors and
// pointing read the mouse while they wait). A key test alone is no wait: the
// Esc polls of a long computation neither take a pending snapshot nor see a key
// behind it, so "<Enter> <snap done>" shows the screen the program shows when
// the work started by Enter is over and it waits again.
// A blocking key read at a click skips the click (nobody reads the mouse there).
// A mouse read at a key lets the next key test see that key, so menus that poll
// the mouse get their keys. A program that only tests for keys for a very long
// time is taken to be waiting: pending snapshots are taken and the next key
// becomes visible. When the script is used up and the program asks for another
// key, reads the mouse, or keeps testing for keys, it ends with exit code 99.
#include "platform/backend_script.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/close_request.h"
#include "platform/keys.h"
#include "platform/text_screen.h"
#if __has_include("platform/raster.cpp")
#include "platform/raster.h"
#define TAVRO_HAVE_RASTER 1
#endif

namespace {
constexpr int kScriptEnded = 99;
// A close request arrives like a key: it waits for a read.
bool IsKeyLike(const ScriptToken& t) { return t.kind == ScriptToken::KeyPress || t.kind == ScriptToken::Close; }
// Key tests in a row, with no read between, after which the program is taken
// to be waiting (for a key it only polls for, or after the script ran out).
constexpr long kIdlePollLimit = 10000000;
// An animation plays until a key: after this many frames its key test sees the
// script's next key, as a user presses one some time into the playback.
constexpr long kFramesBeforeKey = 100;

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower((unsigned char)c));
    return s;
}

const std::map<std::string, int>& NamedKeys() {
    static const std::map<std::string, int> keys = {
        {"enter", Key::Enter}, {"esc", Key::Esc}, {"tab", Key::Tab}, {"bksp", Key::Backspace},
        {"space", Key::Space}, {"up", Key::Up}, {"down", Key::Down}, {"left", Key::Left},
        {"right", Key::Right}, {"home", Key::Home}, {"end", Key::End}, {"pgup", Key::PgUp},
        {"pgdn", Key::PgDn}, {"ins", Key::Ins}, {"del", Key::Del}, {"f1", Key::F1},
        {"f2", Key::F2}, {"f3", Key::F3}, {"f4", Key::F4}, {"f5", Key::F5}, {"f6", Key::F6},
        {"f7", Key::F7}, {"f8", Key::F8}, {"f9", Key::F9}, {"f10", Key::F10},
        {"ctrl-end", Key::CtrlEnd}, {"ctrl-home", Key::CtrlHome}, {"ctrl-pgup", Key::CtrlPgUp},
        {"ctrl-pgdn", Key::CtrlPgDn}, {"ctrl-left", Key::CtrlLeft}, {"ctrl-right", Key::CtrlRight},
        {"ctrl-bksp", Key::CtrlBackspace}, {"shift-tab", Key::ShiftTab}, {"lt", '<'}, {"gt", '>'},
    };
    return keys;
}

bool ParseInt(const std::string& s, int& v) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (!std::isdigit((unsigned char)c)) return false;
    v = std::atoi(s.c_str());
    return true;
}

// Splits the text into tokens; "<click", "<rclick", "<snap", "<key" and "<wait"
// run to the closing '>'.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    size_t i = 0;
    auto blank = [&](size_t k) { return std::isspace((unsigned char)text[k]) != 0; };
    while (i < text.size()) {
        while (i < text.size() && blank(i)) ++i;
        if (i >= text.size()) break;
        size_t start = i;
        while (i < text.size() && !blank(i)) ++i;
        std::string w = text.substr(start, i - start);
        std::string head = Lower(w[0] == '!' ? w.substr(1) : w);
        bool multi = w.find('>') == std::string::npos &&
                     (head == "<click" || head == "<rclick" || head == "<snap" || head == "<key" || head == "<wait");
        if (multi) {
            size_t close = text.find('>', i);
            i = close == std::string::npos ? text.size() : close + 1;
            w = text.substr(start, i - start);
        }
        words.push_back(w);
    }
    return words;
}

void TypeText(const std::string& w, std::vector<ScriptToken>& tokens) {
    std::vector<int> keys;
    AppendTypedKeys(w, keys);
    for (int code : keys) {
        ScriptToken t;
        t.key = code;
        tokens.push_back(t);
    }
}

bool ParseBracket(const std::string& inner, bool visible, ScriptToken& t) {
    std::istringstream in(inner);
    std::string head;
    in >> head;
    std::string h = Lower(head);
    std::vector<std::string> args;
    for (std::string a; in >> a;) args.push_back(a);
    t = ScriptToken{};
    t.visible = visible;
    if ((h == "click" || h == "rclick") && args.size() == 2) {
        t.kind = ScriptToken::Click;
        t.right = h == "rclick";
        return ParseInt(args[0], t.x) && ParseInt(args[1], t.y);
    }
    if (h == "snap" && args.size() == 1) {
        t.kind = ScriptToken::Snap;
        t.name = args[0];
        return t.name.find('/') == std::string::npos && t.name != "." && t.name != "..";
    }
    if (h == "wait" && args.size() == 1) {
        t.kind = ScriptToken::Wait;
        return ParseInt(args[0], t.x);
    }
    if (h == "key" && args.size() == 1) return ParseInt(args[0], t.key) && t.key >= 1 && t.key <= Key::LastCode;
    if (!args.empty()) return false;
    if (h == "close") {
        t.kind = ScriptToken::Close;
        return true;
    }
    if (h.size() == 5 && h.compare(0, 4, "alt-") == 0 && std::isalpha((unsigned char)h[4])) {
        t.key = Key::AltOfLetter(h[4]);
        return true;
    }
    auto it = NamedKeys().find(h);
    if (it == NamedKeys().end()) return false;
    t.key = it->second;
    return true;
}
}  // namespace

bool ParseScript(const std::string& text, std::vector<ScriptToken>& tokens, std::string& error) {
    tokens.clear();
    for (const std::string& w : Words(text)) {
        bool visible = w.size() > 1 && w[0] == '!' && w[1] == '<';
        std::string body = visible ? w.substr(1) : w;
        if (body.size() >= 3 && body.front() == '<' && body.back() == '>') {
            ScriptToken t;
            if (!ParseBracket(body.substr(1, body.size() - 2), visible, t)) {
                error = "unknown script token " + w;
                return false;
            }
            tokens.push_back(t);
        } else if (body.find_first_of(" \t\r\n") != std::string::npos) {
            error = "unclosed script token " + w;  // a "<click" or the like without its '>'
            return false;
        } else {
            TypeText(w, tokens);
        }
    }
    return true;
}

// ---- snapshots ----

std::string SnapshotText() {
    std::string out;
    const TextScreen& s = Screen();
    for (int y = 1; y <= TextRows; ++y) out += Cp437TextToUtf8(s.RowText(y)) + "\n";
    return out;
}

std::string SnapshotAttributes() {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    const TextScreen& s = Screen();
    for (int y = 0; y < TextRows; ++y) {
        for (int x = 0; x < TextCols; ++x) {
            uint8_t a = s.cells[y][x].attr;
            out += hex[a >> 4];
            out += hex[a & 15];
        }
        out += '\n';
    }
    return out;
}

namespace {
bool WriteText(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}
}  // namespace

// ---- the backend ----

ScriptBackend::ScriptBackend(std::vector<ScriptToken> tokens, std::string snapDir,
                             std::function<void(int)> onEnd)
    : tokens_(std::move(tokens)), snapDir_(std::move(snapDir)), onEnd_(std::move(onEnd)) {
    if (!snapDir_.empty() && snapDir_.back() != '/') snapDir_ += '/';
}

bool ScriptBackend::WriteSnapshot(const std::string& name) {
    std::string base = (snapDir_.empty() ? std::string("./") : snapDir_) + name;
    bool ok;
    if (graphics_) {
#ifdef TAVRO_HAVE_RASTER
        ok = WriteRasterPng(ScreenRaster(), (base + ".png").c_str());
#else
        ok = false;
#endif
    } else {
        ok = WriteText(base + ".txt", SnapshotText()) && WriteText(base + ".attr", SnapshotAttributes());
    }
    if (!ok) std::fprintf(stderr, "script: cannot write snapshot %s\n", base.c_str());
    return ok;
}

void ScriptBackend::RunSnaps() {
    while (next_ < tokens_.size()) {
        const ScriptToken& t = tokens_[next_];
        if (t.kind == ScriptToken::Snap) WriteSnapshot(t.name);
        else if (t.kind != ScriptToken::Wait) return;
        ++next_;
    }
}

void ScriptBackend::End() {
    if (onEnd_) onEnd_(kScriptEnded);
    else EndProgram(kScriptEnded);
}

int ScriptBackend::ReadKey() {
    idlePolls_ = 0;
    for (;;) {
        if (Closing()) return CloseAnswer();
        RunSnaps();
        if (Exhausted()) {
            End();
            return Key::Esc;  // only reached when onEnd returns
        }
        ScriptToken& t = tokens_[next_];
        ++next_;
        pressed_ = false;
        if (t.kind == ScriptToken::Click) {
            std::fprintf(stderr, "script: click at %d %d not read: the program waits for a key\n", t.x, t.y);
            continue;
        }
        keyShown_ = false;
        if (t.kind == ScriptToken::Close) {
            RequestClose();
            continue;
        }
        return t.key;
    }
}

bool ScriptBackend::KeyPressed() {
    if (Closing()) return true;
    while (next_ < tokens_.size() && tokens_[next_].kind == ScriptToken::Wait) ++next_;
    if (!Exhausted()) {
        const ScriptToken& t = tokens_[next_];
        if (IsKeyLike(t) && (t.visible || keyShown_)) return true;
    }
    if (++idlePolls_ <= kIdlePollLimit) return false;
    idlePolls_ = 0;
    RunSnaps();
    // A click cannot end a wait for a key: it goes, as in ReadKey, so a
    // polling loop never waits on it for ever.
    while (!Exhausted() && tokens_[next_].kind == ScriptToken::Click) {
        std::fprintf(stderr, "script: click at %d %d not read: the program waits for a key\n",
                     tokens_[next_].x, tokens_[next_].y);
        ++next_;
        RunSnaps();
    }
    if (Exhausted()) {
        End();
        return false;
    }
    keyShown_ = true;
    return IsKeyLike(tokens_[next_]);
}

void ScriptBackend::PresentFrame() {
    if (++frames_ < kFramesBeforeKey) return;
    frames_ = 0;
    idlePolls_ = kIdlePollLimit;
}

MouseState ScriptBackend::ReadMouse() {
    idlePolls_ = 0;
    if (Closing()) {
        mouse_.left = mouse_.right = false;
        return mouse_;
    }
    RunSnaps();
    if (Exhausted()) {
        End();
        return mouse_;
    }
    const ScriptToken& t = tokens_[next_];
    mouse_.left = mouse_.right = false;
    if (t.kind != ScriptToken::Click) {
        keyShown_ = true;
        return mouse_;
    }
    mouse_.x = t.x;
    mouse_.y = t.y;
    if (!pressed_) {
        pressed_ = true;
        mouse_.left = !t.right;
        mouse_.right = t.right;
    } else {
        pressed_ = false;
        ++next_;
    }
    return mouse_;
}

void ScriptBackend::SetMousePosition(int x, int y) {
    mouse_.x = x;
    mouse_.y = y;
}

std::unique_ptr<Backend> MakeScriptBackendFromEnvironment() {
    const char* file = std::getenv("TAVRO_SCRIPT");
    const char* dir = std::getenv("TAVRO_SNAPDIR");
    std::string text;
    if (file && *file) {
        std::ifstream in(file, std::ios::binary);
        if (!in) std::fprintf(stderr, "script: cannot read %s\n", file);
        std::ostringstream ss;
        ss << in.rdbuf();
        text = ss.str();
    }
    std::vector<ScriptToken> tokens;
    std::string error;
    if (!ParseScript(text, tokens, error)) {
        std::fprintf(stderr, "script: %s\n", error.c_str());
        tokens.clear();  // a broken script types nothing: the program ends at its first wait
    }
    return std::make_unique<ScriptBackend>(std::move(tokens), dir ? dir : "");
}
