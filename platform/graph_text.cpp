// Text in the built-in 8 x 8 bitmap font and the small stroked font.
#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/font.h"
#include "platform/graph.h"
#include "platform/graph_state.h"

namespace gr {

using detail::S;

namespace {

// With a stroked font selected but smallFont null, text falls back to the bitmap font. StrokeScale
// and DrawStrokedText dereference smallFont unchecked, so call them only when this is true.
bool Stroked() { return S().text.font != BitmapFont && S().smallFont; }

// Scale of the stroked font: char size 4 is the font's own size (its capitals
// StrokedCapHeight pixels high), user char size the given ratios of it.
constexpr double StrokedCapHeight = 7.0;

// Gives device pixels per font unit. Char size 8 makes capitals 7 * 8 / 4 = 14 pixels high; user
// ratios of 3/2 make them 10.5. The divisors cannot be 0, because SetUserCharSize refuses such
// values.
double StrokeScale(bool horizontal) {
    const detail::State& s = S();
    double unit = StrokedCapHeight / double(s.smallFont->baseline - s.smallFont->top);
    if (s.text.charSize == UserCharSize)
        return unit * (horizontal ? double(s.multX) / s.divX : double(s.multY) / s.divY);
    return unit * s.text.charSize / 4.0;
}

// SetTextStyle lets a char size of 0 through for the stroked font, and the fallback to bitmap text
// must still get a size of at least 1.
int BitmapSize() { return std::max(1, S().text.charSize); }

// Maps a point of the upright text box (u right, v down from its top-left) onto
// the device for the current direction; vertical text runs upwards.
struct Frame {
    int x0, y0;  // absolute device position of the box's top-left (horizontal) or bottom-left (vertical)
    bool vertical;
    // Floor, unlike a cast, rounds the same way on both sides of zero, so -0.5 gives -1 and glyphs
    // keep their shape across the box edge.
    void Map(double u, double v, int& x, int& y) const {
        x = vertical ? x0 + int(std::floor(v)) : x0 + int(std::floor(u));
        y = vertical ? y0 - int(std::floor(u)) : y0 + int(std::floor(v));
    }
};

// Turns the anchor point into the frame origin, with w measured along the text and h across it.
// The - 1 and + 1 put the last pixel itself on the anchor: right-justified text 40 wide at ax =
// 100 starts at 61 and ends at 100.
Frame Place(int x, int y, int w, int h) {
    const TextSettings& t = S().text;
    bool vertical = t.direction == VertDir;
    int ax = x + S().viewport.x1, ay = y + S().viewport.y1;
    Frame f{0, 0, vertical};
    if (!vertical) {
        f.x0 = t.horiz == CenterText ? ax - w / 2 : t.horiz == RightText ? ax - w + 1 : ax;
        f.y0 = t.vert == CenterText ? ay - h / 2 : t.vert == BottomText ? ay - h + 1 : ay;
    } else {
        // The box is h wide and w tall on the screen.
        f.x0 = t.horiz == CenterText ? ax - h / 2 : t.horiz == RightText ? ax - h + 1 : ax;
        // Vertical text starts at the bottom and climbs, so top justification moves the origin
        // down: with ay = 100 and w = 40 it is 139, and u = 39 maps back to 100.
        f.y0 = t.vert == CenterText ? ay + w / 2 : t.vert == TopText ? ay + w - 1 : ay;
    }
    return f;
}

void DrawBitmapText(const Frame& f, const std::string& text) {
    uint8_t c = detail::Displayed(S().colour);
    int n = BitmapSize();
    if (n == 1 && !f.vertical) {
        // Upright text at its own size: glyph pixels map one to one, and a text
        // wholly inside the clip goes straight into the raster.
        const detail::State& s = S();
        const int w = 8 * int(text.size());
        // One test for the whole text replaces the clip test per pixel. Five characters at x0 =
        // 600 end at 639 and pass a clipX2 of 639; at 601 they take the PlotAbs loop below, which
        // cuts them pixel by pixel.
        if (s.direct && f.x0 >= s.clipX1 && f.x0 + w - 1 <= s.clipX2 && f.y0 >= s.clipY1 &&
            f.y0 + 7 <= s.clipY2) {
            uint8_t* top = s.direct->pixels.data() + size_t(f.y0) * s.direct->width + f.x0;
            for (size_t k = 0; k < text.size(); ++k) {
                const uint8_t* g = Glyph8x8(uint8_t(text[k]));
                for (int row = 0; row < 8; ++row)
                    for (unsigned bits = g[row]; bits;) {
                        // Visits set pixels only, leaving the background as it is. A row of 0x28
                        // gives column 2, is reduced to 0x08, then gives column 4 and ends the
                        // loop.
                        const int col = std::countl_zero(uint8_t(bits));
                        bits &= ~(0x80u >> col);
                        top[size_t(row) * s.direct->width + 8 * k + size_t(col)] = c;
                    }
            }
            return;
        }
        for (size_t k = 0; k < text.size(); ++k) {
            const uint8_t* g = Glyph8x8(uint8_t(text[k]));
            for (int row = 0; row < 8; ++row)
                for (unsigned bits = g[row]; bits;) {
                    const int col = std::countl_zero(uint8_t(bits));  // leftmost set pixel
                    bits &= ~(0x80u >> col);
                    detail::PlotAbs(f.x0 + int(k) * 8 + col, f.y0 + row, c, CopyPut);
                }
        }
        return;
    }
    for (size_t k = 0; k < text.size(); ++k) {
        const uint8_t* g = Glyph8x8(uint8_t(text[k]));
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 8; ++col) {
                if (!((g[row] >> (7 - col)) & 1)) continue;
                for (int sy = 0; sy < n; ++sy)
                    for (int sx = 0; sx < n; ++sx) {
                        int x, y;
                        // Each glyph pixel becomes an n x n block in box coordinates, and Map
                        // turns it for vertical text. With n = 2, column 3 of the second character
                        // covers u = 22 and 23.
                        f.Map(double((int(k) * 8 + col) * n + sx), double(row * n + sy), x, y);
                        detail::PlotAbs(x, y, c, CopyPut);
                    }
            }
    }
}

void DrawStrokedText(const Frame& f, const std::string& text) {
    const StrokeFont& font = *S().smallFont;
    uint8_t c = detail::Displayed(S().colour);
    double sx = StrokeScale(true), sy = StrokeScale(false);
    double pen = 0;
    for (char ch : text) {
        const StrokeGlyph& g = font.glyphs[uint8_t(ch)];
        for (const auto& stroke : g.strokes) {
            int px = 0, py = 0;
            for (size_t k = 0; k < stroke.size(); ++k) {
                int x, y;
                // The added 0.5 makes the floor in Map round to the nearest pixel.
                f.Map(pen + stroke[k].first * sx + 0.5, (stroke[k].second - font.top) * sy + 0.5, x, y);
                // Plotting the first point by itself lets a stroke of a single point show as a
                // dot.
                if (k == 0) detail::PlotAbs(x, y, c, CopyPut);
                else detail::RawLine(px, py, x, y, 0xFFFF, c, CopyPut);
                px = x, py = y;
            }
        }
        // The pen stays fractional, so rounding errors do not add up along the text and its end
        // agrees with TextWidth, which also rounds only the total.
        pen += g.width * sx;
    }
}

}  // namespace

