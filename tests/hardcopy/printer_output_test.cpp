// The printer languages read back: ESC/P and PCL through their decoders, PCX
// through netpbm, on small pages with every colour.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "hardcopy/print_job.h"
#include "hardcopy/printer_drivers.h"
#include "hardcopy/raster_output.h"
#include "hardcopy/vector_output.h"
#include "platform/raster.h"
#include "tests/hardcopy/printer_decoders.h"
#include "tests/support/program_runner.h"

namespace {

// The page format of a driver mode that exists.
PageFormat FormatOf(const char* driver, int base) {
    // A missing format is recorded as a failure, but the caller still gets a default PageFormat,
    // so the test runs on without reading an empty optional.
    const std::optional<PageFormat> format = PageFormatFor(driver, base);
    EXPECT_TRUE(format.has_value()) << driver << base;
    return format.value_or(PageFormat{});
}

// A page whose pixels run through every colour in a pattern that leaves blank
// columns at the right and blank rows in the middle.
PrintPage TestPage(const char* driver, int base, int width, int height) {
    PrintPage p;
    p.format = FormatOf(driver, base);
    p.width = width;
    p.height = height;
    p.pixels.assign(size_t(width) * height, 0);
    // Since 7 and 17 have no common factor, 17 neighbouring pixels of a printed row meet every
    // remainder 0 to 16, and % 16 folds 16 onto 0. Row 0 starts 0, 7, 14, 4. For a height of 37,
    // rows 12 to 18 stay blank, which exercises the encoders' handling of empty rows.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width - 5; ++x)
            if (y < height / 3 || y > height / 2) p.pixels[size_t(y) * width + x] = uint8_t((x * 7 + y * 3) % 17 % 16);
    return p;
}

struct RasterCase {
    const char* driver;
    int base;
    int width, height;
};

TEST(EscpOutput, EveryHeadAndResolutionDecodesToThePage) {
    const RasterCase cases[] = {
        {"EP9PIN3", 0, 61, 37},  {"EP9PIN3", 1, 61, 37},  {"EP9PIN3", 2, 61, 37},  {"EP9CLR3", 1, 50, 40},
        {"EP24PIN3", 0, 61, 50}, {"EP24PIN3", 1, 61, 99}, {"EP24CLR3", 5, 40, 60}, {"X243", 1, 61, 50},
    };
    for (const RasterCase& c : cases) {
        SCOPED_TRACE(std::string(c.driver) + " " + std::to_string(c.base));
        PrintPage p = TestPage(c.driver, c.base, c.width, c.height);
        // Even base modes ask for a form feed and odd ones do not, so the cases cover both
        // endings.
        p.mode.formFeed = c.base % 2 == 0;
        const int pins = p.format.family == PrinterFamily::Epson9 ? 8 : 24;
        const Bitmap b = DecodeEscp(EncodeEscp(p), pins, p.format.dpiY, p.format.colours == 8);
        EXPECT_TRUE(b.ok);
        EXPECT_EQ(b.formFeed, p.mode.formFeed);
        // Whole bands of paper are fed; the picture is exact.
        EXPECT_GE(b.Height(), c.height);
        // A pass of the head covers pins times the rows between two pins, so the paper may run
        // past the page by less than one such band. At 144 dpi with 8 pins that is 8 * 2 = 16
        // rows.
        EXPECT_LT(b.Height(), c.height + pins * p.format.dpiY / (pins == 8 ? 72 : 180));
        // Bitmap widths grow only where a dot is set, so the five blank columns at the right must
        // not appear.
        EXPECT_EQ(b.Width(), c.width - 5);
        int wrong = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                uint8_t v = p.At(x, y);
                // Two-colour heads print any colour but 0. Colour ribbons keep the low three bits,
                // so 9 prints as 1 and 8 leaves the paper blank.
                uint8_t want = p.format.colours == 2 ? (v != 0) : (v & 7);
                wrong += b.At(x, y) != want;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(PclOutput, LaserJetDeskJetAndPaintJetPlanesDecodeToThePage) {
    struct Case {
        RasterCase page;
        bool formFeed;
        int planes;
        // Maps a page pixel to the value its planes should give back: one plane knows only ink or
        // paper, three keep the low three bits, four keep the whole colour.
        uint8_t (*expected)(uint8_t);
    };
    const Case cases[] = {
        {{"HPLJ23", 3, 70, 30}, true, 1, [](uint8_t v) { return uint8_t(v != 0); }},
        {{"HPLJA43", 0, 33, 9}, false, 1, [](uint8_t v) { return uint8_t(v != 0); }},
        // The colour printers take the drawing colour as their palette index.
        {{"DJ500C3", 2, 70, 30}, true, 3, [](uint8_t v) { return uint8_t(v & 7); }},
        {{"HPPJ3", 0, 70, 30}, true, 1, [](uint8_t v) { return uint8_t(v != 0); }},
        {{"HPPJ3", 3, 70, 30}, false, 3, [](uint8_t v) { return uint8_t(v & 7); }},
        {{"HPPJ3", 1, 70, 30}, true, 4, [](uint8_t v) { return v; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.page.driver) + " " + std::to_string(c.page.base));
        PrintPage p = TestPage(c.page.driver, c.page.base, c.page.width, c.page.height);
        p.mode.formFeed = c.formFeed;
        // The PaintJet has an encoder of its own, but its output goes through the same decoder as
        // the other PCL printers.
        const std::string bytes = p.format.family == PrinterFamily::PaintJet ? EncodePaintJet(p) : EncodePcl(p);
        int planes = 0, dpi = 0;
        const Bitmap b = DecodePcl(bytes, &planes, &dpi);
        EXPECT_TRUE(b.ok);
        EXPECT_EQ(b.formFeed, c.formFeed);
        EXPECT_EQ(planes, c.planes);
        EXPECT_EQ(dpi, p.format.dpiX);
        // Unlike the ESC/P bands, PCL sends single rows, so the height must match exactly, blank
        // rows included.
        EXPECT_EQ(b.Height(), c.page.height);
        int wrong = 0;
        for (int y = 0; y < c.page.height; ++y)
            for (int x = 0; x < c.page.width; ++x) wrong += b.At(x, y) != c.expected(p.At(x, y));
        EXPECT_EQ(wrong, 0);
    }
}

// netpbm reads the file back: size, and every pixel in its palette colour.
TEST(PcxOutput, NetpbmReadsTwoAndSixteenColours) {
    const auto dir = std::filesystem::temp_directory_path();
    for (int colours : {2, 16}) {
        SCOPED_TRACE(colours);
        PrintPage p = TestPage("BITMAP3", 0, 37, 21);
        p.format.colours = colours;
        // The two-colour page uses just 0 and 15, so the palette lookup below serves both runs
        // unchanged.
        if (colours == 2)
            for (uint8_t& v : p.pixels) v = v ? 15 : 0;
        // The process id and the colour count keep test runs going on at the same time from
        // sharing a file.
        const auto file = dir / ("tavro-pcx-" + std::to_string(getpid()) + "-" + std::to_string(colours));
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the tool reads it.
        std::ofstream(file, std::ios::binary) << EncodePcx(p);
        const std::string ppm = RunTool({"pcxtoppm", file.string()}).output;
        std::filesystem::remove(file);
        ASSERT_FALSE(ppm.empty()) << "pcxtoppm (netpbm) must be installed: scripts/install-deps";
        std::istringstream in(ppm);
        std::string magic;
        int w = 0, h = 0, maxval = 0;
        in >> magic >> w >> h >> maxval;
        // Exactly one white-space byte separates the header from the pixels. Skipping more could
        // swallow pixel bytes that happen to look like white space.
        in.get();
        ASSERT_EQ(magic, "P6");
        ASSERT_EQ(w, 37);
        ASSERT_EQ(h, 21);
        std::string rgb((std::istreambuf_iterator<char>(in)), {});
        ASSERT_EQ(rgb.size(), size_t(3 * w * h));
        int wrong = 0;
        for (int i = 0; i < w * h; ++i) {
            const Rgb& c = PaletteRgb[p.pixels[size_t(i)] & 15];
            wrong += uint8_t(rgb[3 * i]) != c.r || uint8_t(rgb[3 * i + 1]) != c.g || uint8_t(rgb[3 * i + 2]) != c.b;
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(RasterOutput, LandscapeTurnsThePageTopToThePapersLeftEdge) {
    PrintPage p;
    p.width = 3, p.height = 2;
    p.pixels = {1, 2, 3, 4, 5, 6};
    p.mode.landscape = true;
    // Each paper row is a page column read downwards, starting from the last column: the page rows
    // 1 2 3 and 4 5 6 give 3 6, then 2 5, then 1 4. The top row 1 2 3 thus runs up the left edge.
    const PrintPage q = OnPaper(p);
    EXPECT_EQ(q.width, 2);
    EXPECT_EQ(q.height, 3);
    EXPECT_EQ(q.pixels, (std::vector<uint8_t>{3, 6, 2, 5, 1, 4}));
}

TEST(PrinterStatus, FailuresCarryTheDriverTexts) {
    const std::pair<Status, const char*> cases[] = {
        {PrinterNoMemory(), "BGIPRT: Insufficient Memory"},
        {PrinterFileWriteError(), "BGIPRT: File write error"},
        {PrinterIoError(), "BGIPRT: Printer i/o error"},
    };
    for (const auto& [status, text] : cases) {
        EXPECT_FALSE(status.Ok()) << text;
        EXPECT_EQ(status.Text(), text);
    }
}

}  // namespace

namespace {

// The grey of each of the 16 colours in a 16-grey PostScript job: one line per colour.
std::map<int, double> GreysOfAGreyJob() {
    // Draws one line for each colour in ascending order, then reads the job as text. The last grey
    // set before a stroke belongs to it, and strokes are numbered as they come, so the result
    // relies on the encoder keeping the order of the operations.
    VectorPage page;
    page.format = FormatOf("PSBGI3", 1);
    page.width = page.height = 100;
    for (int c = 0; c < 16; ++c) {
        VectorOp op;
        op.colour = uint8_t(c);
        op.xy = {0, c * 4, 90, c * 4};
        page.ops.push_back(op);
    }
    std::istringstream job(EncodePostScript(page, ""));
    std::map<int, double> greys;
    std::string line;
    // Stays -1 until the job sets a grey, a value that no check on the greys would take for paper.
    double grey = -1;
    int colour = 0;
    while (std::getline(job, line)) {
        double g;
        char op[4] = {};
        // Accepts only lines made of one number and G. The single space is checked because sscanf
        // would ignore anything after the operator.
        if (std::sscanf(line.c_str(), "%lf %3s", &g, op) == 2 && std::string(op) == "G" &&
            line.find(' ') == line.rfind(' '))
            grey = g;
        else if (line.size() > 2 && line.substr(line.size() - 2) == " L")
            greys[colour++] = grey;
    }
    return greys;
}

}  // namespace

TEST(PostScriptOutput, SixteenGreysShowEveryColourOnPaperBrightestDarkest) {
    const std::map<int, double> greys = GreysOfAGreyJob();
    ASSERT_EQ(greys.size(), 16u);
    EXPECT_EQ(greys.at(0), 1.0);   // the paper colour
    EXPECT_EQ(greys.at(15), 0.0);  // white on the screen prints black
    auto luminance = [](int c) { return 0.299 * PaletteRgb[c].r + 0.587 * PaletteRgb[c].g + 0.114 * PaletteRgb[c].b; };
    std::vector<double> seen;
    for (int c = 1; c < 16; ++c) {
        EXPECT_LE(greys.at(c), 0.7 + 1e-9) << c;  // dim blue and red too
        // Compares every pair of printing colours: the brighter one on the screen must be strictly
        // darker on paper. Colour 0 is left out, being the paper itself.
        for (int d = 1; d < 16; ++d) {
            if (luminance(d) > luminance(c)) {
                EXPECT_LT(greys.at(d), greys.at(c)) << d << " brighter than " << c;
            }
        }
        seen.push_back(greys.at(c));
    }
    std::sort(seen.begin(), seen.end());
    // Fifteen greys have 14 gaps, and 14 * 0.04 = 0.56 fits into the range from 0 to 0.7 allowed
    // above.
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i] - seen[i - 1], 0.04) << i;  // told apart
}

TEST(PdfOutput, LinesPatternedAreasAndTextMakeOneFinishedDocument) {
    VectorPage page;
    page.format = FormatOf("PSBGI3", 3);
    page.width = 300, page.height = 200;
    page.mode.landscape = true;
    VectorOp line;
    line.xy = {0, 0, 299, 199};
    line.colour = 15;
    line.pattern = 0xF0F0;
    VectorOp area;
    area.kind = VectorOp::Fill;
    area.colour = 4;
    area.patterned = true;
    // The rows repeat every four: 0x81, 0x40, 0x20, 0x10, so neighbouring rows differ.
    for (int k = 0; k < 8; ++k) area.fill[k] = uint8_t(0x81 >> (k % 4));
    area.xy = {10, 10, 100, 10, 100, 100};
    area.clip[2] = 299, area.clip[3] = 199;
    VectorOp text;
    text.kind = VectorOp::Text;
    text.text = "TITLE (1)";
    text.xy = {20, 150};
    text.width = 72, text.height = 8;
    text.vertical = true;
    page.ops = {line, area, text};
    const std::string pdf = EncodePdf(page);
    // Must stop the test on failure, since size() - 8 below would wrap round for a very short
    // string.
    ASSERT_GT(pdf.size(), 200u);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.find("%%EOF", pdf.size() - 8), std::string::npos);
    // The paper stays upright, 595 x 842 points or A4, although the page is landscape.
    EXPECT_NE(pdf.find("/MediaBox [ 0 0 595 842 ]"), std::string::npos);
}

TEST(HpglOutput, TheLargeFormatPlotterCentresThePageOnItsOrigin) {
    // A diagonal from corner to corner of the page: from (0, 0) up on the 7475,
    // symmetric about (0, 0) on the 7585, in both orientations.
    struct Case { const char* driver; int base; bool landscape, centred; };
    for (const Case c : {Case{"HP74753", 0, false, false}, Case{"HP74753", 1, true, false},
                         Case{"HP75853", 7, false, true}, Case{"HP75853", 0, true, true}}) {
        SCOPED_TRACE(std::string(c.driver) + std::to_string(c.base) + (c.landscape ? " landscape" : ""));
        VectorPage page;
        page.format = FormatOf(c.driver, c.base);
        page.mode.landscape = c.landscape;
        // The long side is 2000 device units in both orientations, so one expected length serves
        // all the cases.
        page.width = c.landscape ? 2000 : 1500;
        page.height = c.landscape ? 1500 : 2000;
        VectorOp op;
        op.colour = 2;
        op.xy = {0, 0, page.width, page.height};
        page.ops = {op};
        const std::string plot = EncodeHpgl(page);
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        // Reads the first pen-up move and the pen-down stroke after it. Either end of the diagonal
        // may come first, so the corners are sorted before they are compared.
        ASSERT_EQ(std::sscanf(plot.c_str() + plot.find("PU"), "PU%d,%d;PD%d,%d;", &x1, &y1, &x2, &y2), 4) << plot;
        const int lowX = std::min(x1, x2), lowY = std::min(y1, y2), highX = std::max(x1, x2), highY = std::max(y1, y2);
        EXPECT_EQ(highX - lowX, 8000);  // the long side along X, four plotter units to a device unit
        if (c.centred) {
            // A centred page runs from about -4000 to 4000 along X, so its ends add up to nearly
            // 0. The tolerance of 8 is two device units.
            EXPECT_NEAR(lowX + highX, 0, 8);
            EXPECT_NEAR(lowY + highY, 0, 8);
        } else {
            EXPECT_EQ(lowX, 0);
            // Across the short side the start may be off by one device unit, which is four plotter
            // units.
            EXPECT_LE(std::abs(lowY), 4);
        }
    }
}
