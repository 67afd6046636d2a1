#include "platform/font.h"

#include <fcntl.h>

#include <cstdio>

#include "platform/dos_files.h"

extern const uint8_t kGlyphs8x8[256][8];
extern const uint8_t kGlyphs8x16[256][16];

const uint8_t* Glyph8x8(uint8_t ch) { return kGlyphs8x8[ch]; }
const uint8_t* Glyph8x16(uint8_t ch) { return kGlyphs8x16[ch]; }

namespace {

// The font file holds the Hershey glyphs of the printable ASCII characters in
// order from the blank, one per record: a 5-character glyph number, a 3-character
// count of coordinate pairs (the side bearings included), then the pairs as
// letters offset from 'R'; " R" lifts the pen. Long records wrap onto following
// lines.
constexpr int FirstChar = 32;
constexpr int LastChar = 126;

bool ParseCount(const std::string& rec, int& count) {
    if (rec.size() < 8) return false;
    count = 0;
    bool digits = false;
    for (size_t i = 5; i < 8; ++i) {
        char c = rec[i];
        if (c == ' ' && !digits) continue;
        if (c < '0' || c > '9') return false;
        count = count * 10 + (c - '0');
        digits = true;
    }
    return digits && count >= 1;
}

bool ParseGlyph(const std::string& rec, int count, StrokeGlyph& g) {
    if (rec.size() < 8 + size_t(count) * 2) return false;
    auto at = [&](int k, int off) { return rec[8 + size_t(k) * 2 + size_t(off)] - 'R'; };
    int left = at(0, 0), right = at(0, 1);
    if (right < left) return false;
    g.width = right - left;
    g.strokes.clear();
    bool penUp = true;
    for (int k = 1; k < count; ++k) {
        if (rec[8 + size_t(k) * 2] == ' ' && rec[9 + size_t(k) * 2] == 'R') { penUp = true; continue; }
        int x = at(k, 0) - left, y = at(k, 1);
        if (x < -128 || x > 127 || y < -128 || y > 127) return false;
        if (penUp) g.strokes.emplace_back();
        g.strokes.back().emplace_back(int8_t(x), int8_t(y));
        penUp = false;
    }
    return true;
}

}  // namespace

bool ParseStrokeFont(const std::string& bytes, StrokeFont& font) {
    font = StrokeFont{};
    size_t pos = 0;
    int ch = FirstChar;
    auto nextLine = [&](std::string& line) {
        if (pos >= bytes.size()) return false;
        size_t end = bytes.find('\n', pos);
        if (end == std::string::npos) end = bytes.size();
        line = bytes.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        pos = end + 1;
        return true;
    };
    std::string rec, more;
    while (ch <= LastChar && nextLine(rec)) {
        if (rec.empty()) continue;
        int count = 0;
        if (!ParseCount(rec, count)) return false;
        while (rec.size() < 8 + size_t(count) * 2 && nextLine(more)) rec += more;
        if (!ParseGlyph(rec, count, font.glyphs[ch])) return false;
        ++ch;
    }
    if (ch <= 'H') return false;
    // The capital H gives the cap line and the base line; the lowest point of
    // any glyph the descender line.
    int top = 127, base = -128, bottom = -128;
    for (const auto& s : font.glyphs[int('H')].strokes)
        for (auto [x, y] : s) { top = std::min<int>(top, y); base = std::max<int>(base, y); }
    for (const auto& g : font.glyphs)
        for (const auto& s : g.strokes)
            for (auto [x, y] : s) bottom = std::max<int>(bottom, y);
    if (base <= top) return false;
    font.top = top;
    font.baseline = base;
    font.bottom = bottom;
    return true;
}

bool LoadStrokeFont(const std::string& path, StrokeFont& font) {
    FILE* f = nullptr;
    if (OpenRegularFile(path, O_RDONLY, f) != 0) return false;
    std::string bytes;
    char buf[8192];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && bytes.size() < (1u << 20)) bytes.append(buf, n);
    std::fclose(f);
    return ParseStrokeFont(bytes, font);
}
