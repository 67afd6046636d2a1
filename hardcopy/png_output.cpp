// PNG files of the bitmap printer: the same page as its PCX, a palette image
// of 2 colours (black and white, as the PCX shows them) or the 16 screen colours.
#include "hardcopy/raster_output.h"
#include "platform/raster.h"

std::string EncodePng(const PrintPage& p) {
    static const Rgb BlackWhite[2] = {{0, 0, 0}, {255, 255, 255}};
    const bool two = p.format.colours == 2;
    std::vector<uint8_t> indices(p.pixels.size());
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint8_t(two ? (p.pixels[i] != 0) : (p.pixels[i] & 15));
    return EncodePalettePng(indices.data(), p.width, p.height, two ? BlackWhite : PaletteRgb, two ? 2 : 16);
}
