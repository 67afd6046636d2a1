#pragma once
// The canvas of the raster printers: a page in memory (from the memory budget)
// that is sent to the printer or file when graphics close.
#include <memory>

#include "hardcopy/print_job.h"
#include "hardcopy/raster_output.h"
#include "platform/canvas.h"
#include "platform/raster.h"

class PageCanvas : public Canvas {
public:
    // Nullptr, with the job's outcome PrinterNoMemory(), when the page does not
    // fit the budget. Closing sends the page for `job`, which must outlive it.
    static std::unique_ptr<PageCanvas> Make(PrintJob& job, int width, int height, const PageFormat& format,
                                            const DriverMode& mode);
    ~PageCanvas() override;
    int Width() const override { return raster_.width; }
    int Height() const override { return raster_.height; }
    void Plot(int x, int y, uint8_t colour) override { raster_.At(x, y) = colour; }
    uint8_t Pixel(int x, int y) const override { return raster_.At(x, y); }
    void Span(int x1, int x2, int y, uint8_t colour) override;
    Raster* DirectRaster() override { return &raster_; }

private:
    explicit PageCanvas(PrintJob& job) : job_(job) {}
    PrintJob& job_;
    Raster raster_;
    PageFormat format_;
    DriverMode mode_;
    size_t budget_ = 0;
    bool ready_ = false;  // the page was allocated: closing prints it
};
