// HP-GL pen plots. Device units are quarter plotter units (254 per inch).
// Plotters cannot erase, so whatever is drawn in the paper colour is left out;
// areas are hatched with the pen; a portrait page is turned a quarter turn so
// that its long side runs along the plotter's X axis.
#include <algorithm>
#include <cmath>

#include "hardcopy/vector_output.h"
#include "platform/raster.h"

namespace {

constexpr int UnitsPerDevice = 4;

struct Plot {
    const VectorPage& page;
    std::string out;
    int pen = -1;
    std::string lineType = "LT;";
    bool down = false;
    int atX = -1, atY = -1;

    // Plotter coordinates of a device point. The large-format 7585 has its
    // origin at the centre of the paper, the others at the lower-left corner.
    void Map(double x, double y, int& X, int& Y) const {
        if (page.mode.landscape) {
            X = int(std::lround(x * UnitsPerDevice));
            Y = int(std::lround((page.height - 1 - y) * UnitsPerDevice));
        } else {
            X = int(std::lround(y * UnitsPerDevice));
            Y = int(std::lround(x * UnitsPerDevice));
        }
        if (page.format.family == PrinterFamily::Plotter7585) {
            const int across = page.mode.landscape ? page.width : page.height;
            const int up = page.mode.landscape ? page.height : page.width;
            X -= across * UnitsPerDevice / 2;
            Y -= up * UnitsPerDevice / 2;
        }
    }
    int PenOf(uint8_t colour) const {
        switch (page.format.family) {
            case PrinterFamily::Plotter7475: return (colour - 1) % 6 + 1;
            case PrinterFamily::Plotter7585: return (colour - 1) % 8 + 1;
            default: return colour;
        }
    }
    void Pen(uint8_t colour) {
        int p = PenOf(colour);
        if (p != pen) {
            out += "SP" + std::to_string(p) + ";";
            pen = p;
        }
    }
    void Type(uint16_t pattern) {
        std::string t = pattern == 0xFFFF ? "LT;" : pattern == 0xCCCC ? "LT1;" : pattern == 0xFC78 ? "LT4;" : "LT2;";
        if (t != lineType) out += t;
        lineType = t;
    }
    void Segment(double x1, double y1, double x2, double y2) {
        int X1, Y1, X2, Y2;
        Map(x1, y1, X1, Y1);
        Map(x2, y2, X2, Y2);
        if (X1 != atX || Y1 != atY) out += "PU" + std::to_string(X1) + "," + std::to_string(Y1) + ";";
        out += "PD" + std::to_string(X2) + "," + std::to_string(Y2) + ";";
        atX = X2, atY = Y2;
    }
    void Hatch(const VectorOp& op) {
        Type(0xFFFF);
        const int step = op.patterned ? 8 : 3;  // solid areas as close as a pen line is wide
        const size_t n = op.xy.size() / 2;
        int yMin = op.xy[1], yMax = op.xy[1];
        for (size_t k = 1; k < n; ++k) yMin = std::min(yMin, op.xy[2 * k + 1]), yMax = std::max(yMax, op.xy[2 * k + 1]);
        yMin = std::max(yMin, op.clip[1]);
        yMax = std::min(yMax, op.clip[3]);
        std::vector<double> xs;
        for (int y = yMin; y <= yMax; y += step) {
            xs.clear();
            for (size_t k = 0; k < n; ++k) {
                double ax = op.xy[2 * k], ay = op.xy[2 * k + 1];
                double bx = op.xy[2 * ((k + 1) % n)], by = op.xy[2 * ((k + 1) % n) + 1];
                if (ay == by) continue;
                if ((ay <= y && y < by) || (by <= y && y < ay)) xs.push_back(ax + (y - ay) * (bx - ax) / (by - ay));
            }
            if (xs.empty() && yMin == yMax) {  // a flat area is the row it lies on
                double lo = op.xy[0], hi = op.xy[0];
                for (size_t k = 1; k < n; ++k) lo = std::min(lo, double(op.xy[2 * k])), hi = std::max(hi, double(op.xy[2 * k]));
                xs = {lo, hi};
            }
            std::sort(xs.begin(), xs.end());
            for (size_t k = 0; k + 1 < xs.size(); k += 2) {
                double l = std::max(xs[k], double(op.clip[0])), r = std::min(xs[k + 1], double(op.clip[2]));
                if (l <= r) Segment(l, y, r, y);
            }
        }
    }
    void Label(const VectorOp& op) {
        std::string text;
        for (unsigned char ch : op.text)
            if (ch >= 32 && ch < 127) text += char(ch);
        if (text.empty()) return;
        // Character size in centimetres; letters are spaced 1.5 times their width.
        double heightCm = op.height * 2.54 / page.format.dpiY;
        double widthCm = op.width * 2.54 / page.format.dpiX / (1.5 * double(text.size()));
        double x = op.vertical ? op.xy[0] + op.height : op.xy[0];
        double y = op.vertical ? op.xy[1] : op.xy[1] + op.height;
        int X, Y;
        Map(x, y, X, Y);
        // The text runs along device x (or upwards when vertical), turned with the page.
        int run = 1, rise = 0;
        if (!page.mode.landscape) run = op.vertical ? -1 : 0, rise = op.vertical ? 0 : 1;
        else if (op.vertical) run = 0, rise = 1;
        char size[64];
        std::snprintf(size, sizeof size, "SI%.3f,%.3f;", widthCm, heightCm);
        out += std::string("PU") + std::to_string(X) + "," + std::to_string(Y) + ";DI" + std::to_string(run) + "," +
               std::to_string(rise) + ";" + size + "LB" + text + "\x03";
        atX = atY = -1;
    }
};

}  // namespace

std::string EncodeHpgl(const VectorPage& page) {
    Plot plot{page, {}};
    std::string& out = plot.out;
    out += "IN;";
    if (page.format.family == PrinterFamily::PlotterHpgl2) {
        // Pens 1 to 15 in the standard colours; 1 and white 15 draw black.
        out += "NP16;";
        for (int c = 1; c < 16; ++c) {
            Rgb rgb = c == 1 || c == 15 ? Rgb{0, 0, 0} : PaletteRgb[c];
            out += "PC" + std::to_string(c) + "," + std::to_string(rgb.r) + "," + std::to_string(rgb.g) + "," +
                   std::to_string(rgb.b) + ";";
        }
    }
    for (const VectorOp& op : page.ops) {
        if ((op.colour & 15) == 0) continue;  // the paper colour: nothing to draw
        plot.Pen(op.colour & 15);
        switch (op.kind) {
            case VectorOp::Line:
                plot.Type(op.pattern);
                plot.Segment(op.xy[0], op.xy[1], op.xy[2], op.xy[3]);
                break;
            case VectorOp::Fill: plot.Hatch(op); break;
            case VectorOp::Text: plot.Label(op); break;
        }
        out += "\n";
    }
    out += "PU;SP0;";
    if (page.mode.formFeed) out += page.format.family == PrinterFamily::PlotterHpgl2 ? "PG;" : "NR;";
    out += "\n";
    return out;
}
