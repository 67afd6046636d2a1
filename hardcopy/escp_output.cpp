// ESC/P bit images: Epson 9-pin (ESC K, L, Z with feeds in 1/216 inch), Epson
// 24-pin (ESC * with line spacing in 1/360 inch) and the IBM Proprinter X24
// (ESC [ g with feeds in 1/180 inch). Colour ribbons print one pass per colour.
#include <algorithm>

#include "hardcopy/raster_output.h"

namespace {

constexpr char Esc = '\x1B';

void Put16(std::string& out, size_t n) {
    out += char(n & 0xFF);
    out += char((n >> 8) & 0xFF);
}

// The ribbon colour a pixel prints with: 0 black, 1..6 the colours, -1 none.
int Ribbon(uint8_t v, int colours) {
    if (colours == 2) return v ? 0 : -1;
    v &= 7;
    if (v == 0) return -1;
    return v == 7 ? 0 : v;
}

struct Head {
    int pins;            // 8 or 24 dots per column
    int passes;          // interleaved passes per band
    int bytesPerColumn;  // 1 or 3
};

Head HeadOf(const PrintPage& p) {
    if (p.format.family == PrinterFamily::Epson9) return {8, p.format.dpiY / 72, 1};
    return {24, p.format.dpiY / 180, 3};
}

// Column bytes of one pass: pin k of the head prints row top + k * passes + pass.
std::string PassData(const PrintPage& p, const Head& h, int top, int pass, int colour, size_t& columns) {
    std::string data(size_t(p.width) * size_t(h.bytesPerColumn), '\0');
    columns = 0;
    for (int k = 0; k < h.pins; ++k) {
        int y = top + k * h.passes + pass;
        if (y >= p.height) break;
        size_t byte = size_t(k / 8);
        uint8_t bit = uint8_t(0x80 >> (k % 8));
        for (int x = 0; x < p.width; ++x)
            if (Ribbon(p.At(x, y), p.format.colours) == colour) {
                data[size_t(x) * size_t(h.bytesPerColumn) + byte] = char(data[size_t(x) * size_t(h.bytesPerColumn) + byte] | bit);
                columns = std::max(columns, size_t(x) + 1);
            }
    }
    data.resize(columns * size_t(h.bytesPerColumn));
    return data;
}

void BitImage(std::string& out, const PrintPage& p, const std::string& data, size_t columns) {
    switch (p.format.family) {
        case PrinterFamily::Epson9:
            out += Esc;
            out += p.format.dpiX == 60 ? 'K' : p.format.dpiX == 120 ? 'L' : 'Z';
            Put16(out, columns);
            break;
        case PrinterFamily::Epson24:
            out += Esc;
            out += '*';
            out += char(p.format.dpiX == 360 ? 40 : 39);
            Put16(out, columns);
            break;
        default:  // Proprinter X24
            out += Esc;
            out += "[g";
            Put16(out, data.size() + 1);
            out += char(p.format.dpiX == 360 ? 12 : 11);
            break;
    }
    out += data;
    out += '\r';
}

// The quadruple density of the 9-pin head and the 360-dpi densities of the
// 24-pin heads print no two dots side by side in one pass.
bool AdjacentDots(const PrintPage& p) {
    return p.format.family == PrinterFamily::Epson9 ? p.format.dpiX != 240 : p.format.dpiX != 360;
}

// Paper feed by n units of the family's vertical step.
void Feed(std::string& out, const PrintPage& p, int n) {
    if (n <= 0) return;
    if (p.format.family == PrinterFamily::Epson24) {
        out += Esc;
        out += '+';
        out += char(n);
        out += '\n';
        return;
    }
    out += Esc;
    out += 'J';
    out += char(n);
}

// Feeds after each pass of a band, in the family's units: 9-pin 1/216 inch
// (144 dpi alternates 1 and 2 for its half step of 1.5), 24-pin 1/360 inch,
// Proprinter 1/180 inch.
std::vector<int> PassFeeds(const PrintPage& p, const Head& h, int band) {
    if (p.format.family == PrinterFamily::Epson9) {
        if (h.passes == 1) return {24};
        if (h.passes == 2) return band % 2 ? std::vector<int>{2, 22} : std::vector<int>{1, 23};
        return {1, 1, 22};
    }
    if (p.format.family == PrinterFamily::Epson24) return h.passes == 1 ? std::vector<int>{48} : std::vector<int>{1, 47};
    return {24};
}

}  // namespace

std::string EncodeEscp(const PrintPage& p) {
    std::string out;
    out += Esc;
    out += '@';
    if (p.format.family == PrinterFamily::Proprinter24) {
        // Vertical units of 1/180 inch for ESC J.
        out += Esc;
        out += "[\\";
        out += std::string("\x04\x00\x00\x00\x00\xB4", 6);
    }
    const Head h = HeadOf(p);
    const int bandRows = h.pins * h.passes;
    const int firstColour = 0, lastColour = p.format.colours == 2 ? 0 : 6;
    int current = -1;
    for (int top = 0, band = 0; top < p.height; top += bandRows, ++band) {
        const std::vector<int> feeds = PassFeeds(p, h, band);
        for (int pass = 0; pass < h.passes; ++pass) {
            for (int c = firstColour; c <= lastColour; ++c) {
                size_t columns = 0;
                std::string data = PassData(p, h, top, pass, c, columns);
                if (columns == 0) continue;
                if (p.format.colours != 2 && c != current) {
                    out += Esc;
                    out += 'r';
                    out += char(c);
                    current = c;
                }
                if (!AdjacentDots(p)) {
                    // The head skips a dot that follows a dot, so even and odd
                    // columns go over the same line one after the other.
                    for (int odd = 0; odd < 2; ++odd) {
                        std::string half = data;
                        for (size_t x = size_t(1 - odd); x < columns; x += 2)
                            std::fill_n(half.begin() + long(x) * h.bytesPerColumn, h.bytesPerColumn, '\0');
                        BitImage(out, p, half, columns);
                    }
                    continue;
                }
                BitImage(out, p, data, columns);
            }
            Feed(out, p, feeds[size_t(pass)]);
        }
    }
    if (current > 0) {
        out += Esc;
        out += "r";
        out += '\0';
    }
    if (p.mode.formFeed) out += '\f';
    out += Esc;
    out += '@';
    return out;
}
