// The graphics library drawn into the emulated screen raster and read back as
// pixel pictures ('#' lit, '.' background).
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/graph.h"
#include "platform/raster.h"

namespace fs = std::filesystem;

namespace {

// Both corners are inclusive and are screen coordinates, whatever viewport is set, because the
// raster is read directly. Picture(0, 0, 7, 3) gives four rows of eight characters, each ended by
// a newline.
std::string Picture(int x1, int y1, int x2, int y2) {
    const Raster& r = ScreenRaster();
    std::string out;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) out += r.At(x, y) ? '#' : '.';
        out += '\n';
    }
    return out;
}

// The same with colour numbers as hex digits.
std::string ColourPicture(int x1, int y1, int x2, int y2) {
    // The colour number indexes the digit string, so it must lie in 0 to 15; colour 14 shows as
    // 'E'. Background is caught first and shows as '.', never as '0'.
    const Raster& r = ScreenRaster();
    std::string out;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) out += r.At(x, y) ? "0123456789ABCDEF"[r.At(x, y)] : '.';
        out += '\n';
    }
    return out;
}

// The box starts inside out, so the first lit pixel sets all four sides through min and max. On a
// blank screen x2 stays -1, which tests use to recognise an empty raster.
struct Box { int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1; };
Box LitBox() {
    const Raster& r = ScreenRaster();
    Box b;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            if (r.At(x, y)) b = {std::min(b.x1, x), std::min(b.y1, y), std::max(b.x2, x), std::max(b.y2, y)};
    return b;
}

// Tests start on a 640 x 480 screen with 16 colours. A test for another card calls Open again
// without closing first.
class Graph : public ::testing::Test {
protected:
    // The arguments are copies, so a driver or mode that OpenGraph writes back is not seen by the
    // caller. A failed ASSERT leaves just this helper, and the calling test goes on.
    void Open(int driver, int mode) {
        gr::OpenGraph(driver, mode, TAVRO_TEST_BIN_DIR);
        ASSERT_EQ(gr::GraphResult(), gr::Ok);
    }
    void SetUp() override { Open(gr::VGA, 2); }
    void TearDown() override { gr::CloseGraph(); }
};

TEST_F(Graph, CardSettingsHaveTheirResolutionColoursAndAspect) {
    // The aspect is the quotient xa / ya from GetAspectRatio, rounded to four places here, hence
    // the tolerance of 1e-4 below.
    struct Case { int driver, mode, maxX, maxY, maxColor; double aspect; };
    const Case cases[] = {
        {gr::CGA, 4, 639, 199, 1, 0.4167},     {gr::MCGA, 5, 639, 479, 1, 1.0},
        {gr::EGA, 1, 639, 349, 15, 0.775},     {gr::EGA64, 1, 639, 349, 3, 0.775},
        {gr::EGAMono, 3, 639, 349, 1, 0.775},  {gr::IBM8514, 0, 639, 479, 255, 1.0},
        {gr::HercMono, 0, 719, 347, 1, 0.6444}, {gr::ATT400, 5, 639, 399, 1, 0.8333},
        {gr::VGA, 2, 639, 479, 15, 1.0},       {gr::PC3270, 0, 719, 349, 1, 0.6481},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.driver);
        Open(c.driver, c.mode);
        EXPECT_EQ(gr::MaxX(), c.maxX);
        EXPECT_EQ(gr::MaxY(), c.maxY);
        EXPECT_EQ(gr::MaxColor(), c.maxColor);
        int xa, ya;
        gr::GetAspectRatio(xa, ya);
        EXPECT_NEAR(double(xa) / ya, c.aspect, 1e-4);
        EXPECT_EQ(ScreenRaster().width, c.maxX + 1);
    }
}

