#pragma once
// Internal state of the graphics library, shared by its source files only.
#include <array>
#include <memory>
#include <string>

#include "platform/canvas.h"
#include "platform/font.h"
#include "platform/graph.h"

namespace gr::detail {

struct State {
    bool open = false;
    int result = Ok;
    std::string lastFile;  // named in the messages of file errors

    int driver = VGA, mode = 2;
    DeviceInfo device{640, 480, 16, 10000, 10000};
    std::unique_ptr<Canvas> canvas;
    Raster* direct = nullptr;  // the canvas's raster when pixels go straight into it

    ViewportInfo viewport;
    int clipX1 = 0, clipY1 = 0, clipX2 = -1, clipY2 = -1;  // absolute, inclusive
    int colour = 15, bkColour = 0;
    std::array<uint8_t, 256> palette{};  // logical colour to displayed colour 0..15
    int writeMode = CopyPut;

    int fillPattern = SolidFill, fillColour = 15;
    uint8_t userFill[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    int lineStyle = SolidLine, thickness = NormalWidth;
    uint16_t linePattern = 0xFFFF, userLinePattern = 0xFFFF;
    int cpX = 0, cpY = 0;

    TextSettings text;
    bool inText = false;  // stroked text is drawing: its strokes are no vector lines
    int multX = 1, divX = 1, multY = 1, divY = 1;
    std::unique_ptr<StrokeFont> smallFont;
};

// One state for the program; inline so the per-pixel paths do not pay a call.
inline State& S() {
    static State state;
    return state;
}

int ColourMask();                 // colours - 1
uint8_t Displayed(int colour);    // logical colour to the canvas value
int Logical(uint8_t displayed);   // canvas value back to a logical colour
void UpdateClip();

// Plot at absolute device coordinates, clipped; writeMode applies. Plain
// writes into a raster are done here, everything else by PlotOther.
void PlotOther(int x, int y, uint8_t displayed, int mode);
inline void PlotAbs(int x, int y, uint8_t displayed, int mode) {
    State& s = S();
    if (x < s.clipX1 || x > s.clipX2 || y < s.clipY1 || y > s.clipY2 || !s.canvas) return;
    if (mode != XorPut && s.direct) {
        s.direct->pixels[size_t(y) * s.direct->width + x] = displayed;
        return;
    }
    PlotOther(x, y, displayed, mode);
}
// A one-pixel-wide line in absolute coordinates with a 16-bit pattern.
void RawLine(int x1, int y1, int x2, int y2, uint16_t pattern, uint8_t displayed, int mode);
// Fills absolute span x1..x2 of row y with the fill style, clipped.
void FillSpan(int x1, int x2, int y);
// Polygon outline/fill in absolute coordinates.
void FillPolygonAbs(const Point* pts, size_t n);
// For a vector device: a filled area with the current fill style, clipped, and
// a line segment clipped to the viewport (both no-ops for raster canvases).
void EmitVectorArea(const Point* pts, size_t n, uint8_t ink, bool solid);
void VectorSegment(double x1, double y1, double x2, double y2, uint8_t displayed);

}  // namespace gr::detail
