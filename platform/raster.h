#pragma once
// The graphics raster in memory: one colour index (0..15) per pixel of the emulated mode.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct Raster {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height colour indices, row by row
    void Resize(int w, int h) { width = w; height = h; pixels.assign(size_t(w) * h, 0); }
    uint8_t& At(int x, int y) { return pixels[size_t(y) * width + x]; }
    uint8_t At(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// The screen raster shown while graphics are open.
Raster& ScreenRaster();

// RGB of the 16 EGA/VGA colours.
struct Rgb { uint8_t r, g, b; };
extern const Rgb PaletteRgb[16];

// A palette PNG of width x height colour indices (row by row, each below
// `colours`, at most 256); empty on failure. Written at the smallest bit depth that
// holds the palette.
std::string EncodePalettePng(const uint8_t* indices, int width, int height, const Rgb* palette, int colours);

// Writes a raster as an indexed-colour PNG; false on failure.
bool WriteRasterPng(const Raster& raster, const char* path);
