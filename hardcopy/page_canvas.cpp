/*
 * Keeps a raster page in memory while it is drawn. Make charges the page to the memory budget and
 * allocates it; the destructor encodes and delivers the pixels, leaving the result in the job's
 * outcome.
 */
#include "hardcopy/page_canvas.h"

#include <cstring>
#include <new>

#include "platform/dos_system.h"

std::unique_ptr<PageCanvas> PageCanvas::Make(PrintJob& job, int width, int height, const PageFormat& format,
                                             const DriverMode& mode) {
    size_t bytes = size_t(width) * size_t(height);
    if (width <= 0 || height <= 0 || !MemTake(bytes)) {
        job.outcome = PrinterNoMemory();
        return nullptr;
    }
    std::unique_ptr<PageCanvas> c(new PageCanvas(job));
    // Set before the allocation: if Resize throws, the destructor still gives these bytes back,
    // and with ready_ false it prints nothing.
    c->budget_ = bytes;
    c->format_ = format;
    c->mode_ = mode;
    try {
        c->raster_.Resize(width, height);
    } catch (const std::bad_alloc&) {
        job.outcome = PrinterNoMemory();
        return nullptr;
    }
    c->ready_ = true;
    return c;
}

// Closing the driver prints the page.
PageCanvas::~PageCanvas() {
    if (ready_) {
        try {
            PrintPage page;
            page.width = raster_.width;
            page.height = raster_.height;
            page.pixels = std::move(raster_.pixels);
            page.format = format_;
            page.mode = mode_;
            const bool png = format_.family == PrinterFamily::Bitmap && job_.OutputNamedAs(".PNG");
            std::string bytes = png ? EncodePng(page) : EncodeRasterPage(page);
            // Delivery needs only the encoded bytes, so the pixels are freed first.
            page.pixels = {};
            job_.outcome = bytes.empty() ? PrinterFileWriteError() : DeliverOutput(job_, bytes, mode_.port);
        } catch (const std::bad_alloc&) {
            job_.outcome = PrinterNoMemory();
        }
    }
    MemGive(budget_);
}

void PageCanvas::Span(int x1, int x2, int y, uint8_t colour) {
    if (x1 > x2) return;
    // Both ends are included: x1 = 3 and x2 = 5 set three pixels. Nothing is clipped here.
    std::memset(&raster_.At(x1, y), colour, size_t(x2 - x1 + 1));
}
