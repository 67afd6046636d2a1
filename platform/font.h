#pragma once
// Fonts of the graphics library and the window's text screen.
#include <cstdint>
#include <string>
#include <vector>

// 8 x 8 and 8 x 16 bitmap glyphs of the 256 CP437 characters; one byte per row,
// most significant bit leftmost.
const uint8_t* Glyph8x8(uint8_t ch);
const uint8_t* Glyph8x16(uint8_t ch);

// A stroked font: per character an advance width and pen strokes in font units,
// y growing downwards from the top line.
struct StrokeGlyph {
    int width = 0;
    std::vector<std::vector<std::pair<int8_t, int8_t>>> strokes;
};
struct StrokeFont {
    int top = 0;       // cap line (y of the top of capitals)
    int baseline = 0;  // y of the base line
    int bottom = 0;    // lowest descender
    StrokeGlyph glyphs[256];
};

// Parses a stroked font file; false on malformed data (any bytes are survived).
bool ParseStrokeFont(const std::string& bytes, StrokeFont& font);
// Loads it from a path; false when missing or malformed.
bool LoadStrokeFont(const std::string& path, StrokeFont& font);
