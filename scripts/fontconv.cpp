// Build-time tool: turns PC screen fonts (PSF1/PSF2, gzip-compressed) into a C++
// table of the 256 CP437 glyphs. Each code is looked up through the fonts' Unicode
// tables, in the order the fonts are given, so a later font only fills gaps; a
// glyph no font of the height has is taken from a font of twice the height with
// its row pairs merged, so no CP437 code stays blank.
//   fontconv OUT.cpp SYMBOL HEIGHT FONT.psf.gz...
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/text_screen.h"

namespace {

struct PsfFont {
    int height = 0, width = 0, bytesPerGlyph = 0;
    std::vector<uint8_t> glyphs;
    std::map<uint32_t, int> byCodepoint;
};

bool ReadGz(const char* path, std::string& out) {
    gzFile f = gzopen(path, "rb");
    if (!f) return false;
    char buf[65536];
    int n;
    while ((n = gzread(f, buf, sizeof buf)) > 0) out.append(buf, size_t(n));
    gzclose(f);
    return n == 0;
}

uint32_t Le32(const std::string& s, size_t at) {
    return uint8_t(s[at]) | uint8_t(s[at + 1]) << 8 | uint8_t(s[at + 2]) << 16 |
           uint32_t(uint8_t(s[at + 3])) << 24;
}

// UTF-8 of one code point (PSF2 tables) starting at i; advances i.
uint32_t DecodeUtf8(const std::string& s, size_t& i) {
    uint8_t c = uint8_t(s[i++]);
    int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    uint32_t cp = more ? c & (0x3F >> more) : c;
    while (more-- > 0 && i < s.size()) cp = cp << 6 | (uint8_t(s[i++]) & 0x3F);
    return cp;
}

bool ParsePsf1(const std::string& d, PsfFont& f) {
    int mode = uint8_t(d[2]);
    f.height = uint8_t(d[3]);
    f.width = 8;
    f.bytesPerGlyph = f.height;
    int count = (mode & 1) ? 512 : 256;
    size_t table = 4 + size_t(count) * f.height;
    if (d.size() < table) return false;
    f.glyphs.assign(d.begin() + 4, d.begin() + long(table));
    if (!(mode & 2)) {
        for (int g = 0; g < 256; ++g) f.byCodepoint.emplace(uint32_t(g), g);
        return true;
    }
    int glyph = 0;
    bool inSequence = false;
    for (size_t i = table; i + 1 < d.size() && glyph < count; i += 2) {
        uint16_t u = uint8_t(d[i]) | uint8_t(d[i + 1]) << 8;
        if (u == 0xFFFF) { ++glyph; inSequence = false; }
        else if (u == 0xFFFE) inSequence = true;
        else if (!inSequence) f.byCodepoint.emplace(u, glyph);
    }
    return true;
}

bool ParsePsf2(const std::string& d, PsfFont& f) {
    if (d.size() < 32) return false;
    uint32_t header = Le32(d, 8), flags = Le32(d, 12), count = Le32(d, 16);
    f.bytesPerGlyph = int(Le32(d, 20));
    f.height = int(Le32(d, 24));
    f.width = int(Le32(d, 28));
    size_t table = header + size_t(count) * f.bytesPerGlyph;
    if (f.width != 8 || d.size() < table) return false;
    f.glyphs.assign(d.begin() + header, d.begin() + long(table));
    if (!(flags & 1)) {
        for (int g = 0; g < 256 && g < int(count); ++g) f.byCodepoint.emplace(uint32_t(g), g);
        return true;
    }
    uint32_t glyph = 0;
    bool inSequence = false;
    for (size_t i = table; i < d.size() && glyph < count;) {
        uint8_t c = uint8_t(d[i]);
        if (c == 0xFF) { ++glyph; inSequence = false; ++i; }
        else if (c == 0xFE) { inSequence = true; ++i; }
        else {
            uint32_t cp = DecodeUtf8(d, i);
            if (!inSequence) f.byCodepoint.emplace(cp, int(glyph));
        }
    }
    return true;
}

bool LoadPsf(const char* path, PsfFont& f) {
    std::string d;
    if (!ReadGz(path, d) || d.size() < 4) return false;
    if (uint8_t(d[0]) == 0x36 && uint8_t(d[1]) == 0x04) return ParsePsf1(d, f);
    if (Le32(d, 0) == 0x864AB572) return ParsePsf2(d, f);
    return false;
}

uint32_t CodepointOf(uint8_t ch) {
    std::string utf8 = Cp437ToUtf8(ch);
    size_t i = 0;
    return utf8.empty() ? 0x20 : DecodeUtf8(utf8, i);
}

// Close look-alikes for code points the console fonts lack.
std::vector<uint32_t> Candidates(uint32_t cp) {
    if (cp == 0x25BA) return {cp, 0x25B6, 0x25B8};
    if (cp == 0x25C4) return {cp, 0x25C0, 0x25C2};
    return {cp};
}

bool FindGlyph(const std::vector<PsfFont>& fonts, uint32_t cp, int height, std::vector<uint8_t>& rows) {
    rows.assign(size_t(height), 0);
    for (int scale = 1; scale <= 2; ++scale)
        for (uint32_t c : Candidates(cp))
            for (const PsfFont& f : fonts) {
                auto it = f.byCodepoint.find(c);
                if (f.height != scale * height || it == f.byCodepoint.end()) continue;
                const uint8_t* g = &f.glyphs[size_t(it->second) * f.bytesPerGlyph];
                for (int r = 0; r < f.height; ++r) rows[size_t(r / scale)] |= g[r];
                return true;
            }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: fontconv OUT.cpp SYMBOL HEIGHT FONT.psf.gz...\n");
        return 2;
    }
    int height = std::atoi(argv[3]);
    std::vector<PsfFont> fonts;
    for (int i = 4; i < argc; ++i) {
        PsfFont f;
        if (LoadPsf(argv[i], f) && (f.height == height || f.height == 2 * height))
            fonts.push_back(std::move(f));
        else std::fprintf(stderr, "fontconv: skipping %s\n", argv[i]);
    }
    if (fonts.empty()) {
        std::fprintf(stderr, "fontconv: no usable %d-line font\n", height);
        return 1;
    }
    FILE* out = std::fopen(argv[1], "w");
    if (!out) return 1;
    std::fprintf(out, "// Generated by scripts/fontconv from the console fonts; do not edit.\n");
    std::fprintf(out, "#include <cstdint>\nextern const uint8_t %s[256][%d];\n", argv[2], height);
    std::fprintf(out, "const uint8_t %s[256][%d] = {\n", argv[2], height);
    for (int ch = 0; ch < 256; ++ch) {
        uint32_t cp = ch == 0 ? 0x20 : CodepointOf(uint8_t(ch));
        if (cp == 0x00A0) cp = 0x20;  // no-break space may be missing; it looks like a blank
        std::vector<uint8_t> rows;
        if (!FindGlyph(fonts, cp, height, rows))
            std::fprintf(stderr, "fontconv: no glyph for CP437 %d (U+%04X)\n", ch, cp);
        std::fprintf(out, "  {");
        for (int r = 0; r < height; ++r) std::fprintf(out, "%s0x%02X", r ? "," : "", rows[r]);
        std::fprintf(out, "},\n");
    }
    std::fprintf(out, "};\n");
    return std::fclose(out) == 0 ? 0 : 1;
}
