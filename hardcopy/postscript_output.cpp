// PostScript pages: one DSC-conforming job whose procedures come from the
// prolog file; device units of 1/300 inch with y downwards, lines one unit
// wide, areas clipped to the viewport they were drawn in.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

#include "hardcopy/vector_output.h"
#include "platform/raster.h"

// Paper white and the 2-colour ink black. With 16 greys the paper colour 0 is
// white and the other 15 take evenly spaced greys by their brightness on the
// screen, the brightest black and the dimmest 0.7: grey = 1 - luminance would
// leave blue and red nearly as light as the paper.
constexpr double LightestGrey = 0.7;

double PostScriptGrey(uint8_t colour, const PageFormat& format) {
    if (format.colours == 2) return colour ? 0.0 : 1.0;
    const int v = colour & 15;
    auto luminance = [](int c) {
        const Rgb& p = PaletteRgb[c];
        return 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
    };
    if (v == 0) return 1.0;
    int brighter = 0;  // colours 1..15 ahead of v, ties by number
    for (int c = 1; c < 16; ++c)
        if (luminance(c) > luminance(v) || (luminance(c) == luminance(v) && c > v)) ++brighter;
    return LightestGrey * brighter / 14.0;
}

// Runs of the 16-bit line pattern, starting with a run of dots; empty when solid.
std::vector<int> DashRuns(uint16_t pattern) {
    if (pattern == 0xFFFF || pattern == 0) return {};
    auto rotated = [pattern](int k) { return uint16_t(pattern << k | pattern >> ((16 - k) & 15)); };
    int shift = 0;  // start the array at the beginning of a run of dots
    while (shift < 15 && !((rotated(shift) & 0x8000) && !(rotated(shift) & 1))) ++shift;
    const uint16_t p = rotated(shift);
    std::vector<int> runs;
    int run = 0;
    bool on = true;
    for (int bit = 15; bit >= 0; --bit) {
        bool b = (p >> bit) & 1;
        if (b != on) {
            runs.push_back(run);
            run = 0;
            on = b;
        }
        ++run;
    }
    runs.push_back(run);
    return runs;
}

PaperPlacement PlaceOnPaper(const VectorPage& page) {
    const bool landscape = page.mode.landscape;
    PaperPlacement p;
    p.paperW = page.format.a4 ? 595 : 612;
    p.paperH = page.format.a4 ? 842 : 792;
    p.s = 72.0 / page.format.dpiX;
    const double w = page.width * p.s, h = page.height * p.s;
    p.across = landscape ? h : w;
    p.along = landscape ? w : h;
    p.left = (p.paperW - p.across) / 2;
    p.bottom = (p.paperH - p.along) / 2;
    return p;
}

