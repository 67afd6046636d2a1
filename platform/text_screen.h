#pragma once
// The 80 x 25 text screen in memory: CP437 character byte and PC attribute byte per cell.
// Backends present it; nothing above platform/ knows which backend runs.
#include <cstdint>
#include <string>

constexpr int TextCols = 80;
constexpr int TextRows = 25;

struct TextCell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;  // low nibble foreground, bits 4-6 background, bit 7 blink
};

struct TextScreen {
    TextCell cells[TextRows][TextCols];
    int cursorX = 1;  // 1-based column
    int cursorY = 1;  // 1-based row
    int cursorStart = 6;   // scan lines of the hardware cursor; start 32 (bit 5) hides it
    int cursorEnd = 7;
    uint8_t attr = 0x07;   // attribute of the next write

    void Clear();                                    // blanks in the current attribute, cursor home
    void Put(int x, int y, uint8_t ch);              // one cell in the current attribute (1-based)
    void Write(const std::string& text);             // at the cursor, advancing it; no wrap past column 80
    void ClearRow(int y);
    void ClearToEol(int x, int y);
    std::string RowText(int y) const;                // the 80 characters of a row as CP437 bytes
    bool CursorHidden() const { return (cursorStart & 0x20) != 0; }
};

// The one text screen of the program.
TextScreen& Screen();

// CP437 byte to UTF-8 (for dumps and snapshots) and the reverse for typed Unicode input.
std::string Cp437ToUtf8(uint8_t ch);
std::string Cp437TextToUtf8(const std::string& text);
int UnicodeToCp437(uint32_t codepoint);  // -1 when there is no CP437 character
