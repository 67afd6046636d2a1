/*
 * Fills an inclusive pixel run with one memset; reversed ends draw nothing.
 */
#include "platform/canvas.h"

#include <cstring>

void RasterCanvas::Span(int x1, int x2, int y, uint8_t colour) {
    if (x1 > x2) return;
    std::memset(&raster_.pixels[size_t(y) * raster_.width + x1], colour, size_t(x2 - x1 + 1));
}