namespace {

// Writes up to three decimals and drops what is not needed: 0.24 gives "0.24" and 612 gives "612".
// The zero loop cannot run past the decimal point, which "%.3f" puts in every finite number. A
// tiny negative value such as -0.0001 ends as "-0" and is returned as "0".
std::string Fixed(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.3f", v);
    std::string s = b;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

std::string ColourOf(uint8_t v, const PageFormat& format) { return Fixed(PostScriptGrey(v, format)) + " G"; }

std::string DashOf(uint16_t pattern) {
    const std::vector<int> runs = DashRuns(pattern);
    if (runs.empty()) return "[] D";
    std::string out = "[";
    for (size_t i = 0; i < runs.size(); ++i) out += (i ? " " : "") + std::to_string(runs[i]);
    return out + "] D";
}

// Makes a PostScript string literal. Other bytes become three octal digits, 228 for instance \344,
// so that a digit following in the text is not read as part of the code.
std::string Escaped(const std::string& text) {
    std::string out = "(";
    for (unsigned char ch : text) {
        if (ch == '(' || ch == ')' || ch == '\\') {
            out += '\\';
            out += char(ch);
        } else if (ch < 32 || ch > 126) {
            char b[8];
            std::snprintf(b, sizeof b, "\\%03o", ch);
            out += b;
        } else {
            out += char(ch);
        }
    }
    return out + ")";
}

// Reads exactly eight bytes, one per pattern row, and returns 16 hex digits in angle brackets. The
// result is both the PostScript string and the key under which Writer remembers the pattern.
std::string Hex(const uint8_t* rows) {
    static const char* digits = "0123456789ABCDEF";
    std::string s = "<";
    for (int k = 0; k < 8; ++k) {
        s += digits[rows[k] >> 4];
        s += digits[rows[k] & 15];
    }
    return s + ">";
}

// Writes the drawing operations and remembers the settings in force, so that a colour or dash is
// sent only when it changes.
struct Writer {
    const VectorPage& page;
    std::string out;
    std::array<std::string, 16> colours;  // the setting of each colour
    int colour = -1, dash = -1;           // in force; -1 unknown
    int atX = 0, atY = 0;                 // where the last line ended
    std::map<std::string, std::string> patterns;  // hex rows to name

    explicit Writer(const VectorPage& p) : page(p) {
        for (int c = 0; c < 16; ++c) colours[size_t(c)] = ColourOf(uint8_t(c), p.format);
    }
    void Num(int v) {
        char b[16];
        char* end = std::to_chars(b, b + sizeof b, v).ptr;
        out.append(b, end);
        out += ' ';
    }
    void Colour(uint8_t v) {
        if ((v & 15) == colour) return;
        colour = v & 15;
        out += colours[size_t(colour)];
        out += '\n';
    }
    void Dash(uint16_t p) {
        if (p == dash) return;
        dash = p;
        out += DashOf(p);
        out += '\n';
    }
    // A line that starts where the last one ended continues it.
    void Line(const VectorOp& op) {
        Colour(op.colour);
        // This has to be worked out before Dash, which makes the two patterns equal. The first
        // line is never joined, although atX and atY start at 0, because dash is still -1.
        const bool joined = op.pattern == dash && op.xy[0] == atX && op.xy[1] == atY;
        Dash(op.pattern);
        if (!joined) Num(op.xy[0]), Num(op.xy[1]);
        Num(op.xy[2]), Num(op.xy[3]);
        out += joined ? "C\n" : "L\n";
        atX = op.xy[2], atY = op.xy[3];
    }
    // The point count goes last, on top of the coordinates: a triangle is six numbers, then 3,
    // then the operator.
    void Polygon(const std::vector<int>& xy, const char* op) {
        for (int v : xy) Num(v);
        Num(int(xy.size() / 2));
        out += op;
        out += '\n';
    }
    void Fill(const VectorOp& op) {
        // The clip corners are inclusive device points, so the rectangle reaches half a unit
        // beyond them: 10 to 19 becomes start 9.5 and width 10.
        out += "S " + Fixed(op.clip[0] - 0.5) + " " + Fixed(op.clip[1] - 0.5) + " " +
               std::to_string(op.clip[2] - op.clip[0] + 1) + " " + std::to_string(op.clip[3] - op.clip[1] + 1) + " K\n";
        if (!op.patterned) {
            Colour(op.colour);
            Polygon(op.xy, "F");
        } else {
            // The area is painted twice, first solid in the paper colour and then with the pattern
            // in the ink colour.
            Colour(op.paper);
            Polygon(op.xy, "F");
            std::string hex = Hex(op.fill);
            auto it = patterns.find(hex);
            if (it == patterns.end()) {
                // The map's size before the insertion numbers the names in order of first use: P0,
                // P1 and so on. The slash is needed only for the definition, so the map keeps the
                // name without it.
                std::string name = "/P" + std::to_string(patterns.size());
                out += name + " " + hex + " MP def\n";
                it = patterns.emplace(hex, name.substr(1)).first;
            }
            std::string grey = colours[op.colour & 15];
            grey = grey.substr(0, grey.size() - 2);
            out += grey + " " + it->second + " UP\n";
            Polygon(op.xy, "F");
        }
        out += "R\n";
        colour = dash = -1;  // the restore brings the old settings back
        atX = atY = -1;
    }
    void Text(const VectorOp& op) {
        Colour(op.colour);
        out += Escaped(op.text) + " " + std::to_string(op.xy[0]) + " " + std::to_string(op.xy[1]) + " " +
               std::to_string(op.width) + " " + std::to_string(op.height) + " " + (op.vertical ? "1" : "0") + " T\n";
    }
};

// The device rectangle the page's marks cover (lines with their width, areas
// within their clip, text boxes); what is drawn in the paper's white leaves no
// mark. False when nothing marks the page.
bool MarkedExtent(const VectorPage& page, double& x0, double& y0, double& x1, double& y1) {
    x0 = y0 = 1e300;
    x1 = y1 = -1e300;
    auto take = [&](double ax, double ay, double bx, double by) {
        x0 = std::min(x0, ax), y0 = std::min(y0, ay), x1 = std::max(x1, bx), y1 = std::max(y1, by);
    };
    for (const VectorOp& op : page.ops) {
        if (PostScriptGrey(op.colour, page.format) == 1.0) continue;
        switch (op.kind) {
            case VectorOp::Line:
                for (size_t i = 0; i + 1 < op.xy.size(); i += 2)
                    take(op.xy[i] - 0.5, op.xy[i + 1] - 0.5, op.xy[i] + 1.5, op.xy[i + 1] + 1.5);
                break;
            case VectorOp::Fill: {
                double ax = 1e300, ay = 1e300, bx = -1e300, by = -1e300;
                for (size_t i = 0; i + 1 < op.xy.size(); i += 2) {
                    ax = std::min(ax, double(op.xy[i])), bx = std::max(bx, double(op.xy[i]));
                    ay = std::min(ay, double(op.xy[i + 1])), by = std::max(by, double(op.xy[i + 1]));
                }
                ax = std::max(ax, op.clip[0] - 0.5), ay = std::max(ay, op.clip[1] - 0.5);
                bx = std::min(bx + 1, op.clip[2] + 0.5), by = std::min(by + 1, op.clip[3] + 0.5);
                if (ax < bx && ay < by) take(ax, ay, bx, by);
                break;
            }
            case VectorOp::Text:
                if (op.vertical)
                    take(op.xy[0], op.xy[1] - op.width, op.xy[0] + op.height + 1, op.xy[1] + 1);
                else
                    take(op.xy[0], op.xy[1], op.xy[0] + op.width + 1, op.xy[1] + op.height + 1);
                break;
        }
    }
    return x0 < x1 && y0 < y1;
}

}  // namespace

std::string EncodePostScript(const VectorPage& page, const std::string& prolog) {
    const bool landscape = page.mode.landscape;
    const auto [paperW, paperH, s, across, along, left, bottom] = PlaceOnPaper(page);
    Writer wr(page);
    std::string& out = wr.out;
    out += page.mode.formFeed ? "%!PS-Adobe-3.0\n" : "%!PS-Adobe-3.0 EPSF-3.0\n";
    out += "%%Creator: TAVRO 2.0\n%%Title: TAVRO view\n";
    // A job for a printer bounds its printable area; an encapsulated picture
    // bounds its marks, so that a document embedding it gets no white margin.
    double bx0 = left, by0 = bottom, bx1 = left + across, by1 = bottom + along;
    double x0, y0, x1, y1;
    if (!page.mode.formFeed && MarkedExtent(page, x0, y0, x1, y1)) {
        if (landscape)
            bx0 = left + s * y0, bx1 = left + s * y1, by0 = bottom + s * x0, by1 = bottom + s * x1;
        else
            bx0 = left + s * x0, bx1 = left + s * x1, by0 = bottom + along - s * y1, by1 = bottom + along - s * y0;
    }
    out += "%%BoundingBox: " + std::to_string(int(std::floor(bx0))) + " " + std::to_string(int(std::floor(by0))) +
           " " + std::to_string(int(std::ceil(bx1))) + " " + std::to_string(int(std::ceil(by1))) + "\n";
    out += "%%LanguageLevel: 2\n%%Pages: 1\n%%EndComments\n";
    out += prolog;
    if (!prolog.empty() && prolog.back() != '\n') out += "\n";
    // A job for a printer asks for its paper; an encapsulated page asks nothing.
    if (page.mode.formFeed)
        out += "%%BeginSetup\n<< /PageSize [" + Fixed(paperW) + " " + Fixed(paperH) + "] >> setpagedevice\n%%EndSetup\n";
    out += "%%Page: 1 1\nBgiDict begin\nsave\n";
    if (landscape)
        out += "[0 " + Fixed(s) + " " + Fixed(s) + " 0 " + Fixed(left) + " " + Fixed(bottom) + "] concat\n";
    else
        out += "[" + Fixed(s) + " 0 0 " + Fixed(-s) + " " + Fixed(left) + " " + Fixed(bottom + along) + "] concat\n";
    out += "BgiStart\n";
    for (const VectorOp& op : page.ops) {
        switch (op.kind) {
            case VectorOp::Line: wr.Line(op); break;
            case VectorOp::Fill: wr.Fill(op); break;
            case VectorOp::Text: wr.Text(op); break;
        }
    }
    out += "restore\n";
    if (page.mode.formFeed) out += "showpage\n";
    out += "end\n%%Trailer\n%%EOF\n";
    return out;
}
