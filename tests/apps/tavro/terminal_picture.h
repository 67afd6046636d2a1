#pragma once
// What a terminal would show of the pictures a program sent it: sixel images
// decoded by libsixel's sixel2png, kitty images by our own reader (base64, PNG),
// each put at the cell where the cursor stood. Only what follows the last
// clearing of the screen counts.
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/raster.h"
#include "tests/apps/tavro/run_tavro.h"
#include "tests/support/program_runner.h"
#include "tests/support/temp_dir.h"

// The palette colour nearest to an RGB value (sixel carries colours in percent).
inline int NearestColour(int r, int g, int b) {
    int best = 0, bestD = 1 << 30;
    for (int c = 0; c < 16; ++c) {
        const int d = (r - PaletteRgb[c].r) * (r - PaletteRgb[c].r) + (g - PaletteRgb[c].g) * (g - PaletteRgb[c].g) +
                      (b - PaletteRgb[c].b) * (b - PaletteRgb[c].b);
        if (d < bestD) best = c, bestD = d;
    }
    return best;
}

// RGB from a PNG in memory, as colour indices; width 0 when unreadable.
inline IndexedImage PngToIndices(const std::string& bytes) {
    IndexedImage img;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return img;
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return img;
    img.width = int(image.width), img.height = int(image.height);
    img.pixels.resize(size_t(img.width) * img.height);
    for (size_t i = 0; i < img.pixels.size(); ++i)
        img.pixels[i] = uint8_t(NearestColour(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]));
    return img;
}

inline std::string FromBase64(const std::string& s) {
    std::string out;
    int bits = 0, value = 0;
    for (char c : s) {
        int v = c >= 'A' && c <= 'Z' ? c - 'A' : c >= 'a' && c <= 'z' ? c - 'a' + 26
              : c >= '0' && c <= '9' ? c - '0' + 52 : c == '+' ? 62 : c == '/' ? 63 : -1;
        if (v < 0) continue;
        value = value << 6 | v, bits += 6;
        if (bits >= 8) out += char((value >> (bits -= 8)) & 0xFF);
    }
    return out;
}

// A sixel image decoded by sixel2png (run through the one test runner).
inline IndexedImage DecodeSixel(const std::string& sixel, const TempDir& scratch) {
    const std::filesystem::path in = scratch.File("picture.six"), out = scratch.File("picture.png");
    WriteBytes(in, sixel);
    std::filesystem::remove(out);
    const Captured c = RunTool({"sixel2png", "-i", in.string(), "-o", out.string()}, {}, 30, scratch.path);
    if (c.outcome.exitCode != 0) return {};
    return PngToIndices(ReadBytes(out));
}

// The number of key `name` in kitty keys "a=T,X=3,..." (0 when absent).
inline int KeyValue(const std::string& keys, const std::string& name) {
    const std::string k = "," + keys;
    const size_t at = k.find("," + name + "=");
    return at == std::string::npos ? 0 : std::atoi(k.c_str() + at + name.size() + 2);
}

struct TerminalCanvas {
    int width = 0, height = 0;
    std::vector<int> pixels;  // -1: nothing drawn
    int sixels = 0, kittyImages = 0, kittyDeletes = 0;
    int At(int x, int y) const { return x < 0 || y < 0 || x >= width || y >= height ? -1 : pixels[size_t(y) * width + x]; }
    void Put(const IndexedImage& img, int x0, int y0) {
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x)
                if (x0 + x < width && y0 + y < height) pixels[size_t(y0 + y) * width + x0 + x] = img.At(x, y);
    }
};