TEST_F(Graph, DetectionPicksVgaHighResolution) {
    // OpenGraph replaces Detect and the mode with what it chose, so both variables are read again
    // after the call.
    int driver = gr::Detect, mode = 0;
    gr::OpenGraph(driver, mode, TAVRO_TEST_BIN_DIR);
    EXPECT_EQ(gr::GraphResult(), gr::Ok);
    EXPECT_EQ(driver, gr::VGA);
    EXPECT_EQ(mode, 2);
    EXPECT_EQ(gr::MaxX(), 639);
    EXPECT_EQ(gr::MaxY(), 479);
}

TEST_F(Graph, BadDriverOrModeFailsWithItsMessage) {
    // The fixture has already opened a screen. The failed call must still end with graphics
    // closed, not with the earlier screen in use.
    int driver = gr::VGA, mode = 7;
    gr::OpenGraph(driver, mode, TAVRO_TEST_BIN_DIR);
    // The code is kept in a variable because a second GraphResult call would return Ok.
    int code = gr::GraphResult();
    EXPECT_EQ(code, gr::InvalidMode);
    EXPECT_EQ(gr::GraphErrorText(code), "Invalid graphics mode for selected driver");
    EXPECT_EQ(gr::GraphResult(), gr::Ok);  // reading the result resets it
    EXPECT_FALSE(gr::GraphOpen());
    EXPECT_EQ(gr::CurrentCanvas(), nullptr);
    gr::Line(0, 0, 10, 10);  // drawing while closed is harmless
    gr::OutTextXY(0, 0, "x");
    // The message below names the driver although GraphErrorText receives the code alone, so the
    // library has to remember the name from this failed call.
    EXPECT_EQ(gr::InstallDriver("NOSUCHPR"), gr::FileNotFound);
    EXPECT_EQ(gr::GraphErrorText(gr::FileNotFound), "Device driver file not found (NOSUCHPR)");
}

TEST_F(Graph, StrokedFontFromStartDirectoryOrDataDirectories) {
    // The screen from SetUp is closed so that each case below opens from a closed state and looks
    // for the font afresh.
    gr::CloseGraph();
    // The process id keeps test programs running at the same time out of each other's directories.
    fs::path dir = fs::temp_directory_path() / ("tavro_graph_font_" + std::to_string(getpid()));
    fs::path start = dir / "home", data = dir / "share";
    fs::create_directories(start);
    fs::create_directories(data);
    // The copy has a lower-case name while the library asks for LITT.CHR, so a hit in this
    // directory also proves that case is ignored.
    fs::copy_file(fs::path(TAVRO_TEST_BIN_DIR) / gr::SmallFontFile, data / "litt.chr");
    // Without a value the variable is unset. The list naming the still empty start directory must
    // fail, which shows that a set list takes the place of the search beside the executable.
    struct Case { bool inStart; std::optional<std::string> dataDirs; int result; };
    const Case cases[] = {
        {false, std::nullopt, gr::Ok},  // beside the executable
        {false, "", gr::FontNotFound},
        {false, "/no/such/dir:" + start.string(), gr::FontNotFound},
        {false, "/no/such/dir:" + data.string(), gr::Ok},  // found in any letter case
        {true, "", gr::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataDirs.value_or("(unset)"));
        // The copy stays in the start directory for later cases, and copying it again would throw.
        // The case that asks for it therefore comes last.
        if (c.inStart) fs::copy_file(data / "litt.chr", start / gr::SmallFontFile);
        if (c.dataDirs)
            setenv("TAVRO_DATA_DIRS", c.dataDirs->c_str(), 1);
        else
            unsetenv("TAVRO_DATA_DIRS");
        int driver = gr::VGA, mode = 2;
        gr::OpenGraph(driver, mode, start.string());
        int code = gr::GraphResult();
        EXPECT_EQ(code, c.result);
        EXPECT_EQ(gr::GraphOpen(), c.result == gr::Ok);
        if (code != gr::Ok) {
            EXPECT_EQ(gr::GraphErrorText(code), "Font file not found (LITT.CHR)");
        }
        gr::CloseGraph();
    }
    unsetenv("TAVRO_DATA_DIRS");
    fs::remove_all(dir);
}

