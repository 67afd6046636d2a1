/*
 * Turns palette-indexed pixels, one byte each, into PNG data in memory and saves a raster as a PNG
 * file. WriteRasterPng reduces the pixels to 16 colours and hands them to EncodePalettePng, which
 * builds the libpng palette and has WritePalettePng append the encoded bytes to a string. An empty
 * string means failure, so the disk is not touched until the whole image is encoded.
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

// Indexed by pixel value, so the order matters. Entry 6 has green 85 instead of 170, which gives
// brown rather than dark yellow.
const Rgb PaletteRgb[16] = {
    {0, 0, 0},       {0, 0, 170},     {0, 170, 0},     {0, 170, 170},
    {170, 0, 0},     {170, 0, 170},   {170, 85, 0},    {170, 170, 170},
    {85, 85, 85},    {85, 85, 255},   {85, 255, 85},   {85, 255, 255},
    {255, 85, 85},   {255, 85, 255},  {255, 255, 85},  {255, 255, 255},
};

namespace {

void AppendPng(png_structp png, png_bytep data, png_size_t size) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

// libpng reports errors by longjmp, so nothing with a destructor lives in this
// frame; the caller owns the output and the palette.
bool WritePalettePng(std::string* out, const uint8_t* indices, int width, int height, const png_color* map,
                     int colours) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // A libpng error further down jumps back here, and the structs are freed before false is
    // returned.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, out, AppendPng, nullptr);
    // The smallest depth that holds every index: 4 colours take 2 bits, 5 take 4, 17 take 8.
    const int depth = colours <= 2 ? 1 : colours <= 4 ? 2 : colours <= 16 ? 4 : 8;
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), depth, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, map, colours);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    png_set_packing(png);  // one index per byte in, `depth` bits per pixel out
    for (int y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(indices + size_t(y) * width));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::string EncodePalettePng(const uint8_t* indices, int width, int height, const Rgb* palette, int colours) {
    std::string out;
    if (width <= 0 || height <= 0 || colours <= 0 || colours > 256) return out;
    std::vector<png_color> map(static_cast<size_t>(colours));
    for (int c = 0; c < colours; ++c) map[size_t(c)] = {palette[c].r, palette[c].g, palette[c].b};
    // A failed encode may already have appended part of the image.
    if (!WritePalettePng(&out, indices, width, height, map.data(), colours)) out.clear();
    return out;
}

bool WriteRasterPng(const Raster& raster, const char* path) {
    if (raster.width <= 0 || raster.height <= 0 || raster.pixels.size() < size_t(raster.width) * raster.height)
        return false;
    std::vector<uint8_t> indices(size_t(raster.width) * raster.height);
    // Only the low four bits count, so 17 becomes 1 and no index leaves the palette.
    for (size_t i = 0; i < indices.size(); ++i) indices[i] = raster.pixels[i] & 15;
    const std::string png = EncodePalettePng(indices.data(), raster.width, raster.height, PaletteRgb, 16);
    if (png.empty()) return false;
    // Written beside the target and renamed, so a reader never sees half a file.
    std::string tmp = std::string(path) + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // The file is closed even after a short write, and data that fails to flush here also counts
    // as a failure.
    ok = (std::fclose(f) == 0) && ok;
    if (ok && std::rename(tmp.c_str(), path) == 0) return true;
    std::remove(tmp.c_str());
    return false;
}
