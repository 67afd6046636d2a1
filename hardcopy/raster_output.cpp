/*
 * Chooses the printer language for a finished raster page. Pages for paper are turned by OnPaper
 * first, while the bitmap file keeps the picture as drawn; a family without a raster language
 * gives an empty string.
 */
#include "hardcopy/raster_output.h"

PrintPage OnPaper(const PrintPage& page) {
    if (!page.mode.landscape) return page;
    PrintPage p;
    p.format = page.format;
    p.mode = page.mode;
    p.width = page.height;
    p.height = page.width;
    p.pixels.resize(page.pixels.size());
    // On a page 3 wide and 2 high, pixel (2, 0) goes to index 0 and pixel (0, 0) to 2 * 2 + 0 = 4,
    // the start of the last row.
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            p.pixels[size_t(page.width - 1 - x) * size_t(p.width) + size_t(y)] = page.At(x, y);
    return p;
}

std::string PackedPlaneRow(const PrintPage& p, int y, int plane, PlaneBits bits) {
    // Starting from zero leaves the padding bits clear: 10 pixels take 2 bytes with 6 bits unused.
    std::string row(size_t(p.width + 7) / 8, '\0');
    for (int x = 0; x < p.width; ++x)
        if ((bits(p.At(x, y), p) >> plane) & 1) row[size_t(x) / 8] = char(row[size_t(x) / 8] | (0x80 >> (x & 7)));
    return row;
}

std::string EncodeRasterPage(const PrintPage& page) {
    switch (page.format.family) {
        case PrinterFamily::Epson9:
        case PrinterFamily::Epson24:
        case PrinterFamily::Proprinter24: return EncodeEscp(OnPaper(page));
        case PrinterFamily::LaserJet:
        case PrinterFamily::DeskJetColour: return EncodePcl(OnPaper(page));
        case PrinterFamily::PaintJet: return EncodePaintJet(OnPaper(page));
        case PrinterFamily::Bitmap: return EncodePcx(page);
        default: return {};
    }
}
