#include "hardcopy/page_canvas.h"

#include <cstring>
#include <new>

#include "hardcopy/print_job.h"
#include "platform/dos_system.h"

std::unique_ptr<PageCanvas> PageCanvas::Make(int width, int height, const PageSpec& spec,
                                             const DriverMode& mode) {
    size_t bytes = size_t(width) * size_t(height);
    if (width <= 0 || height <= 0 || !MemTake(bytes)) {
        CurrentPrintJob().status = StatusNoMemory;
        return nullptr;
    }
    std::unique_ptr<PageCanvas> c(new PageCanvas);
    c->budget_ = bytes;
    c->page_.width = width;
    c->page_.height = height;
    c->page_.spec = spec;
    c->page_.mode = mode;
    try {
        c->page_.pixels.assign(bytes, 0);
    } catch (const std::bad_alloc&) {
        CurrentPrintJob().status = StatusNoMemory;
        return nullptr;
    }
    return c;
}

// Closing the driver prints the page.
PageCanvas::~PageCanvas() {
    try {
        std::string bytes = EncodeRasterPage(page_);
        page_.pixels = {};
        DeliverOutput(bytes, page_.mode.port);
    } catch (const std::bad_alloc&) {
        CurrentPrintJob().status = StatusNoMemory;
    }
    MemGive(budget_);
}

void PageCanvas::Span(int x1, int x2, int y, uint8_t colour) {
    if (x1 > x2) return;
    std::memset(&page_.pixels[Index(x1, y)], colour, size_t(x2 - x1 + 1));
}
