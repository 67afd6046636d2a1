#pragma once
// Printer pages held as rasters and the printer languages they are sent in:
// ESC/P bit images (Epson 9 and 24 pin, IBM Proprinter), PCL raster (LaserJet,
// DeskJet colour, PaintJet) and PCX files.
#include <cstdint>
#include <string>
#include <vector>

#include "hardcopy/printer_drivers.h"

struct PrintPage {
    int width = 0, height = 0;     // pixels, as drawn
    std::vector<uint8_t> pixels;   // displayed colours 0..15, row by row
    PageFormat format;
    DriverMode mode;
    uint8_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// The page as it lies on the paper: a landscape picture turned a quarter turn
// counter-clockwise, so that its top runs along the paper's left edge.
PrintPage OnPaper(const PrintPage& page);

std::string EncodeEscp(const PrintPage& paper);      // the families Epson9, Epson24, Proprinter24
std::string EncodePcl(const PrintPage& paper);       // LaserJet and DeskJet colour
std::string EncodePaintJet(const PrintPage& paper);
std::string EncodePcx(const PrintPage& page);        // 2 or 16 colours by format.colours
std::string EncodePng(const PrintPage& page);        // the same as a palette PNG; empty on failure

// One plane of row y, eight pixels to a byte with the first in the high bit,
// (width + 7) / 8 bytes: a pixel is set when bit `plane` of bits(colour, page) is.
using PlaneBits = uint8_t (*)(uint8_t colour, const PrintPage& page);
std::string PackedPlaneRow(const PrintPage& p, int y, int plane, PlaneBits bits);

// The language of the page's family.
std::string EncodeRasterPage(const PrintPage& page);
