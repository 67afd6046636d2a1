/*
 * Builds the text of the output report line by line and writes nothing itself. The header gives
 * the counts, the echo functions repeat the nodes, elements and loads, and the last functions lay
 * out the results. Tables pair a fixed heading with a line builder, so the blanks in the two must
 * be changed together or the columns drift apart. Reals pass through Sci3, which makes it the one
 * place that sets their form.
 */
#include "analysis/report.h"

#include "platform/text_format.h"

namespace {
// Width 0 means no padding at all.
std::string W(long n, int width) { return width == 0 ? WholeToText(n) : WholeToTextWidth(n, width); }

// Two blanks go between values but none before the first, unlike NodeRow, where the node number
// comes first.
std::string Values(const Six& v, int count) {
    std::string s;
    for (int k = 0; k < count; ++k) s += (k ? "  " : "") + Sci3(v[k]);
    return s;
}

const char* const SixHeading = "   Axial      Shear-Y     Shear-Z     Torsion     Moment-Y    Moment-Z";
}  // namespace

std::string Sci3(double v) { return RealToSci(v, 3, 2); }

std::string AxisName(int d) {
    static const char* const names[] = {"X", "Y", "Z", "RX", "RY", "RZ"};
    // A direction outside 1 to 6 gives an empty name rather than reading past the table.
    return d >= 1 && d <= 6 ? names[d - 1] : "";
}

std::vector<std::string> ReportHeader(const std::string& date, const std::string& title, int nodes,
                                      int elements, int lnd, const LoadCounts& c) {
    std::vector<std::string> l = {
        "THE TAVRO PROJECT DISCLAIMS ALL LIABILITY AND ASSUMES NO RESPONSIBILITY AS",
        "TO THE APPLICABILITY, VALIDITY, OR ACCURACY OF THE RESULTS OBTAINED FROM THE",
        "USE OF THIS PROGRAM. UNITS MUST BE CONSISTENT. USER MUST CONFIRM THE RESULTS.",
        "",
        date,
        "",
        title,
        "",
    };
    // Label length plus blanks is 46 in each item, so the numbers start in one column: "Bandwidth"
    // has 9 characters and 37 blanks. A new or reworded label needs its blanks counted again.
    struct Item { const char* label; int blanks; long value; } items[] = {
        {"Number of Nodes", 31, nodes},
        {"Number of Elements", 28, elements},
        {"Largest Difference Between 2 Nodes", 12, lnd},
        {"Bandwidth", 37, 6L * (lnd + 1)},
        {"Number of Restraints", 26, c.constraints},
        {"Number of Spring Boundaries", 19, c.springs},
        {"Number of Delta-Temperatures", 18, c.temperatures},
        {"Number of Forces", 30, c.loads},
        {"Number of Trapezoidal Loaded Elements", 9, c.trapezoidal},
        {"Number of Global Uniform Loaded Elements", 6, c.uniform},
        {"Number of Moments", 29, c.moments},
        {"Number of Specified Displaced/Rotated Nodes", 3, c.displacements},
    };
    for (const Item& it : items) l.push_back(it.label + Blanks(it.blanks) + WholeToText(it.value));
    const char* axes[] = {"X", "Y", "Z"};
    for (int k = 0; k < 3; ++k)
        l.push_back(std::string("Acceleration in the ") + axes[k] + " Global Direction" + Blanks(7) +
                    Sci3(c.acceleration[k]));
    return l;
}

std::string NodeEchoHeading() { return std::string("Node ") + "   X-Coord." + "    Y-Coord." + "    Z-Coord."; }
std::string NodeEchoLine(int n, const Vec3& p) {
    return W(n, 4) + "  " + Sci3(p[0]) + "  " + Sci3(p[1]) + "  " + Sci3(p[2]);
}
std::string ElementEchoHeading() { return "Element  X---> Nodes  Type  Rotation(Deg)  Mat. Geo."; }
// Material and geometry are written unpadded, so a longer material number moves the geometry
// number to the right.
std::string ElementEchoLine(int e, const RunElement& el) {
    return W(e, 4) + Blanks(3) + W(el.nodeI, 5) + W(el.nodeJ, 5) + W(el.type, 6) + Blanks(4) + Sci3(el.angle) +
           Blanks(6) + W(el.material, 0) + Blanks(4) + W(el.geometry, 0);
}

