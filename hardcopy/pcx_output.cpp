// PCX files: version 5, run-length encoded, one plane of one bit for 2 colours
// or four bit planes with the 16-colour palette in the header.
#include "hardcopy/raster_output.h"
#include "platform/raster.h"

namespace {

void Put16(std::string& out, int n) {
    out += char(n & 0xFF);
    out += char((n >> 8) & 0xFF);
}

void RunLength(std::string& out, const std::string& line) {
    for (size_t i = 0; i < line.size();) {
        size_t run = 1;
        while (i + run < line.size() && run < 63 && line[i + run] == line[i]) ++run;
        uint8_t b = uint8_t(line[i]);
        if (run > 1 || (b & 0xC0) == 0xC0) out += char(0xC0 | run);
        out += char(b);
        i += run;
    }
}

// Two colours: anything but black is set; sixteen: the colour's four bit planes.
uint8_t InkBit(uint8_t v, const PrintPage&) { return v != 0 ? 1 : 0; }
uint8_t ColourBits(uint8_t v, const PrintPage&) { return v; }

}  // namespace

std::string EncodePcx(const PrintPage& p) {
    const int planes = p.format.colours == 2 ? 1 : 4;
    int bytesPerLine = (p.width + 7) / 8;
    bytesPerLine += bytesPerLine & 1;  // lines hold an even number of bytes
    std::string out;
    out += char(10);  // maker
    out += char(5);   // version
    out += char(1);   // run-length encoding
    out += char(1);   // bits per pixel and plane
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, p.width - 1);
    Put16(out, p.height - 1);
    Put16(out, p.format.dpiX);
    Put16(out, p.format.dpiY);
    for (int c = 0; c < 16; ++c) {
        Rgb rgb = planes == 1 ? (c == 0 ? Rgb{0, 0, 0} : Rgb{255, 255, 255}) : PaletteRgb[c];
        out += char(rgb.r);
        out += char(rgb.g);
        out += char(rgb.b);
    }
    out += char(0);
    out += char(planes);
    Put16(out, bytesPerLine);
    Put16(out, 1);  // colour palette
    Put16(out, p.width);
    Put16(out, p.height);
    out.resize(128, '\0');
    const PlaneBits bits = planes == 1 ? InkBit : ColourBits;
    for (int y = 0; y < p.height; ++y) {
        for (int plane = 0; plane < planes; ++plane) {
            std::string line = PackedPlaneRow(p, y, plane, bits);
            line.resize(size_t(bytesPerLine), '\0');
            RunLength(out, line);
        }
    }
    return out;
}
