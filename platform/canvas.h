#pragma once
// A drawing surface for the graphics library: the screen raster, a printer page
// raster or a vector recorder. The library rasterises everything through Plot and
// Span (clipped to the canvas); a vector device can also take the primitives as
// they were asked for through the Vector* hooks, which raster canvases ignore.
#include <cstdint>
#include <string>

#include "platform/raster.h"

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

    // Vector hooks, in device coordinates after clipping to the viewport.
    virtual bool WantsVectors() const { return false; }
    virtual void VectorLine(int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/, uint8_t /*colour*/, int /*thickness*/) {}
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
