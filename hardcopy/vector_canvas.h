#pragma once
// The canvas of the vector devices: it keeps the primitives, not pixels, and
// sends the page in the device's language when graphics close.
#include <memory>

#include "hardcopy/print_job.h"
#include "hardcopy/vector_output.h"
#include "platform/canvas.h"

class VectorCanvas : public Canvas {
public:
    // Closing sends the page for `job`, which must outlive the canvas.
    VectorCanvas(PrintJob& job, int width, int height, const PageFormat& format, const DriverMode& mode);
    ~VectorCanvas() override;
    int Width() const override { return page_.width; }
    int Height() const override { return page_.height; }
    // Pixels are not kept: the page reads as paper everywhere.
    void Plot(int, int, uint8_t) override {}
    uint8_t Pixel(int, int) const override { return 0; }
    void Span(int, int, int, uint8_t) override {}
    bool WantsVectors() const override { return true; }
    bool WantsPixels() const override { return false; }
    void VectorLine(int x1, int y1, int x2, int y2, uint8_t colour, uint16_t pattern) override;
    void VectorFill(const VectorArea& area) override;
    void VectorText(int x, int y, const std::string& text, uint8_t colour) override;
    const VectorPage& page() const { return page_; }

private:
    PrintJob& job_;
    VectorPage page_;
};
