#pragma once
// The 80 x 25 text screen in memory: CP437 character byte and PC attribute byte per cell.
// Backends present it; nothing above platform/ knows which backend runs.
#include <cstdint>
#include <string>
#include <vector>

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

// One UTF-8 sequence at the front of bytes[0..size): its length with the code point;
// 0 when it is cut short (more bytes may complete it); -1 when the first byte starts
// no valid sequence (stray continuation, overlong form, surrogate, above U+10FFFF).
int DecodeUtf8(const char* bytes, size_t size, uint32_t& codepoint);
bool IsValidUtf8(const std::string& text);
// The key code of a typed character: its CP437 code, or Key::NoCharacter when CP437
// has none or only a control position (1 to 31, 127) that would read as a command.
int TypedKeyCode(uint32_t codepoint);
// Typed UTF-8 text as key codes; a byte that starts no valid sequence is taken as
// a Latin-1 character (a terminal not set to UTF-8).
void AppendTypedKeys(const std::string& utf8, std::vector<int>& keys);

// File names: the program keeps them in CP437 (as typed and shown), the disk in
// UTF-8. A name that is valid UTF-8 already (from the disk, the environment) goes
// to the disk unchanged; any other has its bytes from 128 up converted.
std::string DiskName(const std::string& name);
// A name from the disk as the program shows and types it: CP437 when every
// character has a code there, otherwise the disk's bytes unchanged.
std::string NameFromDisk(const std::string& diskName);
