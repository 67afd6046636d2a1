/*
 * Turns the raster of colour indices into the escape sequences that draw it on a terminal.
 * PlaceImage fixes size and cell position first, and everything after it works from that
 * placement. Scaling is nearest neighbour through ColumnMap and RasterRow, and Span inverts the
 * same mapping to find which picture pixels a raster change touches. TerminalPicture keeps a copy
 * of the raster last drawn, so Update can compare, choose a box and send it as sixel, a kitty
 * patch or a whole kitty image. Its caller must write the returned bytes in order, because the
 * next comparison assumes they arrived.
 */
#include "platform/terminal_graphics.h"

#include <algorithm>
#include <cstring>

namespace {
// How often a raster row is shown at scale 1: 200 lines become 400, while 350 or 480 stay as they
// are.
int RowRepeat(int rasterH) { return rasterH <= 240 ? 2 : 1; }

// Picture column -> raster column.
std::vector<int> ColumnMap(const ImagePlacement& p) {
    // A negative width gives an empty map. The product is taken in 64 bits, and the result stays
    // below rasterW because x is below p.width: with 320 columns shown as 640, x = 639 gives 319.
    std::vector<int> m(size_t(std::max(p.width, 0)));
    for (int x = 0; x < p.width; ++x) m[size_t(x)] = int(int64_t(x) * p.rasterW / p.width);
    return m;
}
// Needs p.height above 0, which PlaceImage ensures, and y inside the picture.
int RasterRow(const ImagePlacement& p, int y) { return int(int64_t(y) * p.rasterH / p.height); }

// Sixel colour registers take 0..100, not 0..255. Adding 127 rounds to the nearest: 170 gives
// 17127 / 255 = 67.
int Percent(uint8_t v) { return (v * 100 + 127) / 255; }

void AppendNumber(std::string& out, int n) {
    char buf[16];
    int len = 0;
    // Digits come out lowest first and are then appended in reverse. The do loop makes 0 yield one
    // digit; n must not be negative.
    do buf[len++] = char('0' + n % 10); while ((n /= 10) > 0);
    while (len > 0) out += buf[--len];
}

void AppendRun(std::string& out, char ch, int n) {
    // The repeat form costs at least three characters, so it pays only from four on: four '~'
    // become "!4~", three are written out.
    if (n > 3) {
        out += '!';
        AppendNumber(out, n);
        out += ch;
    } else {
        out.append(size_t(n), ch);
    }
}

}  // namespace

void ImagePlacement::RasterPixel(int px, int py, int& x, int& y) const {
    // The placement counts whole cells, so its corner in terminal pixels is col * cellW, row *
    // cellH. With col 10, cells 8 wide and 320 columns shown as 640, px 100 is 20 pixels in and
    // gives raster column 10.
    const int lx = px - col * cellW, ly = py - row * cellH;
    x = width > 0 ? int(int64_t(std::max(lx, 0)) * rasterW / width) : 0;
    y = height > 0 ? int(int64_t(std::max(ly, 0)) * rasterH / height) : 0;
    x = std::clamp(x, 0, std::max(rasterW - 1, 0));
    y = std::clamp(y, 0, std::max(rasterH - 1, 0));
}

