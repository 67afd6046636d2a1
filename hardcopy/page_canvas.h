#pragma once
// The canvas of the raster printers: a page in memory (from the memory budget)
// that is sent to the printer or file when graphics close.
#include <memory>

#include "hardcopy/raster_output.h"
#include "platform/canvas.h"

class PageCanvas : public Canvas {
public:
    // Nullptr (status "Insufficient Memory") when the page does not fit the budget.
    static std::unique_ptr<PageCanvas> Make(int width, int height, const PageSpec& spec, const DriverMode& mode);
    ~PageCanvas() override;
    int Width() const override { return page_.width; }
    int Height() const override { return page_.height; }
    void Plot(int x, int y, uint8_t colour) override { page_.pixels[Index(x, y)] = colour; }
    uint8_t Pixel(int x, int y) const override { return page_.pixels[Index(x, y)]; }
    void Span(int x1, int x2, int y, uint8_t colour) override;

private:
    PageCanvas() = default;
    size_t Index(int x, int y) const { return size_t(y) * size_t(page_.width) + size_t(x); }
    PrintPage page_;
    size_t budget_ = 0;
};