TEST_F(Graph, LinesHitBothEndsInEveryDirection) {
    // The set covers a shallow line, the same line reversed, a steep one drawn upwards, a single
    // point and a horizontal one.
    const int lines[][4] = {{5, 5, 25, 12}, {25, 12, 5, 5}, {7, 30, 3, 2}, {10, 10, 10, 10}, {0, 20, 30, 20}};
    for (const auto& l : lines) {
        gr::ClearDevice();
        gr::Line(l[0], l[1], l[2], l[3]);
        EXPECT_EQ(gr::GetPixel(l[0], l[1]), 15);
        EXPECT_EQ(gr::GetPixel(l[2], l[3]), 15);
        // The box of lit pixels must equal the box of the two ends, so no step may overshoot. This
        // needs the ClearDevice before each line.
        Box b = LitBox();
        EXPECT_EQ(b.x1, std::min(l[0], l[2]));
        EXPECT_EQ(b.x2, std::max(l[0], l[2]));
        EXPECT_EQ(b.y1, std::min(l[1], l[3]));
        EXPECT_EQ(b.y2, std::max(l[1], l[3]));
    }
    gr::ClearDevice();
    // Eight columns over four rows give two pixels to each row, which fixes where the steps fall
    // and not just the ends.
    gr::Line(0, 0, 7, 3);
    EXPECT_EQ(Picture(0, 0, 7, 3),
              "##......\n"
              "..##....\n"
              "....##..\n"
              "......##\n");
}

TEST_F(Graph, ClippedLineKeepsTheUnclippedPixelsInsideTheViewport) {
    // The ends lie far outside the viewport, one of them a million pixels away, so the line has to
    // be cut at the border without changing its slope.
    const int lines[][4] = {{-300, -40, 900, 700}, {50, -1000000, 60, 1000000}, {200, 150, -50, 30}};
    for (const auto& l : lines) {
        gr::SetViewport(100, 50, 199, 149, false);
        gr::ClearDevice();
        gr::SetViewport(100, 50, 199, 149, false);
        // This first drawing, with clipping off, is the reference. The picture is taken in screen
        // coordinates and covers exactly the viewport.
        gr::Line(l[0], l[1], l[2], l[3]);
        std::string unclipped = Picture(100, 50, 199, 149);
        gr::ClearDevice();
        gr::SetViewport(100, 50, 199, 149, true);
        gr::Line(l[0], l[1], l[2], l[3]);
        // Equality pixel by pixel rules out a clipper that restarts the line from rounded border
        // points, since that would shift its steps. The box checks that follow show that nothing
        // was lit outside.
        EXPECT_EQ(Picture(100, 50, 199, 149), unclipped);
        Box b = LitBox();
        EXPECT_GE(b.x1, 100);
        EXPECT_LE(b.x2, 199);
        EXPECT_GE(b.y1, 50);
        EXPECT_LE(b.y2, 149);
    }
}

TEST_F(Graph, LineStylesAndThickness) {
    struct Case { int style; const char* first16; };
    // The text holds the first sixteen pixels counted from the line's start. The line runs from x
    // = 0 to 15, so the whole of it is compared.
    const Case cases[] = {{gr::SolidLine, "################"}, {gr::DottedLine, "##..##..##..##.."},
                          {gr::CenterLine, "######...####..."}, {gr::DashedLine, "#####...#####..."}};
    for (const Case& c : cases) {
        gr::ClearDevice();
        gr::SetLineStyle(c.style, 0, gr::NormalWidth);
        gr::Line(0, 1, 15, 1);
        EXPECT_EQ(Picture(0, 1, 15, 1), std::string(c.first16) + "\n");
    }
    gr::ClearDevice();
    // A thick line is three pixels wide across its direction and no longer along it. The
    // horizontal one at y = 2 fills rows 1 to 3 but still columns 2 to 6; the vertical one at x =
    // 10 fills columns 9 to 11.
    gr::SetLineStyle(gr::SolidLine, 0, gr::ThickWidth);
    gr::Line(2, 2, 6, 2);
    gr::Line(10, 1, 10, 3);
    EXPECT_EQ(Picture(0, 0, 12, 4),
              ".............\n"
              "..#####..###.\n"
              "..#####..###.\n"
              "..#####..###.\n"
              ".............\n");
}

