#pragma once
// The SDL2 window backend: the text screen (8 x 16 cells, 640 x 400) or the
// graphics raster in one integer-scaled window, keys and mouse translated to the
// program's key codes, the speaker as a square-wave tone.
#include <memory>
#include <string>

#include "platform/backend.h"

// A window backend, or nullptr with the reason when no window can be opened: it
// opens only on an X11 or Wayland server that answers, never on SDL's offscreen
// or dummy driver.
std::unique_ptr<Backend> MakeWindowBackend(std::string& problem);
// The key code of a key press (SDL key code and modifier mask), or -1 when the
// key is left to text input (printable characters arrive as text, so keyboard
// layouts work) or gives no code.
int WindowKeyCode(int keycode, int modifiers);

// Whether the text a key press with Alt or Ctrl typed is a character of its own
// (AltGr-Q typing '@' on a German layout), not merely the key's own character
// that some systems send with Alt-M.
bool TextIsItsOwn(int keycode, const std::string& text);

// Window geometry. TAVRO_WINDOW_SCALE: a whole number 1 to 8, false for anything else.
bool ParseWindowScale(const char* text, int& scale);
// The largest scale up to `wanted` (at least 1) at which a w x h image fits the room.
int FittingScale(int wanted, int w, int h, int availW, int availH);
struct WindowRect {
    int x = 0, y = 0, w = 0, h = 0;
};
// A window's client area moved so that it and its frame (border widths top, left,
// bottom, right) lie in the usable area; when it cannot fit, its top-left does.
WindowRect PlaceInside(WindowRect window, WindowRect usable, int top, int left, int bottom, int right);

// The rows (0 to 15) of the window's 16-row text cell that the text cursor
// covers for a cursor shape of BIOS scan lines.
void CursorLines(int start, int end, int& first, int& last);


// What this machine offers for sound, found without opening any device.
struct SoundFacts {
    bool pulse = false;     // a PulseAudio (or PipeWire-Pulse) server socket
    bool pipewire = false;  // a PipeWire server socket
    bool alsa = false;      // an ALSA playback device node
    bool oss = false;       // /dev/dsp
};
SoundFacts ProbeSound();
// The audio drivers to try, in order, as a comma-separated list for SDL. Only
// drivers with something to talk to are named, so a machine without sound gets
// the silent driver instead of a library's error noise on stderr.
std::string AudioDriverOrder(const SoundFacts& facts);
