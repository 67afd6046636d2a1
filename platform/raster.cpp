/*
 * Holds the screen raster and the 16-colour palette, and turns a raster into an indexed-colour
 * PNG. WriteRasterPng checks the sizes, opens the temporary file and owns both the file and the
 * row buffer; WritePng drives libpng through header, palette, rows and trailer, in that order. The
 * outcome comes back as a bool, and the temporary is either renamed to the target or removed.
 */
#include "platform/raster.h"

#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

Raster& ScreenRaster() {
    static Raster raster;
    return raster;
}

const Rgb PaletteRgb[16] = {
    {0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
    {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
    {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
    {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255},
};

namespace {

// libpng reports errors by longjmp, so nothing with a destructor lives in this
// frame; the caller owns the row buffer.
bool WritePng(FILE* f, const Raster& raster, png_bytep row) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // A libpng error in a later call jumps back here with a non-zero value, so this branch also
    // frees the structures after a failure halfway through the rows. The file stays open for the
    // caller to close.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, png_uint_32(raster.width), png_uint_32(raster.height), 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i) palette[i] = {PaletteRgb[i].r, PaletteRgb[i].g, PaletteRgb[i].b};
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    for (int y = 0; y < raster.height; ++y) {
        // The mask keeps the index inside the 16 palette entries: a stored 18 is written as 2.
        for (int x = 0; x < raster.width; ++x) row[x] = png_byte(raster.At(x, y) & 15);
        png_write_row(png, row);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool WriteRasterPng(const Raster& raster, const char* path) {
    if (raster.width <= 0 || raster.height <= 0 || raster.pixels.size() < size_t(raster.width) * raster.height)
        return false;
    // Written beside the target and renamed, so a reader never sees half a file.
    std::string tmp = std::string(path) + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    std::vector<png_byte> row(size_t(raster.width));
    bool ok = WritePng(f, raster, row.data());
    // fclose stands first so that it runs even after a failed write; buffered bytes that cannot be
    // stored may only show up here.
    ok = (std::fclose(f) == 0) && ok;
    if (ok && std::rename(tmp.c_str(), path) == 0) return true;
    std::remove(tmp.c_str());
    return false;
}