ImagePlacement PlaceImage(int rasterW, int rasterH, int cols, int rows, int cellW, int cellH) {
    ImagePlacement p;
    // Raising every size to at least 1 keeps the divisions here and in the later mapping from
    // dividing by zero.
    p.rasterW = std::max(rasterW, 1), p.rasterH = std::max(rasterH, 1);
    p.cellW = std::max(cellW, 1), p.cellH = std::max(cellH, 1);
    const int64_t areaW = int64_t(std::max(cols, 1)) * p.cellW, areaH = int64_t(std::max(rows, 1)) * p.cellH;
    const int64_t shownH = int64_t(p.rasterH) * RowRepeat(p.rasterH);
    // Integer division finds how many whole copies fit each way; the smaller one wins. A 640x350
    // raster in 80x25 cells of 8x16 has an area of 640x400, so the scale is 1.
    const int64_t scale = std::min(areaW / p.rasterW, areaH / shownH);
    if (scale >= 1) {
        p.width = int(p.rasterW * scale), p.height = int(shownH * scale);
    } else {
        // Smaller than one to one: the largest picture of the same shape that fits.
        const double f = std::min(double(areaW) / p.rasterW, double(areaH) / double(shownH));
        p.width = std::max(1, int(p.rasterW * f)), p.height = std::max(1, int(double(shownH) * f));
    }
    // Half the spare space, rounded down to a whole cell since the cursor can only address cells:
    // 50 spare rows of pixels give 25 / 16 = row 1.
    p.col = int((areaW - p.width) / 2 / p.cellW);
    p.row = int((areaH - p.height) / 2 / p.cellH);
    return p;
}

namespace {
// The picture's pixels left..left+w-1, top..top+h-1 (inside the picture).
std::vector<uint8_t> ScaledBox(const Raster& raster, const ImagePlacement& p, int left, int top, int w, int h) {
    std::vector<uint8_t> out(size_t(w) * size_t(h));
    // A placement made for another raster size would index outside the pixels, so the box stays
    // all colour 0.
    if (raster.width != p.rasterW || raster.height != p.rasterH) return out;
    const std::vector<int> xmap = ColumnMap(p);
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = &raster.pixels[size_t(RasterRow(p, top + y)) * raster.width];
        uint8_t* dst = &out[size_t(y) * w];
        for (int x = 0; x < w; ++x) dst[x] = src[xmap[size_t(left + x)]] & 15;
    }
    return out;
}
}  // namespace

std::vector<uint8_t> ScaledPicture(const Raster& raster, const ImagePlacement& p) {
    return ScaledBox(raster, p, 0, 0, p.width, p.height);
}

std::string EncodeSixel(const Raster& raster, const ImagePlacement& p, int first, int last, int left, int right) {
    // The range is cut to the picture before anything is sized from it; an empty range, or a
    // raster that does not match the placement, gives an empty string.
    first = std::max(first, 0), last = std::min(last, p.height - 1);
    left = std::max(left, 0), right = right < 0 ? p.width - 1 : std::min(right, p.width - 1);
    if (first > last || left > right || raster.width != p.rasterW || raster.height != p.rasterH) return "";
    const int w = right - left + 1, h = last - first + 1;
    // The second parameter, 1, makes unset pixels keep what the terminal already shows. The quoted
    // part gives the 1:1 pixel aspect, then the width and height.
    std::string out = "\x1bP9;1q\"1;1;";
    AppendNumber(out, w);
    out += ';';
    AppendNumber(out, h);
    std::vector<int> xmap = ColumnMap(p);
    // After dropping the first `left` entries, index 0 of the map is the box's own left column.
    xmap.erase(xmap.begin(), xmap.begin() + left);
    // Only the colours of the image get their registers, so a small change stays small.
    bool used[16] = {};
    for (int y = first; y <= last; ++y) {
        const uint8_t* src = &raster.pixels[size_t(RasterRow(p, y)) * raster.width];
        for (int x = 0; x < w; ++x) used[src[xmap[size_t(x)]] & 15] = true;
    }
    for (int c = 0; c < 16; ++c) {
        if (!used[c]) continue;
        out += '#';
        AppendNumber(out, c);
        out += ";2;";
        AppendNumber(out, Percent(PaletteRgb[c].r));
        out += ';';
        AppendNumber(out, Percent(PaletteRgb[c].g));
        out += ';';
        AppendNumber(out, Percent(PaletteRgb[c].b));
    }
    // One row of w masks per colour, where bit r stands for row r of the band. They are allocated
    // once and cleared for each band.
    std::vector<uint8_t> masks(size_t(16) * w);
    std::vector<int> lastX(16);
    // A sixel character covers six rows, so the image goes out in bands of six. For rows 0..13 the
    // bands start at 0, 6 and 12, and the last has only two rows.
    for (int band = first; band <= last; band += 6) {
        std::fill(masks.begin(), masks.end(), 0);
        std::fill(lastX.begin(), lastX.end(), -1);
        const int rows = std::min(6, last - band + 1);
        for (int r = 0; r < rows; ++r) {
            const uint8_t* src = &raster.pixels[size_t(RasterRow(p, band + r)) * raster.width];
            const uint8_t bit = uint8_t(1 << r);
            for (int x = 0; x < w; ++x) {
                const int c = src[xmap[size_t(x)]] & 15;
                masks[size_t(c) * w + x] |= bit;
                // Remembering the last column used lets each colour stop there instead of sending
                // blanks to the right edge; -1 means the colour is absent from this band.
                lastX[size_t(c)] = std::max(lastX[size_t(c)], x);
            }
        }
        bool firstColour = true;
        for (int c = 0; c < 16; ++c) {
            if (lastX[size_t(c)] < 0) continue;
            // '$' returns to the left edge of the same band, so the next colour is laid over the
            // columns already sent.
            if (!firstColour) out += '$';
            firstColour = false;
            out += '#';
            AppendNumber(out, c);
            const uint8_t* m = &masks[size_t(c) * w];
            // Sixel data is 63 plus the mask: '?' for no rows, '~' (126) for all six. The count
            // starts at 0 because the loop visits column 0 again and counts it there.
            char run = char(63 + m[0]);
            int n = 0;
            for (int x = 0; x <= lastX[size_t(c)]; ++x) {
                const char ch = char(63 + m[x]);
                if (ch == run) {
                    ++n;
                    continue;
                }
                AppendRun(out, run, n);
                run = ch, n = 1;
            }
            AppendRun(out, run, n);
        }
        // '-' moves to the next band, so it is left out after the last one.
        if (band + 6 <= last) out += '-';
    }
    return out + "\x1b\\";
}

