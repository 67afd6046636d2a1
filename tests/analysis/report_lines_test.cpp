// Report lines against their column layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/report.h"

namespace {

// Pins whole lines, blanks included, so a shift of one column fails. Sci3 keeps its first
// character for the sign, which is why positive numbers begin with a blank. A constraint code is
// read digit by digit as directions 1 to 6: 135 gives X, Z and RY, each name followed by a blank.
TEST(ReportLines, EchoLinesKeepTheirColumns) {
    // The angle is the last initializer here, but the echo line prints it before 7 and 255.
    RunElement beam{12, 305, 1, 7, 255, -22.5};
    struct Case { std::string got, want; };
    const Case cases[] = {
        {Sci3(-0.0012345), "-1.234E-03"},
        {Sci3(1250), " 1.250E+03"},
        {ConstraintLine(7, 135), "   7         X Z RY "},
        {ConstraintLine(600, 123456), " 600         X Y Z RX RY RZ "},
        {NodeEchoLine(3, {1, -2, 0}), "   3   1.000E+00  -2.000E+00   0.000E+00"},
        {ElementEchoLine(45, beam), "  45      12  305     1    -2.250E+01      7    255"},
        {TemperatureLine(9, 50), "   9      5.000E+01"},
        {TrapezoidLine(6, {-2, -4, 0, 1}), "   6    -2.000E+00  -4.000E+00   0.000E+00   1.000E+00"},
        {UniformLine(5, {0, -1.5, 0}), "   5     0.000E+00  -1.500E+00   0.000E+00"},
        {SpringLine(3, 5000, 4), "   3   5.000E+03   RX"},
        {LoadLine(5, -1000, 1), "   5   -1.000E+03     X"},
        {MomentLine(8, 2500, 6), "   8     2.500E+03      RZ"},
        {DisplacementLine(3, -0.05, 2), "   3     -5.000E-02      Y"},
        {NodeRow(2, {1, 0, -1, 0, 0, 2}), "   2   1.000E+00   0.000E+00  -1.000E+00   0.000E+00   0.000E+00   2.000E+00"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(ReportLines, SummaryValuesStartInColumn47) {
    LoadCounts c;
    c.constraints = 20, c.springs = 2, c.acceleration.y = -386.4;
    std::vector<std::string> l = ReportHeader("March 5, 1993", "T", 8, 11, 5, c);
    // Must stop the test on failure, since the checks below index lines up to 22.
    ASSERT_EQ(l.size(), 8u + 15u);
    EXPECT_EQ(l[4], "March 5, 1993");
    EXPECT_EQ(l[6], "T");
    // The bandwidth follows from the node difference of 5: 6 * (5 + 1) = 36.
    EXPECT_EQ(l[11], "Bandwidth                                     36");
    for (size_t i = 8; i < 20; ++i) {  // the longest label ends in column 43
        EXPECT_EQ(l[i].substr(43, 3), "   ") << l[i];
        EXPECT_TRUE(l[i][46] >= '0' && l[i][46] <= '9') << l[i];
    }
    // The three acceleration lines start their number one character earlier, at index 45, so that
    // the sign stands there and the first digit still falls in column 47.
    for (size_t i = 20; i < 23; ++i) EXPECT_EQ(l[i].size(), 45u + 10u) << l[i];
    EXPECT_EQ(l[21].substr(45), "-3.864E+02");
    EXPECT_LE(l[0].size(), 78u);
}

// Compares the whole block as a list of lines, so order, headings and the closing empty line all
// count. With neither loads nor stresses chosen the block is empty, without even the element's
// heading.
TEST(ReportLines, ElementBlockFollowsTheChoices) {
    ElementResults r;
    r.loads.endI = {1, 2, 3, 4, 5, 6};
    r.loads.endJ = {-1, -2, -3, -4, -5, -6};
    r.stresses.endI = {10, 20, 30, 40, 50, 60};
    r.stresses.endJ = {-10, -20, -30, -40, -50, -60};
    const std::string six = "   Axial      Shear-Y     Shear-Z     Torsion     Moment-Y    Moment-Z";
    const std::string head = "Element   4  Nodes   2     9  Length  1.200E+02";
    // The third value is the type: 0 makes a truss, 1 a beam. Both get the same six results per
    // end, yet a truss prints just the first three.
    RunElement truss{2, 9, 0, 1, 1, 0}, beam{2, 9, 1, 1, 1, 0};
    struct Case {
        const char* what;
        RunElement el;
        OutputChoices choices;
        std::vector<std::string> want;
    };
    // Of the four choices, the third turns on loads and the fourth stresses; the first two add
    // nothing here. When both are on, the element heading appears once and one empty line closes
    // the block. A truss keeps the six-column heading over its loads but has a three-column one
    // over its stresses.
    const Case cases[] = {
        {"neither", beam, {true, true, false, false}, {}},
        {"truss loads", truss, {false, false, true, false},
         {head, "Local Element Loads", six, " 1.000E+00   2.000E+00   3.000E+00",
          "-1.000E+00  -2.000E+00  -3.000E+00", ""}},
        {"beam stresses", beam, {false, false, false, true},
         {head, "Local Element Stresses", "Bending, Torsional, and Average Shear Stress", six,
          " 1.000E+01   2.000E+01   3.000E+01   4.000E+01   5.000E+01   6.000E+01",
          "-1.000E+01  -2.000E+01  -3.000E+01  -4.000E+01  -5.000E+01  -6.000E+01", ""}},
        {"truss both", truss, {false, false, true, true},
         {head, "Local Element Loads", six, " 1.000E+00   2.000E+00   3.000E+00",
          "-1.000E+00  -2.000E+00  -3.000E+00", "Local Element Stresses",
          "Average Axial and Average Shear Stress", "   Axial      Shear-Y     Shear-Z",
          " 1.000E+01   2.000E+01   3.000E+01", "-1.000E+01  -2.000E+01  -3.000E+01", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(ElementBlock(4, c.el, 120, r, c.choices), c.want) << c.what;
}

}  // namespace
