// The plot utility's rules that need no screen: the suggested factor, the
// bands, the palettes of every output device, the playback order and the
// length a results file must have.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "analysis/plot_file.h"
#include "graphics/result_palette.h"
#include "platform/graph.h"
#include "plotutil/animation.h"
#include "plotutil/displaced_shape.h"
#include "plotutil/plot_utility.h"
#include "plotutil/result_diagram.h"

namespace {

// The expected factor is a quarter of the longest element divided by the length of the
// displacement vector: 10 / 4 / 0.05 = 50, and 4 / 4 / 2 = 0.5. A zero vector leaves nothing to
// divide by, so the result there is 0 and not infinity.
TEST(SuggestedFactor, QuarterOfTheLongestElementOverTheLargestDisplacement) {
    struct Case { Vec3 d; double longest, factor; };
    const Case cases[] = {
        {{0.03, 0.04, 0}, 10, 50},     // |(0.03, 0.04, 0)| = 0.05
        {{-0.03, 0, -0.04}, 10, 50},   // signs do not matter
        {{0, 0, 2}, 4, 0.5},
        {{0, 0, 0}, 10, 0},            // nothing moved: no factor
        {{0.1, 0, 0}, 0, 0},           // no elements
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(SuggestedFactorOf(c.d, c.longest), c.factor)
            << c.d.x << "," << c.d.y << "," << c.d.z << " L=" << c.longest;
}

// Band q holds the absolute values above (q - 1) * delta up to and including q * delta. With delta
// 10, 10 closes band 1, 10.000001 opens band 2 and 70.5 lies in band 8. Zero belongs to no band
// and gives 0, the same answer as a value that cannot be placed, while 1e-300 already counts as
// band 1.
TEST(ResultBand, EightBandsOfOneEighthOfTheMaximum) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case { double value, delta; int band; };
    const Case cases[] = {
        // A maximum of -80: delta 10.
        {25, 10, 3},   {-25, 10, 3},  {80, 10, 8},  {-80, 10, 8}, {0, 10, 0},
        {10, 10, 1},   {10.000001, 10, 2}, {1e-300, 10, 1}, {70, 10, 7}, {70.5, 10, 8},
        // Beyond the eighth band, no band width or not a number: no band.
        {80.5, 10, 0}, {5, 0, 0},     {nan, 10, 0},
        // Limits that are not exact in binary still close their band.
        {0.3, 0.1, 3}, {0.8, 0.1, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResultBand(c.value, c.delta), c.band) << c.value << " / " << c.delta;
    // The maximum itself always lands in the top band.
    for (double max : {80.0, 0.3, 1e-7, 123456.789, 2.0 / 3.0})
        EXPECT_EQ(ResultBand(max, max / 8), 8) << max;
}

TEST(ResultPalette, SetPerOutputDevice) {
    // The driver matters in the rows with printer 0 and mode 0; the rows of the other printers
    // pass driver 0 and vary printer and mode. `known` is the expected return value: printer 7 has
    // a set for modes 1 to 4 and none for mode 5.
    struct Case { int printer, mode, driver; bool known; ResultSet set; };
    const Case cases[] = {
        {0, 0, gr::VGA, true, ResultSet::R1},     {0, 0, gr::EGA, true, ResultSet::R1},
        {0, 0, gr::IBM8514, true, ResultSet::R1}, {0, 0, gr::HercMono, true, ResultSet::R7},
        {0, 0, gr::EGAMono, true, ResultSet::R7}, {1, 6, 0, true, ResultSet::R7},
        {2, 7, 0, true, ResultSet::R2},           {1, 12, 0, true, ResultSet::R2},
        {1, 13, 0, false, ResultSet::R1},         {4, 9, 0, true, ResultSet::R7},
        {6, 8, 0, true, ResultSet::R7},           {6, 9, 0, true, ResultSet::R3},
        {6, 17, 0, false, ResultSet::R1},         {7, 1, 0, true, ResultSet::R7},
        {7, 3, 0, true, ResultSet::R7},           {7, 2, 0, true, ResultSet::R5},
        {7, 4, 0, true, ResultSet::R4},           {7, 5, 0, false, ResultSet::R1},
        {8, 3, 0, true, ResultSet::R7},           {8, 2, 0, true, ResultSet::R6},
        {8, 4, 0, true, ResultSet::R6},           {9, 1, 0, true, ResultSet::R1},
        {11, 7, 0, true, ResultSet::R1},          {12, 1, 0, true, ResultSet::R7},
        {12, 2, 0, true, ResultSet::R1},          {12, 3, 0, false, ResultSet::R1},
        {13, 1, 0, false, ResultSet::R1},
    };
    for (const Case& c : cases) {
        ResultSet set = ResultSet::R1;
        EXPECT_EQ(ResultSetFor(c.printer, c.mode, c.driver, set), c.known) << c.printer << "/" << c.mode;
        // In a row that is not known the R1 is only a filler, so the set is compared just where
        // the lookup succeeded.
        if (c.known) {
            EXPECT_EQ(set, c.set) << c.printer << "/" << c.mode;
        }
    }
}

// The second and third arguments are the foreground and the paper colour. The colour sets take
// their band colours from a fixed table, draw every band solid and use the foreground, here 7, for
// labels and the displaced shape.
TEST(ResultPalette, ColourSetsAndTheMonochromeStyles) {
    struct Case { ResultSet set; int colours[8]; };
    const Case cases[] = {
        {ResultSet::R1, {1, 9, 3, 11, 8, 6, 4, 12}},  {ResultSet::R2, {2, 2, 5, 5, 3, 3, 1, 1}},
        {ResultSet::R3, {3, 3, 1, 1, 2, 2, 6, 6}},    {ResultSet::R4, {4, 4, 6, 6, 5, 5, 1, 1}},
        {ResultSet::R5, {4, 13, 6, 11, 10, 9, 5, 1}}, {ResultSet::R6, {1, 3, 5, 7, 9, 11, 13, 15}},
    };
    for (const Case& c : cases) {
        const ResultPalette p = MakeResultPalette(c.set, 7, 0);
        for (int q = 0; q < 8; ++q) {
            EXPECT_EQ(p.bandColour[q], c.colours[q]) << int(c.set) << " band " << q + 1;
            EXPECT_EQ(p.bandStyle[q], gr::SolidLine);
        }
        EXPECT_EQ(p.labelColour, 7);
        EXPECT_EQ(p.displacedColour, 7);
        EXPECT_EQ(p.displacedStyle, gr::SolidLine);
    }
    // With R7 the bands share the foreground colour and can be told apart by line style alone, two
    // neighbouring bands to a style: bands 1 and 2 are dotted, 7 and 8 solid.
    const ResultPalette mono = MakeResultPalette(ResultSet::R7, 1, 0);
    const int styles[8] = {gr::DottedLine, gr::DottedLine, gr::DashedLine, gr::DashedLine,
                           gr::CenterLine, gr::CenterLine, gr::SolidLine,  gr::SolidLine};
    for (int q = 0; q < 8; ++q) {
        EXPECT_EQ(mono.bandColour[q], 1);
        EXPECT_EQ(mono.bandStyle[q], styles[q]);
    }
    // The highlight is written in the paper colour on a bar of the foreground.
    EXPECT_EQ(mono.labelColour, 0);
    EXPECT_EQ(mono.displacedColour, 1);
    EXPECT_EQ(mono.displacedStyle, gr::DashedLine);
}

// Steps count from 0 and images from 1. The order repeats after 2 * (n - 1) steps, because the
// first and last images are not shown twice in a row: three images run 1, 2, 3, 2 and start again.
// With 41 images the period is 80, so step 80 * 1000000 + 1 is the same as step 1 and shows image
// 2.
TEST(Animation, PlaybackGoesToAndFro) {
    struct Case { int n; std::vector<int> images; };
    const Case cases[] = {
        {2, {1, 2, 1, 2, 1, 2}},
        {3, {1, 2, 3, 2, 1, 2, 3, 2, 1}},
        {5, {1, 2, 3, 4, 5, 4, 3, 2, 1, 2}},
    };
    for (const Case& c : cases)
        for (size_t k = 0; k < c.images.size(); ++k)
            EXPECT_EQ(PlaybackImage(long(k), c.n), c.images[k]) << "n=" << c.n << " step " << k;
    // Far into a long playback the order holds.
    EXPECT_EQ(PlaybackImage(80 * 1000000L + 1, 41), 2);
}

// The length that fits is 48 bytes for each node and 192 for each element: 48 * 3 + 192 * 2 = 528.
// One byte less or eight more is refused, and so is 528 for 4 nodes and 1 element, which need 384.
// A length of 0 or -1 does not fit this model either.
TEST(PlotFile, BelongsToTheModelOnlyAtItsExactLength) {
    struct Case { long long length; int nodes, elements; bool fits; };
    const Case cases[] = {
        {528, 3, 2, true},  {527, 3, 2, false}, {536, 3, 2, false}, {0, 3, 2, false},
        {-1, 3, 2, false},  // missing
        {48 * 4 + 192 * 2, 4, 2, true},  {528, 4, 1, false},  // same bytes, other counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlotFileFits(c.length, c.nodes, c.elements), c.fits)
            << c.length << " for " << c.nodes << "/" << c.elements;
}

}  // namespace
