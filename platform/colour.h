#pragma once
// The 16 colours of the PC text screen and the graphics library's default palette,
// by their usual names. Plain enumerators, so they go wherever a colour number does
// (library calls, colour tables, the configured drawing colours).
#include <cstdint>

enum Colour : uint8_t {
    Black, Blue, Green, Cyan, Red, Magenta, Brown, LightGray,
    DarkGray, LightBlue, LightGreen, LightCyan, LightRed, LightMagenta, Yellow, White,
};

// The text screen's attribute byte: foreground in the low nibble, background in
// bits 4-6 (only the eight dark colours); a foreground above 15 sets the blink bit.
constexpr uint8_t TextAttr(int fg, int bg) {
    return uint8_t((fg & 0x0F) | ((bg & 0x07) << 4) | (fg > 0x0F ? 0x80 : 0));
}
