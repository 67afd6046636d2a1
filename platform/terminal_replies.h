#pragma once
// What a terminal sends besides keys: answers to our queries (device attributes,
// cell and text area size, the kitty graphics answer, mode reports) and SGR mouse
// reports. They are taken out of the input before key decoding, so no answer is
// ever read as a key, however late it comes.
#include <functional>
#include <string>
#include <vector>

#include "platform/backend.h"

struct TerminalReply {
    enum Kind { DeviceAttributes, CellSize, TextAreaSize, KittyGraphics, ModeReport, GraphicsAttributes, Mouse };
    Kind kind = DeviceAttributes;
    std::vector<int> values;  // the numeric parameters in order
    bool ok = false;          // KittyGraphics: the answer was OK
    bool press = false;       // Mouse: 'M' (press or motion), not 'm' (release)
};

class ReplySplitter {
public:
    // Adds bytes; appends the bytes meant for the key decoder to `keyBytes` and
    // every complete reply to `replies`. An escape sequence cut off at the end is
    // kept until more bytes come.
    void Feed(const std::string& bytes, std::string& keyBytes, std::vector<TerminalReply>& replies);
    // No more bytes are coming soon: a kept start that could be a key goes to the
    // keys, a kept start of a reply is dropped.
    void Flush(std::string& keyBytes);
    bool HasPending() const { return !pending_.empty(); }

private:
    std::string pending_;
};

// What the answers told about the terminal.
struct TerminalFacts {
    bool answered = false;     // the device attributes came back
    bool sixel = false;        // attribute 4
    bool kitty = false;        // the kitty graphics query was answered OK
    bool pixelMouse = false;   // mode 1016 (SGR-Pixels) is known to the terminal
    int cellW = 0, cellH = 0;  // pixels of one character cell
    int areaW = 0, areaH = 0;  // pixels of the text area
    int sixelMaxW = 0, sixelMaxH = 0;  // the largest sixel image the terminal takes (0: not said)
    void Take(const TerminalReply& r);
};

// The queries sent at start; the device attributes come last, and every terminal
// answers them, so their answer means the others are in (or never come).
extern const char kTerminalQueries[];

// The mouse as SGR reports tell it: position, buttons held, presses not yet read.
class TerminalMouse {
public:
    // Takes one Mouse reply; `toProgram` turns the terminal's 1-based position
    // into the program's (cells in text mode, raster pixels in graphics).
    void Take(const TerminalReply& r, const std::function<void(int, int, int&, int&)>& toProgram);
    // Position and buttons; a press since the last read counts once even when
    // it was released in between.
    MouseState Read();
    bool Held() const { return left_ || right_; }
    void MoveTo(int x, int y) { x_ = x, y_ = y; }

private:
    int x_ = 1, y_ = 1;
    bool left_ = false, right_ = false;
    bool leftLatched_ = false, rightLatched_ = false;
};
