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

// Plane bits: ink on a LaserJet. The colour printers take the drawing colour
// as an index of their own palette: the DeskJet's CMY palette (ESC*r-3U: 0
// white, 1 cyan, 2 magenta, 3 blue, 4 yellow, 5 green, 6 red, 7 black) and the
// PaintJet's programmed one below.
uint8_t LaserBits(uint8_t v, const PrintPage&) { return v ? 1 : 0; }

uint8_t DeskJetBits(uint8_t v, const PrintPage&) { return uint8_t(v & 7); }

uint8_t PaintJetBits(uint8_t v, const PrintPage& p) {
    if (p.format.colours == 2) return v ? 1 : 0;
    return uint8_t(v & (p.format.colours - 1));
}

// The PaintJet palette: 0 to 7 the printer's RGB order (0 black, 1 red,
// 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white); with 16 colours 7 is
// light grey and 8 to 15 the screen's lighter colours, 15 white, so that the
// colour numbers of the 16-colour drawing print as the screen shows them.
const Rgb PaintJet8[8] = {{0, 0, 0},   {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                          {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
const Rgb PaintJet16[16] = {{0, 0, 0},      {255, 0, 0},     {0, 255, 0},     {255, 255, 0},
                            {0, 0, 255},    {255, 0, 255},   {0, 255, 255},   {170, 170, 170},
                            {255, 85, 85},  {170, 85, 0},    {85, 85, 85},    {85, 255, 255},
                            {85, 255, 85},  {85, 85, 255},   {255, 85, 255},  {255, 255, 255}};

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
        const Rgb c = p.format.colours == 8 ? PaintJet8[index] : PaintJet16[index];
        out += Esc + "*v" + Num(c.r) + "a" + Num(c.g) + "b" + Num(c.b) + "c" + Num(index) + "I";
    }
    out += Esc + "*r" + Num(p.width) + "S";
    Rows(out, p, planes, PaintJetBits);
    PageEnd(out, p);
    return out;
}