std::string TemperatureHeading() { return std::string("Element") + "  Delta-Temp."; }
std::string TemperatureLine(int e, double t) { return W(e, 4) + Blanks(5) + Sci3(t); }
std::string TrapezoidHeading() { return "Element  Trap. Y1    Trap. Y2    Trap. Z1    Trap. Z2"; }
// w holds the Y pair first, then the Z pair, as the heading names them.
std::string TrapezoidLine(int e, const std::array<double, 4>& w) {
    return W(e, 4) + Blanks(4) + Sci3(w[0]) + "  " + Sci3(w[1]) + "  " + Sci3(w[2]) + "  " + Sci3(w[3]);
}
std::string UniformHeading() { return "Element  Uniform X   Uniform Y   Uniform Z"; }
std::string UniformLine(int e, const Vec3& w) {
    return W(e, 4) + Blanks(4) + Sci3(w[0]) + "  " + Sci3(w[1]) + "  " + Sci3(w[2]);
}
std::string ConstraintHeading() { return "Fixed Node   Axes"; }
// The code is a decimal number whose digits each name a direction: 126 gives "X Y RZ ". Names
// follow the order of the digits, and characters other than 1 to 6 are skipped.
std::string ConstraintLine(int node, long code) {
    std::string s = W(node, 4) + Blanks(9);
    for (char ch : WholeToText(code))
        if (ch >= '1' && ch <= '6') s += AxisName(ch - '0') + " ";
    return s;
}
std::string SpringHeading() { return "Node   Stiffness   Axis"; }
// Here d is a single direction, not a digit code as in ConstraintLine; the load, moment and
// displacement lines work the same way.
std::string SpringLine(int n, double k, int d) { return W(n, 4) + Blanks(2) + Sci3(k) + Blanks(3) + AxisName(d); }
std::string LoadHeading() { return "Node   Applied Load   Axis"; }
std::string LoadLine(int n, double f, int d) { return W(n, 4) + Blanks(3) + Sci3(f) + Blanks(5) + AxisName(d); }
std::string MomentHeading() { return "Node   Applied Moment   Axis"; }
std::string MomentLine(int n, double m, int d) { return W(n, 4) + Blanks(4) + Sci3(m) + Blanks(6) + AxisName(d); }
std::string DisplacementHeading() { return "Node   Displace/Rotate   Axis"; }
std::string DisplacementLine(int n, double v, int d) {
    return W(n, 4) + Blanks(5) + Sci3(v) + Blanks(6) + AxisName(d);
}

// The empty first string sets the table off from what was written before; the two reaction
// headings do the same.
std::vector<std::string> DisplacementResultHeading() {
    return {"", "Global Coordinate Displacements/Rotations",
            "Node    X-Displ.    Y-Displ.    Z-Displ.     X-Rot.      Y-Rot.      Z-Rot."};
}
std::vector<std::string> ReactionHeading() {
    return {"", "Global Reactions",
            "Node    X-React.    Y-React.    Z-React.    RX-React.   RY-React.   RZ-React."};
}
std::vector<std::string> SpringReactionHeading() {
    return {"", "Global Spring Reactions",
            "Node    X-Spring    Y-Spring    Z-Spring   RX-Spring   RY-Spring   RZ-Spring"};
}

// One row format serves displacements, reactions and spring reactions, so a change here must suit
// all three headings.
std::string NodeRow(int node, const Six& v) {
    std::string s = W(node, 4);
    for (double x : v) s += "  " + Sci3(x);
    return s;
}

// The block holds one title line and then the parts asked for. A beam with both parts gives 11
// lines, with loads alone 6.
std::vector<std::string> ElementBlock(int e, const RunElement& el, double length, const ElementResults& r,
                                      const OutputChoices& c) {
    std::vector<std::string> l;
    if (!c.localLoads && !c.localStress) return l;
    bool beam = el.type == 1;
    // A truss shows only axial and the two shears, the first three of the six components; any type
    // other than 1 is laid out this way.
    int count = beam ? 6 : 3;
    l.push_back("Element" + W(e, 4) + "  Nodes" + W(el.nodeI, 4) + "  " + W(el.nodeJ, 4) + "  Length " +
                Sci3(length));
    if (c.localLoads) {
        l.push_back("Local Element Loads");
        l.push_back(SixHeading);
        l.push_back(Values(r.loads.endI, count));
        l.push_back(Values(r.loads.endJ, count));
        // The closing blank line is left to the stress part when that follows, so the block ends
        // with exactly one.
        if (!c.localStress) l.push_back("");
    }
    if (c.localStress) {
        l.push_back("Local Element Stresses");
        // Unlike the loads, the stresses have a heading of their own for a truss, with three
        // columns to match its three values.
        if (beam) {
            l.push_back("Bending, Torsional, and Average Shear Stress");
            l.push_back(SixHeading);
        } else {
            l.push_back("Average Axial and Average Shear Stress");
            l.push_back("   Axial      Shear-Y     Shear-Z");
        }
        l.push_back(Values(r.stresses.endI, count));
        l.push_back(Values(r.stresses.endJ, count));
        l.push_back("");
    }
    return l;
}
