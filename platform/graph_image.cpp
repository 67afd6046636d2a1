// Saving and restoring screen rectangles. An image holds its width - 1 and
// height - 1 (16-bit little-endian), then for every row one bit plane after the
// other (most significant bit leftmost, rows padded to bytes), then two spare
// bytes; so its size, like the PC's, outgrows 64 kB near a quarter of the screen.
#include <algorithm>
#include <cstdlib>

#include "platform/graph.h"
#include "platform/graph_state.h"

namespace gr {

using detail::S;

namespace {

int Planes() {
    // The smallest plane count, at least 1, whose values cover the device's colours: 16 colours
    // stop the loop at 4, 2 colours at 1.
    int colours = S().device.colours, planes = 1;
    while ((1 << planes) < colours) ++planes;
    return planes;
}

constexpr size_t HeaderBytes = 4;
constexpr size_t TrailerBytes = 2;
constexpr size_t MaxImage = 65535;

size_t RowBytes(int w) { return size_t(w + 7) / 8; }

size_t FullSize(int w, int h) { return HeaderBytes + size_t(Planes()) * RowBytes(w) * size_t(h) + TrailerBytes; }

}  // namespace

unsigned ImageSize(int x1, int y1, int x2, int y2) {
    int64_t w = std::llabs(int64_t(x2) - x1) + 1, h = std::llabs(int64_t(y2) - y1) + 1;
    // The header keeps width - 1 and height - 1 in 16 bits, so 65536 is the longest side it can
    // hold. A result of 0 means the rectangle cannot be saved, and GetImage turns it into false.
    // For 320 x 200 in 16 colours the size is 4 + 4 * 40 * 200 + 2 = 32006.
    if (w > 65536 || h > 65536) return 0;
    size_t size = FullSize(int(w), int(h));
    return size > MaxImage ? 0 : unsigned(size);
}

bool GetImage(int x1, int y1, int x2, int y2, std::span<uint8_t> buffer) {
    detail::State& s = S();
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    unsigned size = ImageSize(x1, y1, x2, y2);
    if (!s.canvas || size == 0 || buffer.size() < size) return false;
    int w = x2 - x1 + 1, h = y2 - y1 + 1, planes = Planes();
    // The loops below only OR bits in, so the image has to start at zero; pixels off the canvas
    // keep colour 0 this way.
    std::fill(buffer.begin(), buffer.begin() + size, uint8_t(0));
    buffer[0] = uint8_t(w - 1), buffer[1] = uint8_t((w - 1) >> 8);
    buffer[2] = uint8_t(h - 1), buffer[3] = uint8_t((h - 1) >> 8);
    size_t rb = RowBytes(w);
    int ax = x1 + s.viewport.x1, ay = y1 + s.viewport.y1;
    for (int row = 0; row < h; ++row) {
        int y = ay + row;
        uint8_t* out = &buffer[HeaderBytes + size_t(row) * planes * rb];
        if (y < 0 || y >= s.canvas->Height()) continue;
        for (int col = 0; col < w; ++col) {
            int x = ax + col;
            if (x < 0 || x >= s.canvas->Width()) continue;
            int v = detail::Logical(s.canvas->Pixel(x, y));
            // Column 10 of plane 1 goes to byte rb + 1 of the row, under mask 0x20.
            for (int p = 0; p < planes; ++p)
                if ((v >> p) & 1) out[size_t(p) * rb + size_t(col / 8)] |= uint8_t(0x80 >> (col & 7));
        }
    }
    return true;
}

void PutImage(int x, int y, std::span<const uint8_t> buffer, int op) {
    detail::State& s = S();
    if (!s.canvas || buffer.size() < HeaderBytes) return;
    int w = (buffer[0] | buffer[1] << 8) + 1, h = (buffer[2] | buffer[3] << 8) + 1, planes = Planes();
    // The sides come from the buffer but the plane count from the current device, so an image
    // reads back correctly only with as many planes as it was taken with. The loops index without
    // further checks and rely on this test.
    if (buffer.size() < FullSize(w, h)) {
        s.result = Error;
        return;
    }
    size_t rb = RowBytes(w);
    int ax = x + s.viewport.x1, ay = y + s.viewport.y1;
    for (int row = 0; row < h; ++row) {
        int py = ay + row;
        if (py < s.clipY1 || py > s.clipY2) continue;
        const uint8_t* in = &buffer[HeaderBytes + size_t(row) * planes * rb];
        for (int col = 0; col < w; ++col) {
            int px = ax + col;
            if (px < s.clipX1 || px > s.clipX2) continue;
            int v = 0;
            for (int p = 0; p < planes; ++p)
                if (in[size_t(p) * rb + size_t(col / 8)] & (0x80 >> (col & 7))) v |= 1 << p;
            if (op != CopyPut) {
                // Colours are combined as logical values, so the canvas value passes through
                // Logical first and the result through Displayed afterwards.
                int d = detail::Logical(s.canvas->Pixel(px, py));
                v = op == XorPut ? d ^ v : op == OrPut ? d | v : op == AndPut ? d & v : ~v;
            }
            s.canvas->Plot(px, py, detail::Displayed(v));
        }
    }
}

}  // namespace gr