// The pictures of `received[0, end)` on a terminal of cols x rows cells of cellW x cellH;
// `each` sees the canvas after every picture with the offset where it ended.
inline TerminalCanvas ShownPictures(const std::string& received, size_t end, const EmulatedTerminal& t,
                                    const TempDir& scratch,
                                    const std::function<void(const TerminalCanvas&, size_t)>& each = {}) {
    TerminalCanvas c;
    c.width = t.cols * t.cellW, c.height = t.rows * t.cellH;
    c.pixels.assign(size_t(c.width) * c.height, -1);
    const std::string s = received.substr(0, std::min(end, received.size()));
    const size_t cleared = s.rfind("\x1b[2J");
    size_t i = cleared == std::string::npos ? 0 : cleared + 4;
    int row = 1, col = 1;
    std::string kittyData;
    int kittyRow = 1, kittyCol = 1, kittyX = 0, kittyY = 0;
    while ((i = s.find('\x1b', i)) != std::string::npos && i + 1 < s.size()) {
        const char kind = s[i + 1];
        if (kind == '[') {
            size_t j = i + 2;
            while (j < s.size() && s[j] >= 0x20 && s[j] <= 0x3F) ++j;
            if (j >= s.size()) break;
            if (s[j] == 'H') {
                const std::string p = s.substr(i + 2, j - i - 2);
                row = std::atoi(p.c_str());
                const size_t semi = p.find(';');
                col = semi == std::string::npos ? 1 : std::atoi(p.c_str() + semi + 1);
            }
            i = j + 1;
        } else if (kind == 'P' || kind == '_') {
            const size_t stop = s.find("\x1b\\", i);
            if (stop == std::string::npos) break;
            const std::string body = s.substr(i, stop + 2 - i);
            if (kind == 'P') {
                c.Put(DecodeSixel(body, scratch), (col - 1) * t.cellW, (row - 1) * t.cellH);
                ++c.sixels;
                if (each) each(c, stop + 2);
            } else if (body.compare(2, 1, "G") == 0) {
                const size_t semi = body.find(';');
                const std::string keys = body.substr(3, semi == std::string::npos ? std::string::npos : semi - 3);
                if (keys.find("a=d") != std::string::npos) ++c.kittyDeletes;
                if (keys.find("a=T") != std::string::npos) {
                    kittyData.clear(), kittyRow = row, kittyCol = col, kittyX = KeyValue(keys, "X"),
                    kittyY = KeyValue(keys, "Y");
                }
                if (semi != std::string::npos) kittyData += body.substr(semi + 1, body.size() - semi - 3);
                if (keys.find("m=0") != std::string::npos) {
                    c.Put(PngToIndices(FromBase64(kittyData)), (kittyCol - 1) * t.cellW + kittyX,
                          (kittyRow - 1) * t.cellH + kittyY);
                    ++c.kittyImages;
                    kittyData.clear();
                    if (each) each(c, stop + 2);
                }
            }
            i = stop + 2;
        } else {
            i += 2;
        }
    }
    return c;
}

// Pixels of the picture at (x0, y0) that differ from the raster; `box` gets
// their bounding box (x1, y1, x2, y2).
inline int Differences(const TerminalCanvas& c, int x0, int y0, const IndexedImage& raster, int box[4]) {
    int n = 0;
    box[0] = box[1] = 1 << 30, box[2] = box[3] = -1;
    for (int y = 0; y < raster.height; ++y)
        for (int x = 0; x < raster.width; ++x)
            if (c.At(x0 + x, y0 + y) != raster.At(x, y)) {
                ++n;
                box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
                box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
            }
    return n;
}

// The text a terminal of cols x rows shows after `received[0, end)`: cursor
// positioning and clearing followed, pictures and other sequences skipped; each
// row as UTF-8, blanks kept.
inline std::vector<std::string> ShownText(const std::string& received, size_t end, int cols, int rows) {
    std::vector<std::vector<std::string>> cells(size_t(rows), std::vector<std::string>(size_t(cols), " "));
    int row = 0, col = 0;
    const std::string s = received.substr(0, std::min(end, received.size()));
    for (size_t i = 0; i < s.size();) {
        const unsigned char b = s[i];
        if (b == 0x1b && i + 1 < s.size() && s[i + 1] == '[') {
            size_t j = i + 2;
            while (j < s.size() && s[j] >= 0x20 && s[j] <= 0x3F) ++j;
            if (j >= s.size()) break;
            const std::string p = s.substr(i + 2, j - i - 2);
            if (s[j] == 'H') {
                row = std::max(std::atoi(p.c_str()), 1) - 1;
                const size_t semi = p.find(';');
                col = semi == std::string::npos ? 0 : std::max(std::atoi(p.c_str() + semi + 1), 1) - 1;
            } else if (s[j] == 'J' && p == "2") {
                for (auto& r : cells) std::fill(r.begin(), r.end(), " ");
            }
            i = j + 1;
        } else if (b == 0x1b && i + 1 < s.size() && (s[i + 1] == 'P' || s[i + 1] == '_')) {
            const size_t stop = s.find("\x1b\\", i);
            i = stop == std::string::npos ? s.size() : stop + 2;
        } else if (b == 0x1b) {
            i += 2;
        } else if (b < 0x20) {
            if (b == '\r') col = 0;
            if (b == '\n') ++row;
            ++i;
        } else {
            const size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
            if (row < rows && col < cols) cells[size_t(row)][size_t(col)] = s.substr(i, len);
            ++col;
            i += len;
        }
    }
    std::vector<std::string> out;
    for (const auto& r : cells) {
        std::string line;
        for (const std::string& c : r) line += c;
        out.push_back(line);
    }
    return out;
}

inline std::string Joined(const std::vector<std::string>& rows) {
    std::string all;
    for (const std::string& r : rows) all += r + "\n";
    return all;
}
