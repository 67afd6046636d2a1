#pragma once
// Pages of the vector devices as the drawing asked for them, and their
// languages: PostScript (lines, filled and patterned areas, text) and HP-GL pen
// plots (7475, 7585 and HP-GL/2).
#include <cstdint>
#include <string>
#include <vector>

#include "hardcopy/printer_drivers.h"

struct VectorOp {
    enum Kind { Line, Fill, Text } kind = Line;
    uint8_t colour = 0;            // displayed colour: line, ink of an area, text
    uint8_t paper = 0;             // the background of a patterned area
    uint16_t pattern = 0xFFFF;     // line style
    std::vector<int> xy;           // line ends, polygon corners, or the text box origin
    bool patterned = false;
    uint8_t fill[8] = {};
    int clip[4] = {0, 0, -1, -1};  // areas: inclusive clip rectangle
    std::string text;
    int width = 0, height = 0;     // text box
    bool vertical = false;
};

struct VectorPage {
    int width = 0, height = 0;  // device units
    PageFormat format;
    DriverMode mode;
    std::vector<VectorOp> ops;
};

// `prolog` is the text of the PostScript prolog file.
std::string EncodePostScript(const VectorPage& page, const std::string& prolog);
std::string EncodeHpgl(const VectorPage& page);
// A vector PDF of the same page (PostScript printer, a file named .PDF); empty
// when the PDF could not be made.
std::string EncodePdf(const VectorPage& page);

// What the PostScript and PDF pages share: the grey of a displayed colour (0
// black .. 1 white) and a line style's runs of dots and gaps in device units,
// starting with dots (empty: solid).
double PostScriptGrey(uint8_t colour, const PageFormat& format);
std::vector<int> DashRuns(uint16_t pattern);
// Where the picture lies on the paper, in points: Letter or A4, device units
// scaled by 72 / dpiX, centred; a landscape picture lies across the paper.
struct PaperPlacement {
    double paperW, paperH;  // the paper
    double s;               // points per device unit
    double across, along;   // the picture's extent along the paper's width and height
    double left, bottom;    // its lower left corner
};
PaperPlacement PlaceOnPaper(const VectorPage& page);