TEST_F(Graph, BarsFillWithPatternsAlignedToTheScreen) {
    gr::SetBkColor(0);
    gr::SetFillStyle(gr::CloseDotFill, 14);
    // Bars include both corners, so this one ends at column 7 and the next starts at column 8 with
    // no gap or overlap.
    gr::Bar(0, 0, 7, 3);
    gr::SetFillStyle(gr::LineFill, 2);
    gr::Bar(8, 0, 11, 3);
    EXPECT_EQ(Picture(0, 0, 11, 3),
              "#...#...####\n"
              "........####\n"
              "..#...#.....\n"
              "............\n");
    EXPECT_EQ(gr::GetPixel(0, 0), 14);
    EXPECT_EQ(gr::GetPixel(8, 0), 2);
    // An empty fill paints the background; no bar has an outline.
    gr::SetFillStyle(gr::EmptyFill, 15);
    // Columns 1 to 10 are painted with background, so only the ends of row 0, columns 0 and 11,
    // stay lit.
    gr::Bar(1, 0, 10, 0);
    EXPECT_EQ(Picture(0, 0, 11, 0), "#..........#\n");
}

// Every standard pattern, bit for bit: rows of 8 pixels, leftmost pixel the top bit.
TEST_F(Graph, TheTwelveFillPatterns) {
    struct Case { int pattern; uint8_t rows[8]; };
    const Case cases[] = {
        {gr::EmptyFill, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {gr::SolidFill, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {gr::LineFill, {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00}},
        {gr::LtSlashFill, {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}},
        {gr::SlashFill, {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70}},
        {gr::BkSlashFill, {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1}},
        {gr::LtBkSlashFill, {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B}},
        {gr::HatchFill, {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88}},
        {gr::XHatchFill, {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81}},
        {gr::InterleaveFill, {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33}},
        {gr::WideDotFill, {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00}},
        {gr::CloseDotFill, {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00}},
    };
    for (const Case& c : cases) {
        gr::ClearDevice();
        gr::SetFillStyle(c.pattern, 15);
        // The bar is two patterns wide and one high: the left half is checked against the table,
        // and the right half must repeat it.
        gr::Bar(0, 0, 15, 7);
        for (int y = 0; y < 8; ++y) {
            int bits = 0;
            // Each step shifts the earlier pixels up, so x = 0 ends in bit 7. A row with just its
            // leftmost pixel lit gives 0x80.
            for (int x = 0; x < 8; ++x) bits = bits << 1 | (gr::GetPixel(x, y) ? 1 : 0);
            EXPECT_EQ(bits, c.rows[y]) << "pattern " << c.pattern << " row " << y;
            EXPECT_EQ(Picture(0, y, 7, y), Picture(8, y, 15, y)) << "pattern " << c.pattern;
        }
    }
}

TEST_F(Graph, FilledPolygonWithEmptyPatternLeavesOnlyTheOutline) {
    // The first corner is not repeated at the end, so FillPoly must close the figure itself. Pixel
    // (2, 7), checked below, lies on that closing side from (2, 12) to (2, 2).
    const gr::Point tri[] = {{2, 2}, {12, 2}, {2, 12}};
    gr::SetFillStyle(gr::SolidFill, 4);
    gr::SetColor(15);
    gr::FillPoly(tri);
    EXPECT_EQ(gr::GetPixel(4, 4), 4);
    EXPECT_EQ(gr::GetPixel(2, 7), 15);
    EXPECT_EQ(gr::GetPixel(7, 2), 15);
    // The slanted side is where x + y = 14, so (10, 10) is outside and must stay background.
    EXPECT_EQ(gr::GetPixel(10, 10), 0);
    gr::SetFillStyle(gr::EmptyFill, 4);
    // The triangle is drawn over the filled one without clearing. The empty pattern has to paint
    // the inside with background; skipping it would leave colour 4 at (4, 4).
    gr::FillPoly(tri);
    EXPECT_EQ(gr::GetPixel(4, 4), 0);
    EXPECT_EQ(gr::GetPixel(2, 7), 15);
}

TEST_F(Graph, CirclesFollowTheAspectRatio) {
    // This card has an aspect of 0.775, so its pixels are not square and a circle needs fewer rows
    // than columns.
    Open(gr::EGA, 1);
    gr::Circle(100, 100, 40);
    Box b = LitBox();
    // The extremes are 80 apart, 40 on either side of the centre, so the figure is 81 pixels wide.
    EXPECT_EQ(b.x2 - b.x1, 80);
    EXPECT_EQ(b.y2 - b.y1, 2 * 31);  // round(40 * 0.775)
    gr::ClearDevice();
    gr::SetFillStyle(gr::SolidFill, 9);
    // Unlike the circle, the ellipse takes both radii as given, with no aspect correction: the
    // outline passes through 50 + 6 and 50 - 3. It is drawn in the current colour, the inside in
    // the fill colour.
    gr::FillEllipse(50, 50, 6, 3);
    EXPECT_EQ(gr::GetPixel(50, 50), 9);
    EXPECT_EQ(gr::GetPixel(56, 50), 15);
    EXPECT_EQ(gr::GetPixel(50, 47), 15);
    EXPECT_EQ(ColourPicture(44, 47, 56, 53),
              "...FFFFFFF...\n"
              ".FF9999999FF.\n"
              "F99999999999F\n"
              "F99999999999F\n"
              "F99999999999F\n"
              ".FF9999999FF.\n"
              "...FFFFFFF...\n");
}

// A radius far beyond the screen is still drawn where it shows, without
// building an outline of a billion points.
TEST_F(Graph, HugeRadiiCoverTheScreen) {
    gr::SetFillStyle(gr::SolidFill, 9);
    // Checking two opposite corners is enough: the outline is far away, so both must show the fill
    // colour.
    gr::FillEllipse(320, 240, 1000000000, 1000000000);
    EXPECT_EQ(ColourPicture(0, 0, 1, 1), "99\n99\n");
    EXPECT_EQ(ColourPicture(638, 478, 639, 479), "99\n99\n");
    gr::ClearDevice();
    // The radius still fits a 32-bit int but its double, 4000000000, does not, so the extent must
    // be computed in a wider type.
    gr::Circle(0, 0, 2000000000);
    // Angles run counterclockwise, so 270 to 360 degrees is the quarter to the lower right. From
    // the corner (0, 0) it covers the whole screen, in the fill colour set at the top.
    gr::PieSlice(0, 0, 270, 360, 2000000000);
    EXPECT_EQ(gr::GetPixel(320, 240), 9);
}

TEST_F(Graph, BitmapTextJustification) {
    // Right and bottom justification put the last pixel on the point: 40 - 15 = 25 and 40 - 7 =
    // 33. Centring subtracts half the size: 40 - 8 = 32 and 40 - 4 = 36.
    struct Case { int h, v, x1, y1; };
    // "AB" is 16 x 8 pixels; the box's corner relative to the point (40, 40).
    const Case cases[] = {{gr::LeftText, gr::TopText, 40, 40},    {gr::CenterText, gr::TopText, 32, 40},
                          {gr::RightText, gr::TopText, 25, 40},   {gr::LeftText, gr::CenterText, 40, 36},
                          {gr::LeftText, gr::BottomText, 40, 33}, {gr::CenterText, gr::CenterText, 32, 36}};
    EXPECT_EQ(gr::TextWidth("AB"), 16);
    EXPECT_EQ(gr::TextHeight("AB"), 8);
    gr::ClearDevice();
    // This drawing with the default justification is the reference for the others, and its own
    // shape is checked at the end.
    gr::OutTextXY(0, 0, "AB");
    std::string upright = Picture(0, 0, 15, 7);
    for (const Case& c : cases) {
        gr::ClearDevice();
        gr::SetTextJustify(c.h, c.v);
        gr::OutTextXY(40, 40, "AB");
        EXPECT_EQ(Picture(c.x1, c.y1, c.x1 + 15, c.y1 + 7), upright) << c.h << "," << c.v;
    }
    EXPECT_EQ(upright,
              "..###...######..\n"
              ".##.##...##..##.\n"
              "##...##..##..##.\n"
              "#######..#####..\n"
              "##...##..##..##.\n"
              "##...##..##..##.\n"
              "##...##.######..\n"
              "................\n");
}

TEST_F(Graph, VerticalTextRunsUpwards) {
    gr::OutTextXY(0, 0, "AB");
    std::string upright = Picture(0, 0, 15, 7);
    gr::ClearDevice();
    gr::SetTextStyle(gr::BitmapFont, gr::VertDir, 1);
    gr::SetTextJustify(gr::LeftText, gr::BottomText);
    gr::OutTextXY(100, 100, "AB");
    // Turned back clockwise, the 8 x 16 column from (100, 85) reads as upright text.
    std::string turned;
    for (int row = 0; row < 8; ++row) {
        // Text column c lies at y = 100 - c and text row r at x = 100 + r. The last column of the
        // top row is therefore read at (100, 85).
        for (int col = 0; col < 16; ++col) turned += gr::GetPixel(100 + row, 100 - col) ? '#' : '.';
        turned += '\n';
    }
    EXPECT_EQ(turned, upright);
    // The leftmost column of the 'A' lands on the lowest row, so the text starts exactly at the
    // given point and runs up from it.
    EXPECT_EQ(LitBox().y2, 100);
}

TEST_F(Graph, StrokedTextScalesWithUserCharSize) {
    gr::SetTextStyle(gr::SmallFont, gr::HorizDir, gr::UserCharSize);
    gr::SetUserCharSize(1, 1, 1, 1);
    int h1 = gr::TextHeight("H"), w1 = gr::TextWidth("HHHH");
    EXPECT_GT(h1, 4);
    // The arguments are multiplier and divisor for the width, then for the height: 3/1 makes text
    // three times as wide and 2/1 twice as high. The tolerances below allow for rounding to whole
    // pixels.
    gr::SetUserCharSize(3, 1, 2, 1);
    EXPECT_NEAR(gr::TextHeight("H"), 2 * h1, 1);
    EXPECT_NEAR(gr::TextWidth("HHHH"), 3 * w1, 2);
    gr::SetTextJustify(gr::CenterText, gr::CenterText);
    gr::OutTextXY(300, 200, "HHHH");
    Box b = LitBox();
    // Dividing by 2.0 keeps the half pixel of a box with an even width.
    EXPECT_NEAR((b.x1 + b.x2) / 2.0, 300, 2);
    EXPECT_NEAR((b.y1 + b.y2) / 2.0, 200, 2);
    EXPECT_NEAR(b.y2 - b.y1 + 1, gr::TextHeight("H"), 1);
    EXPECT_EQ(gr::GetTextSettings().font, gr::SmallFont);
}

TEST_F(Graph, ImageSizeIsZeroOver64k) {
    // The size is 6 bytes plus, for each row, four planes of one bit per pixel. 204 rows of 640
    // pixels need 6 + 4 * 80 * 204 = 65286 bytes; one row more makes 65606, which is over 64K and
    // gives 0.
    EXPECT_EQ(gr::ImageSize(0, 0, 639, 479), 0u);
    EXPECT_EQ(gr::ImageSize(0, 0, 639, 203), 6u + 4 * 80 * 204);
    EXPECT_EQ(gr::ImageSize(0, 0, 639, 204), 0u);
    // A single pixel still takes a whole byte in each plane: 6 + 4 = 10.
    EXPECT_EQ(gr::ImageSize(10, 10, 10, 10), 10u);
    // This card has one plane, 720 / 8 = 90 bytes a row, so even its full screen fits.
    Open(gr::HercMono, 0);
    EXPECT_EQ(gr::ImageSize(0, 0, 719, 347), 6u + 90 * 348);
}

TEST_F(Graph, SavedImageRestoresTheScreen) {
    gr::SetViewport(10, 10, 200, 200, true);
    gr::SetColor(12);
    gr::Circle(30, 30, 20);
    gr::OutTextXY(5, 5, "Save");
    // The picture is in screen coordinates. The saved area starts at the viewport corner (10, 10)
    // and ends at 70, so 0 to 80 also shows damage around it.
    std::string before = Picture(0, 0, 80, 80);
    std::vector<uint8_t> image(gr::ImageSize(0, 0, 60, 60));
    ASSERT_TRUE(gr::GetImage(0, 0, 60, 60, image));
    // A buffer one byte too small must be refused, not filled in part.
    EXPECT_FALSE(gr::GetImage(0, 0, 60, 60, std::span<uint8_t>(image.data(), image.size() - 1)));
    gr::SetFillStyle(gr::SolidFill, 3);
    gr::Bar(0, 0, 60, 60);
    gr::PutImage(0, 0, image, gr::CopyPut);
    EXPECT_EQ(Picture(0, 0, 80, 80), before);
    // Picture shows lit or dark alone, so the colour needs its own check. The circle's leftmost
    // pixel is at 30 - 20 = 10.
    EXPECT_EQ(gr::GetPixel(10, 30), 12);
    // This clears the whole raster because everything drawn lies inside the saved area.
    gr::PutImage(0, 0, image, gr::XorPut);
    EXPECT_EQ(LitBox().x2, -1);  // an image put on itself with exclusive or clears
}

TEST_F(Graph, MonochromeCardsShowLowBitOfColours) {
    Open(gr::HercMono, 0);
    gr::SetColor(15);
    gr::PutPixel(1, 1, 15);
    gr::PutPixel(2, 1, 4);
    // The raster stores 15 for a lit pixel while GetPixel reports 1, the card's highest colour.
    // Colour 4 has its lowest bit clear and stays dark.
    EXPECT_EQ(ScreenRaster().At(1, 1), 15);
    EXPECT_EQ(ScreenRaster().At(2, 1), 0);
    EXPECT_EQ(gr::GetPixel(1, 1), 1);
}

TEST_F(Graph, RasterSnapshotIsAnIndexedPng) {
    gr::SetFillStyle(gr::SolidFill, 14);
    gr::Bar(3, 4, 5, 6);
    fs::path file = fs::temp_directory_path() / ("tavro_graph_" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(WriteRasterPng(ScreenRaster(), file.c_str()));
    png_image img{};
    // libpng's simplified reader refuses a structure whose version is not set.
    img.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&img, file.c_str()));
    // The format must be set between the two read calls: the first fills in the file's own format,
    // the second converts to the one found here. PNG_IMAGE_SIZE depends on it too.
    img.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(img));
    ASSERT_TRUE(png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr));
    EXPECT_EQ(img.width, 640u);
    EXPECT_EQ(img.height, 480u);
    // Pixel (4, 5), the middle of the bar, starts at byte (5 * 640 + 4) * 3 = 9612. Colour 14 is
    // bright yellow: 255, 255, 85.
    size_t at = (size_t(5) * 640 + 4) * 3;
    EXPECT_EQ(rgb[at], 255);
    EXPECT_EQ(rgb[at + 1], 255);
    EXPECT_EQ(rgb[at + 2], 85);
    EXPECT_EQ(rgb[0], 0);
    fs::remove(file);
    EXPECT_FALSE(WriteRasterPng(ScreenRaster(), "/nonexistent-dir/x.png"));
}

}  // namespace
