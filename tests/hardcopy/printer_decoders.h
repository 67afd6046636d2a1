#pragma once
// Readers of the printer languages that no installed program reads: ESC/P bit
// images and PCL raster, decoded back into a bitmap of colour values.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

struct Bitmap {
    std::vector<std::vector<uint8_t>> rows;  // 0 paper
    bool formFeed = false;
    bool ok = true;                          // no unknown command met
    int Height() const { return int(rows.size()); }
    int Width() const {
        size_t w = 0;
        for (const auto& r : rows) w = std::max(w, r.size());
        return int(w);
    }
    uint8_t At(int x, int y) const {
        if (x < 0 || y < 0 || y >= Height() || size_t(x) >= rows[size_t(y)].size()) return 0;
        return rows[size_t(y)][size_t(x)];
    }
    void Set(int x, int y, uint8_t v) {
        if (x < 0 || y < 0) return;
        if (size_t(y) >= rows.size()) rows.resize(size_t(y) + 1);
        auto& r = rows[size_t(y)];
        if (size_t(x) >= r.size()) r.resize(size_t(x) + 1, 0);
        r[size_t(x)] = v;
    }
    void Grow(int height) {
        if (height > Height()) rows.resize(size_t(height));
    }
    long Ink() const {
        long n = 0;
        for (const auto& r : rows)
            for (uint8_t v : r) n += v != 0;
        return n;
    }
};

// ESC/P of the 9-pin (units of 1/216 inch, pins 1/72 apart), the 24-pin Epson
// (line spacing in 1/360 inch, pins 1/180 apart) and the Proprinter X24 (1/180).
// A dot prints the ribbon colour (7 for black on a colour ribbon, 1 on plain).
inline Bitmap DecodeEscp(const std::string& s, int pins, int dpiY, bool colour) {
    Bitmap b;
    const int unit = pins == 8 ? 216 : 360;  // the Proprinter switches ESC J to 1/180
    int units = unit, y = 0, spacing = 0, ribbon = 0;
    const int pinRows = dpiY / (pins == 8 ? 72 : 180);
    auto u8 = [&](size_t i) { return i < s.size() ? uint8_t(s[i]) : uint8_t(0); };
    // The highest densities print no dot right after a dot of the same pin.
    auto dots = [&](size_t at, size_t columns, int bytes, bool adjacent = true) {
        int row0 = int((long(y) * dpiY + units / 2) / units);
        for (int k = 0; k < pins; ++k) {
            bool previous = false;
            for (size_t c = 0; c < columns; ++c) {
                const bool dot = u8(at + c * bytes + k / 8) & (0x80 >> (k % 8));
                if (dot && (adjacent || !previous))
                    b.Set(int(c), row0 + k * pinRows, colour ? uint8_t(ribbon == 0 ? 7 : ribbon) : 1);
                previous = dot && (adjacent || !previous);
            }
        }
    };
    for (size_t i = 0; i < s.size();) {
        uint8_t ch = u8(i);
        if (ch == '\r') { ++i; continue; }
        if (ch == '\n') { y += spacing; ++i; continue; }
        if (ch == '\f') { b.formFeed = true; ++i; continue; }
        if (ch != 0x1B) { b.ok = false; ++i; continue; }
        uint8_t c = u8(i + 1);
        if (c == '@') { i += 2; continue; }
        if (c == 'r') { ribbon = u8(i + 2); i += 3; continue; }
        if (c == 'J') { y += u8(i + 2); i += 3; continue; }
        if (c == '+') { spacing = u8(i + 2); i += 3; continue; }
        if (c == 'K' || c == 'L' || c == 'Z') {
            size_t n = u8(i + 2) | u8(i + 3) << 8;
            dots(i + 4, n, 1, c != 'Z');
            i += 4 + n;
            continue;
        }
        if (c == '*') {
            size_t n = u8(i + 3) | u8(i + 4) << 8;
            dots(i + 5, n, 3, u8(i + 2) != 40);
            i += 5 + 3 * n;
            continue;
        }
        if (c == '[' && u8(i + 2) == '\\') {  // vertical units: the last byte
            units = u8(i + 8);
            i += 9;
            continue;
        }
        if (c == '[' && u8(i + 2) == 'g') {
            size_t n = (u8(i + 3) | u8(i + 4) << 8) - 1;
            dots(i + 6, n / 3, 3, u8(i + 5) != 12);
            i += 6 + n;
            continue;
        }
        b.ok = false;
        i += 2;
    }
    (void)unit;
    b.Grow(int((long(y) * dpiY + units / 2) / units));  // the paper fed so far
    return b;
}

// PCL raster: planes of each row sent with ESC * b # V and the last with W;
// the pixel value is the plane bits (plane 1 lowest).
inline Bitmap DecodePcl(const std::string& s, int* planesSeen = nullptr, int* dpi = nullptr) {
    Bitmap b;
    int row = 0, plane = 0, planes = 1;
    for (size_t i = 0; i < s.size();) {
        uint8_t ch = uint8_t(s[i]);
        if (ch == '\f') { b.formFeed = true; ++i; continue; }
        if (ch != 0x1B) { b.ok = false; ++i; continue; }
        if (i + 1 < s.size() && s[i + 1] == 'E') {  // a reset ejects a page that holds raster
            b.formFeed = b.formFeed || row > 0;
            i += 2;
            continue;
        }
        if (i + 2 >= s.size()) break;
        char group = s[i + 1], kind = s[i + 2];
        i += 3;
        for (;;) {  // values with their letters; a capital letter ends the sequence
            size_t start = i;
            while (i < s.size() && (isdigit(uint8_t(s[i])) || s[i] == '-' || s[i] == '+' || s[i] == '.')) ++i;
            if (i >= s.size()) break;
            int v = std::atoi(s.substr(start, i - start).c_str());
            char letter = char(toupper(uint8_t(s[i])));
            bool last = isupper(uint8_t(s[i]));
            ++i;
            if (group == '*' && kind == 'r' && letter == 'U') planes = std::abs(v);
            if (group == '*' && kind == 't' && letter == 'R' && dpi) *dpi = v;
            if (group == '*' && kind == 'b' && (letter == 'V' || letter == 'W')) {
                for (int k = 0; k < v * 8; ++k)
                    if (uint8_t(s[i + size_t(k / 8)]) & (0x80 >> (k % 8))) b.Set(k, row, uint8_t(b.At(k, row) | (1 << plane)));
                b.Grow(row + 1);
                i += size_t(v);
                if (letter == 'W') ++row, plane = 0;
                else ++plane;
            }
            if (last) break;
        }
    }
    if (planesSeen) *planesSeen = planes;
    return b;
}