std::vector<uint8_t> PicturePng(const std::vector<uint8_t>& picture, int width, int height) {
    std::vector<uint8_t> out;
    // The encoder reads width * height bytes from a bare pointer, so a shorter picture is refused
    // here.
    if (width <= 0 || height <= 0 || picture.size() < size_t(width) * height) return out;
    const std::string png = EncodePalettePng(picture.data(), width, height, PaletteRgb, 16);
    return std::vector<uint8_t>(png.begin(), png.end());
}

std::string Base64(const uint8_t* data, size_t size) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 2 < size; i += 3) {
        const uint32_t v = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8 | data[i + 2];
        out += digits[v >> 18], out += digits[(v >> 12) & 63], out += digits[(v >> 6) & 63], out += digits[v & 63];
    }
    // One or two bytes are left over and are padded with '=' to a full group of four: the single
    // byte 0x4D gives "TQ==".
    if (i < size) {
        const uint32_t v = uint32_t(data[i]) << 16 | (i + 1 < size ? uint32_t(data[i + 1]) << 8 : 0);
        out += digits[v >> 18], out += digits[(v >> 12) & 63];
        out += i + 1 < size ? digits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string KittyImage(const std::vector<uint8_t>& png, const std::string& keys) {
    if (png.empty()) return "";
    const std::string payload = Base64(png.data(), png.size());
    constexpr size_t kChunk = 4096;  // the protocol's largest chunk
    std::string out;
    // The chunk size is a multiple of 4, so no base64 group is split. A payload of 5000 characters
    // goes as 4096 with m=1, then 904 with m=0.
    for (size_t at = 0; at < payload.size(); at += kChunk) {
        const bool more = at + kChunk < payload.size();
        out += "\x1b_G";
        // Only the first chunk carries the keys: show at once, PNG data, no cursor movement. q=2
        // silences the terminal's answers, which would otherwise arrive as input.
        if (at == 0) out += "a=T,f=100,q=2,C=1," + keys + ",";
        out += more ? "m=1;" : "m=0;";
        out.append(payload, at, kChunk);
        out += "\x1b\\";
    }
    return out;
}

std::string EncodeKitty(const Raster& raster, const ImagePlacement& p, int id) {
    return KittyImage(PicturePng(ScaledPicture(raster, p), p.width, p.height),
                      "i=" + std::to_string(id) + ",p=1,z=0");
}

std::string KittyDeleteAll() { return "\x1b_Ga=d,d=A,q=2\x1b\\"; }

std::string TmuxPassthrough(const std::string& sequence) {
    std::string out = "\x1bPtmux;";
    for (char c : sequence) {
        if (c == '\x1b') out += '\x1b';  // every ESC inside is doubled
        out += c;
    }
    return out + "\x1b\\";
}

bool ChangedBox(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width, int& x1, int& y1, int& x2,
                int& y2) {
    if (width <= 0 || a.size() != b.size()) return false;
    const int rows = int(a.size() / size_t(width));
    // The box starts inside out, so the first differing row sets it through min and max.
    x1 = width, x2 = -1, y1 = -1, y2 = -1;
    for (int y = 0; y < rows; ++y) {
        const uint8_t *ra = &a[size_t(y) * width], *rb = &b[size_t(y) * width];
        // Equal rows are skipped, which also guarantees a difference for the two unbounded scans
        // below to stop at.
        if (std::memcmp(ra, rb, size_t(width)) == 0) continue;
        if (y1 < 0) y1 = y;
        y2 = y;
        int l = 0, r = width - 1;
        while (ra[l] == rb[l]) ++l;
        while (ra[r] == rb[r]) --r;
        x1 = std::min(x1, l), x2 = std::max(x2, r);
    }
    return y1 >= 0;
}

namespace {
// Picture pixels showing source pixels first..last when `source` of them make `shown`.
void Span(int source, int shown, int first, int last, int& lo, int& hi) {
    // Rounds up to the first shown pixel that maps to `first`, and ends just before the one that
    // maps to last + 1. Source row 5 of 200 shown as 400 gives 10..11.
    lo = int((int64_t(first) * shown + source - 1) / source);
    hi = int(((int64_t(last) + 1) * shown - 1) / source);
    // In a reduced picture a source pixel may not be shown at all, leaving hi below lo; the clamp
    // then yields one pixel, never an empty box.
    lo = std::clamp(lo, 0, shown - 1), hi = std::clamp(hi, lo, shown - 1);
}
}  // namespace

void PictureRows(const ImagePlacement& p, int first, int last, int& top, int& bottom) {
    Span(p.rasterH, p.height, first, last, top, bottom);
}

void PictureCols(const ImagePlacement& p, int first, int last, int& left, int& right) {
    Span(p.rasterW, p.width, first, last, left, right);
}

std::string TerminalPicture::Kitty(const std::string& sequence) const {
    // Only image commands are wrapped; cursor moves stay outside so that tmux carries them out
    // itself.
    return tmux_ ? TmuxPassthrough(sequence) : sequence;
}

int TerminalPicture::PatchId(int x, int y, int w, int h) const {
    for (const Patch& q : patches_)
        if (q.x == x && q.y == y && q.w == w && q.h == h) return q.id;
    return 0;
}

// The picture's pixels left..right, top..bottom as a kitty image at their exact
// place (cell and offset in it), above every earlier patch. A patch of the same
// box is replaced, so a blinking cursor costs one small image, not a new one each time.
std::string TerminalPicture::KittyPatch(const Raster& raster, const ImagePlacement& p, int left, int top, int right,
                                        int bottom) {
    const int w = right - left + 1, h = bottom - top + 1;
    int id = PatchId(left, top, w, h);
    if (id == 0) {
        // Patches are only ever cleared all together, so the count gives a fresh id, starting one
        // above the main image's.
        id = kKittyImageId + 1 + int(patches_.size());
        patches_.push_back({left, top, w, h, id});
    }
    // Only the box is scaled: a blinking cursor needs a few cells, not the whole picture.
    const std::vector<uint8_t> box = ScaledBox(raster, p, left, top, w, h);
    // The cursor selects the cell, and X and Y the rest: left 20 with cells 8 wide is cell 2,
    // offset 4. The growing z puts this patch above the older ones.
    const std::string keys = "i=" + std::to_string(id) + ",p=1,X=" + std::to_string(left % p.cellW) +
                             ",Y=" + std::to_string(top % p.cellH) + ",z=" + std::to_string(++layer_);
    return "\x1b[" + std::to_string(p.row + top / p.cellH + 1) + ";" + std::to_string(p.col + left / p.cellW + 1) +
           "H" + Kitty(KittyImage(PicturePng(box, w, h), keys));
}

std::string TerminalPicture::Update(const Raster& raster, const ImagePlacement& p, bool full) {
    if (protocol_ == ImageProtocol::None || raster.width != p.rasterW || raster.height != p.rasterH) return "";
    // Without a matching copy of what is on the terminal there is nothing to compare with, so
    // everything is redrawn.
    full = full || !showing_ || p != shown_ || shownPixels_.size() != raster.pixels.size();
    int top = 0, bottom = p.height - 1, left = 0, right = p.width - 1;
    if (!full) {
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (!ChangedBox(shownPixels_, raster.pixels, raster.width, x1, y1, x2, y2)) return "";
        PictureRows(p, y1, y2, top, bottom);
        PictureCols(p, x1, x2, left, right);
    }
    std::string out = "\x1b[?25l";
    // Attributes are reset before the erase so that the cleared screen does not take on a leftover
    // background colour.
    if (full) out += "\x1b[0m\x1b[2J";
    if (protocol_ == ImageProtocol::Kitty) {
        // Small changes as patches over the picture; a large one, or too many
        // patches, replace the whole image.
        constexpr int kMaxPatches = 16;
        // A patch must cover less than a quarter of the picture. Once 16 exist, only a box that
        // already has a patch may still use one.
        const int64_t area = int64_t(right - left + 1) * (bottom - top + 1);
        if (!full && area * 4 < int64_t(p.width) * p.height &&
            (patches_.size() < size_t(kMaxPatches) || PatchId(left, top, right - left + 1, bottom - top + 1) != 0)) {
            out += KittyPatch(raster, p, left, top, right, bottom);
        } else {
            // Old patches lie above the main image and would hide the new one, so they go first.
            // With none, resending the same id replaces the image.
            if (!patches_.empty() || full) out += Kitty(KittyDeleteAll());
            patches_.clear();
            layer_ = 0;
            out += "\x1b[" + std::to_string(p.row + 1) + ";" + std::to_string(p.col + 1) + "H";
            out += Kitty(EncodeKitty(raster, p, kKittyImageId));
        }
    } else {
        // A sixel image starts at the top left of a cell: so does the changed box.
        top = top / p.cellH * p.cellH, left = left / p.cellW * p.cellW;
        out += "\x1b[" + std::to_string(p.row + top / p.cellH + 1) + ";" + std::to_string(p.col + left / p.cellW + 1) + "H";
        out += EncodeSixel(raster, p, top, bottom, left, right);
    }
    showing_ = true;
    shown_ = p;
    // Updated only when something was drawn; the early returns leave the remembered state as it
    // was.
    shownPixels_ = raster.pixels;
    return out;
}

std::string TerminalPicture::Remove() {
    const bool was = showing_;
    showing_ = false;
    shownPixels_.clear();
    patches_.clear();
    layer_ = 0;
    // A sixel picture is plain screen content with nothing to delete. Clearing showing_ makes the
    // next Update a full one.
    if (!was || protocol_ != ImageProtocol::Kitty) return "";
    return Kitty(KittyDeleteAll());
}
