#pragma once
// A drawing surface for the graphics library: the screen raster, a printer page
// raster or a vector recorder. The library rasterises everything through Plot and
// Span (clipped to the canvas); a vector device can also take the primitives as
// they were asked for through the Vector* hooks, which raster canvases ignore.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/raster.h"

// A filled area for a vector device: a closed polygon, its fill pattern (8 rows,
// most significant bit leftmost; nullptr for solid ink) and colours.
struct VectorArea {
    const int* xy = nullptr;  // x, y pairs
    size_t points = 0;
    const uint8_t* pattern = nullptr;
    uint8_t ink = 0, paper = 0;
    int clipX1 = 0, clipY1 = 0, clipX2 = -1, clipY2 = -1;  // inclusive
};

class Canvas {
public:
    virtual ~Canvas() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Device coordinates, always inside the canvas.
    virtual void Plot(int x, int y, uint8_t colour) = 0;
    virtual uint8_t Pixel(int x, int y) const = 0;
    virtual void Span(int x1, int x2, int y, uint8_t colour) {
        for (int x = x1; x <= x2; ++x) Plot(x, y, colour);
    }

    // The raster behind the canvas when pixels may be written into it directly.
    virtual Raster* DirectRaster() { return nullptr; }

    // Vector hooks, in absolute device coordinates. Lines come clipped to the
    // viewport, one call per one-pixel line (a thick line is three of them) with
    // its 16-bit style pattern; areas come whole with the clip rectangle in force;
    // text gives the top-left corner of its box (bottom-left for vertical text),
    // and the current text settings of the library describe it. The strokes of
    // stroked text are not passed as lines.
    virtual bool WantsVectors() const { return false; }
    // A vector device that keeps no pixels lets the library skip rasterising.
    virtual bool WantsPixels() const { return true; }
    virtual void VectorLine(int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/, uint8_t /*colour*/,
                            uint16_t /*pattern*/) {}
    virtual void VectorFill(const VectorArea& /*area*/) {}
    virtual void VectorText(int /*x*/, int /*y*/, const std::string& /*text*/, uint8_t /*colour*/) {}
};

// A canvas over a Raster (the screen, or a page held in memory).
class RasterCanvas : public Canvas {
public:
    explicit RasterCanvas(Raster& raster) : raster_(raster) {}
    int Width() const override { return raster_.width; }
    int Height() const override { return raster_.height; }
    void Plot(int x, int y, uint8_t colour) override { raster_.At(x, y) = colour; }
    uint8_t Pixel(int x, int y) const override { return raster_.At(x, y); }
    void Span(int x1, int x2, int y, uint8_t colour) override;
    Raster& raster() { return raster_; }
    Raster* DirectRaster() override { return &raster_; }

private:
    Raster& raster_;
};
