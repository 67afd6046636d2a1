// PCL raster pages: the LaserJet's one plane, the DeskJet 500C's three CMY
// planes and the PaintJet's one, three or four planes with a programmed palette.
#include <algorithm>

#include "hardcopy/raster_output.h"
#include "platform/raster.h"

namespace {

const std::string Esc = "\x1B";

std::string Num(int n) { return std::to_string(n); }

// One plane of a row, trailing blank bytes cut.
std::string PlaneRow(const PrintPage& p, int y, int plane, PlaneBits bits) {
    std::string row = PackedPlaneRow(p, y, plane, bits);
    row.erase(row.find_last_not_of('\0') + 1);
    return row;
}

// Plane bits: ink on a LaserJet; the index of the DeskJet's CMY palette (the
// first plane cyan, then magenta, then yellow); the palette index on the
// PaintJet, where 0 is white paper.
uint8_t LaserBits(uint8_t v, const PrintPage&) { return v ? 1 : 0; }

uint8_t DeskJetBits(uint8_t v, const PrintPage&) {
    v &= 7;
    if (v == 0 || v == 7) return v;  // paper, black
    // 1..6 by their RGB bits (red 4, green 2, blue 1); each missing primary is its ink.
    const bool red = v & 4, green = v & 2, blue = v & 1;
    return uint8_t((red ? 0 : 1) | (green ? 0 : 2) | (blue ? 0 : 4));
}

uint8_t PaintJetBits(uint8_t v, const PrintPage& p) {
    if (p.format.colours == 2) return v ? 1 : 0;
    if (p.format.colours == 8) return uint8_t((v & 7) ^ 7);  // 7 paper, 0 black, 1..6 RGB bits
    return uint8_t((v & 15) ^ 15);                         // 15 paper, the 16 standard colours
}

void Rows(std::string& out, const PrintPage& p, int planes, PlaneBits bits) {
    out += Esc + "*r1A";
    for (int y = 0; y < p.height; ++y)
        for (int plane = 0; plane < planes; ++plane) {
            std::string row = PlaneRow(p, y, plane, bits);
            out += Esc + "*b" + Num(int(row.size())) + (plane + 1 < planes ? "V" : "W");
            out += row;
        }
    out += Esc + "*rB";
}

// A reset ejects a page that holds anything, so a page without form feed
// ends with its raster and stays in the printer.
void PageEnd(std::string& out, const PrintPage& p) {
    if (!p.mode.formFeed) return;
    out += '\f';
    out += Esc + "E";
}

}  // namespace

std::string EncodePcl(const PrintPage& p) {
    std::string out = Esc + "E";
    out += Esc + "&l" + (p.format.a4 ? "26" : "2") + "A";
    out += Esc + "&l0O";
    out += Esc + "*t" + Num(p.format.dpiX) + "R";
    out += Esc + "*p0x0Y";
    if (p.format.family == PrinterFamily::DeskJetColour) {
        out += Esc + "*r-3U";
        out += Esc + "*r" + Num(p.width) + "S";
        Rows(out, p, 3, DeskJetBits);
    } else {
        Rows(out, p, 1, LaserBits);
    }
    PageEnd(out, p);
    return out;
}

std::string EncodePaintJet(const PrintPage& p) {
    const int planes = p.format.colours == 2 ? 1 : p.format.colours == 8 ? 3 : 4;
    std::string out = Esc + "E";
    out += Esc + "*t" + Num(p.format.dpiX) + "R";
    out += Esc + "*r" + Num(planes) + "U";
    for (int index = 0; planes > 1 && index < (1 << planes); ++index) {
        // Index k shows the colour whose number gives k once the paper is made 0.
        int colour = p.format.colours == 8 ? index ^ 7 : index ^ 15;
        Rgb c = p.format.colours == 8 ? Rgb{uint8_t(colour & 4 ? 255 : 0), uint8_t(colour & 2 ? 255 : 0),
                                          uint8_t(colour & 1 ? 255 : 0)}
                                    : PaletteRgb[colour];
        out += Esc + "*v" + Num(c.r) + "a" + Num(c.g) + "b" + Num(c.b) + "c" + Num(index) + "I";
    }
    out += Esc + "*r" + Num(p.width) + "S";
    Rows(out, p, planes, PaintJetBits);
    PageEnd(out, p);
    return out;
}