void SetTextStyle(int font, int direction, int charSize) {
    detail::State& s = S();
    if (font != BitmapFont && font != SmallFont) {
        s.result = InvalidFontNum;
        return;
    }
    s.text.font = font;
    s.text.direction = direction == VertDir ? VertDir : HorizDir;
    s.text.charSize = std::clamp(charSize, 0, 10);
    // User ratios apply to stroked text only, so the bitmap font takes size 1 instead.
    if (font == BitmapFont && s.text.charSize == UserCharSize) s.text.charSize = 1;
}

void SetTextJustify(int horiz, int vert) {
    // Both values are checked before either is stored, so a bad one leaves the old justification
    // whole.
    if (horiz < LeftText || horiz > RightText || vert < BottomText || vert > TopText) {
        S().result = Error;
        return;
    }
    S().text.horiz = horiz;
    S().text.vert = vert;
}

void SetUserCharSize(int multX, int divX, int multY, int divY) {
    // StrokeScale divides by divX and divY, so values of 0 or less are ignored and the former
    // ratios stay.
    if (multX <= 0 || divX <= 0 || multY <= 0 || divY <= 0) return;
    detail::State& s = S();
    s.multX = multX, s.divX = divX, s.multY = multY, s.divY = divY;
    if (s.text.font != BitmapFont) s.text.charSize = UserCharSize;
}

TextSettings GetTextSettings() { return S().text; }

int TextWidth(const std::string& text) {
    if (!Stroked()) return int(text.size()) * 8 * BitmapSize();
    int units = 0;
    for (char ch : text) units += S().smallFont->glyphs[uint8_t(ch)].width;
    return int(std::lround(units * StrokeScale(true)));
}

int TextHeight(const std::string& /*text*/) {  // the font's height, whatever the text
    if (!Stroked()) return 8 * BitmapSize();
    const StrokeFont& f = *S().smallFont;
    return int(std::lround((f.baseline - f.top) * StrokeScale(false)));
}

void OutTextXY(int x, int y, const std::string& text) {
    detail::State& s = S();
    if (!s.canvas || text.empty()) return;
    Frame f = Place(x, y, TextWidth(text), TextHeight(text));
    if (s.canvas->WantsPixels()) {
        // Set only while pixels are drawn, since a canvas may want both kinds of output: the
        // strokes must not also go out as vector lines when VectorText below sends the whole
        // string.
        s.inText = true;
        if (Stroked()) DrawStrokedText(f, text);
        else DrawBitmapText(f, text);
        s.inText = false;
    }
    if (s.canvas->WantsVectors()) s.canvas->VectorText(f.x0, f.y0, text, detail::Displayed(s.colour));
}

void OutText(const std::string& text) {
    detail::State& s = S();
    OutTextXY(s.cpX, s.cpY, text);
    // Only horizontal, left-justified text moves the current position, so successive calls
    // continue the line.
    if (s.text.direction == HorizDir && s.text.horiz == LeftText) s.cpX += TextWidth(text);
}

}  // namespace gr
