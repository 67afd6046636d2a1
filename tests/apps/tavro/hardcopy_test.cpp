// Hard copies of the bundled example through the VIEW menu, every printer
// family written to a file (or a spooler) and read back: PostScript rendered by
// Ghostscript, PCX read by netpbm and ImageMagick, HP-GL rendered by hp2xx,
// PCL and ESC/P decoded; the dialog's rules and the errors.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>

#include "platform/graph.h"
#include "platform/raster.h"
#include "shell/config.h"
#include "tests/apps/tavro/hardcopy_run.h"
#include "tests/hardcopy/printer_decoders.h"

namespace {

// What a tool writes to its standard output.
std::string Output(const std::vector<std::string>& argv) { return RunTool(argv).output; }

// A grey or colour netpbm image (P5 or P6) as grey levels.
struct Grey {
    int width = 0, height = 0;
    std::vector<uint8_t> v;
    bool Dark(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && v[size_t(y) * width + x] < 128; }
};

Grey ReadPnm(const std::string& bytes) {
    Grey g;
    // Header: magic, width, height, maxval, with # comments between them.
    size_t at = 0;
    auto token = [&]() {
        std::string t;
        while (at < bytes.size()) {
            char ch = bytes[at];
            if (ch == '#') {
                while (at < bytes.size() && bytes[at] != '\n') ++at;
            } else if (isspace(uint8_t(ch))) {
                if (!t.empty()) break;
                ++at;
            } else {
                t += ch;
                ++at;
            }
        }
        return t;
    };
    const std::string magic = token();
    g.width = std::atoi(token().c_str());
    g.height = std::atoi(token().c_str());
    if (magic != "P4") token();
    ++at;
    const std::string data = at < bytes.size() ? bytes.substr(at) : std::string();
    if (magic == "P4") {  // bits, 1 black
        const size_t rowBytes = size_t(g.width + 7) / 8;
        if (data.size() < rowBytes * g.height) return Grey{};
        g.v.resize(size_t(g.width) * g.height);
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                g.v[size_t(y) * g.width + x] = (uint8_t(data[y * rowBytes + x / 8]) & (0x80 >> (x % 8))) ? 0 : 255;
        return g;
    }
    const int channels = magic == "P6" ? 3 : 1;
    if ((magic != "P5" && magic != "P6") || data.size() < size_t(g.width) * g.height * channels) return Grey{};
    g.v.resize(size_t(g.width) * g.height);
    for (size_t i = 0; i < g.v.size(); ++i) {
        int sum = 0;
        for (int c = 0; c < channels; ++c) sum += uint8_t(data[i * channels + c]);
        g.v[i] = uint8_t(sum / channels);
    }
    return g;
}

Grey RenderPostScript(const fs::path& file, int dpi) {
    return ReadPnm(Output({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pgmraw", "-r" + std::to_string(dpi),
                          "-sOutputFile=-", file.string()}));
}

bool DarkNear(const Grey& g, int x, int y, int d) {
    for (int dy = -d; dy <= d; ++dy)
        for (int dx = -d; dx <= d; ++dx)
            if (g.Dark(x + dx, y + dy)) return true;
    return false;
}

struct Box {
    int x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
};
Box InkBox(const Bitmap& b) {
    Box box;
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < int(b.rows[size_t(y)].size()); ++x)
            if (b.rows[size_t(y)][size_t(x)]) {
                box.x1 = std::min(box.x1, x), box.y1 = std::min(box.y1, y);
                box.x2 = std::max(box.x2, x), box.y2 = std::max(box.y2, y);
            }
    return box;
}

// Whether the screen shows `text` in white bitmap letters with its top-left at
// (x, y): the text is drawn the same way off screen and compared pixel by pixel.
bool ShowsText(const IndexedImage& img, int x, int y, const std::string& text) {
    int driver = gr::VGA, mode = 2;
    gr::OpenGraph(driver, mode, std::string(TAVRO_TEST_BIN_DIR) + "/");
    if (gr::GraphResult() != gr::Ok) return false;
    gr::SetColor(15);
    gr::SetTextJustify(gr::LeftText, gr::TopText);
    gr::OutTextXY(x, y, text);
    bool same = true;
    for (int row = y; row < y + 8; ++row)
        for (int col = x; col < std::min(639, x + 8 * int(text.size())); ++col)
            same = same && ((ScreenRaster().At(col, row) == 15) == (img.At(col, row) == 15));
    gr::CloseGraph();
    return same;
}

TEST(HardCopy, PostScriptShowsTheScreensPictureAndMatchesTheLaserJetPage) {
    HardCopyRun r;
    ASSERT_EQ(r.Run("<snap before> " + HardCopyKeys(8, 1, 5, 1, "VIEW.PS") + "<snap after> " +
                    HardCopyKeys(5, 4, 5, 1, "VIEW.PCL")),
              0);
    // The screen is back as it was.
    const IndexedImage before = ReadIndexedPng(r.Path("snaps/before.png")), after = ReadIndexedPng(r.Path("snaps/after.png"));
    ASSERT_EQ(before.width, 640);
    EXPECT_EQ(before.pixels, after.pixels);

    const Grey ps = RenderPostScript(r.Path("VIEW.PS"), 300);
    ASSERT_EQ(ps.width, 2550) << "gs (ghostscript) must be installed: scripts/install-deps";
    ASSERT_EQ(ps.height, 3300);
    int planes = 0, dpi = 0;
    const Bitmap pcl = DecodePcl(r.Read("VIEW.PCL"), &planes, &dpi);
    ASSERT_TRUE(pcl.ok);
    EXPECT_EQ(dpi, 300);
    EXPECT_EQ(pcl.Height(), 3000);
    // Size = the largest print size: the window spans the page less a pixel.
    const Box box = InkBox(pcl);
    EXPECT_EQ(box.x1, 0);
    EXPECT_EQ(box.y1, 0);
    EXPECT_EQ(box.x2, 2399);
    EXPECT_EQ(box.y2, 2580);

    // The PostScript page lies centred on the Letter sheet, 75 and 150 pixels in.
    long inked = 0, matched = 0;
    for (int y = 0; y < pcl.Height(); y += 2)
        for (int x = 0; x < int(pcl.rows[size_t(y)].size()); x += 2)
            if (pcl.rows[size_t(y)][size_t(x)]) ++inked, matched += DarkNear(ps, x + 75, y + 150, 2);
    ASSERT_GT(inked, 10000);
    EXPECT_GT(double(matched) / inked, 0.97);

    // Every element line of the screen's view is on the printed page, scaled
    // from the screen's client area to the page's (3..2396, 55..2577).
    long lines = 0, found = 0;
    for (int y = ViewTop; y <= ViewBottom; ++y)
        for (int x = ViewLeft; x <= ViewRight; ++x)
            if (before.At(x, y) == 2) {
                ++lines;
                const int px = 3 + int((x - ViewLeft) * 2394.0 / 434), py = 55 + int((y - ViewTop) * 2523.0 / 458);
                found += DarkNear(ps, px + 75, py + 150, 8);
            }
    ASSERT_GT(lines, 500);
    EXPECT_GT(double(found) / lines, 0.97);
}

TEST(HardCopy, ConfiguredDefaultsGiveAnA4LandscapeJobInTheFileDirectory) {
    HardCopyRun r;
    ConfigRecord c = DefaultConfig(r.dir.Dir());
    c.fileDirectory = r.dir.path.string() + "/FILES/";
    c.printer = 8, c.printerMode = 3, c.port = 5, c.orientation = 2;
    fs::create_directories(r.Path("FILES"));
    for (const char* f : {"FRAME3D.Z3E", "FRAME3D.Z3L"}) fs::rename(r.Path(f), r.Path(std::string("FILES/") + f));
    WriteBytes(r.Path("TAVRO.CFG"), EncodeConfig(c));
    // Every answer the default; then a plain name and one with a directory part.
    fs::create_directories(r.Path("FILES/SUB"));
    ASSERT_EQ(r.Run("H <Enter> <Enter> <Enter> <Enter> <Enter> <Enter> <Enter> " + HardCopyKeys(8, 3, 5, 2, "PLAIN") +
                    HardCopyKeys(8, 3, 5, 2, "SUB/NESTED")),
              0);
    const std::string job = r.Read("FILES/FRAME3D.000");
    EXPECT_EQ(job.substr(0, 15), "%!PS-Adobe-3.0\n");
    // A4 (595 x 842 points), the picture 10.66 inches along the sheet.
    EXPECT_NE(job.find("%%BoundingBox: 17 37 578 805\n"), std::string::npos);
    EXPECT_NE(job.find("] concat\n"), std::string::npos);
    EXPECT_NE(job.find("showpage"), std::string::npos);
    EXPECT_TRUE(fs::exists(r.Path("FILES/PLAIN")));
    EXPECT_TRUE(fs::exists(r.Path("FILES/SUB/NESTED")));
    EXPECT_FALSE(fs::exists(r.Path("PLAIN")));
    const Grey page = RenderPostScript(r.Path("FILES/PLAIN"), 36);
    EXPECT_EQ(page.width, 298);
    EXPECT_EQ(page.height, 421);
}

TEST(HardCopy, PcxBitmapsHaveTheAskedSizeAndColours) {
    HardCopyRun r;
    ASSERT_EQ(r.Run(HardCopyKeys(12, 1, 1, 1, "TWO.PCX") + HardCopyKeys(12, 2, 1, 1, "SIXTEEN.PCX", "500")), 0);
    struct Case {
        const char* file;
        int width, height, maxColours;
    };
    for (const Case& c : {Case{"TWO.PCX", 640, 640, 2}, Case{"SIXTEEN.PCX", 500, 500, 16}}) {
        SCOPED_TRACE(c.file);
        const fs::path f = r.Path(c.file);
        const std::string identify = Output({"identify", "-format", "%w %h %k", f.string()});
        std::istringstream in(identify);
        int w = 0, h = 0, colours = 0;
        in >> w >> h >> colours;
        EXPECT_EQ(w, c.width) << "identify (imagemagick) must be installed";
        EXPECT_EQ(h, c.height);
        EXPECT_GE(colours, 2);
        EXPECT_LE(colours, c.maxColours);
        const Grey g = ReadPnm(Output({"pcxtoppm", f.string()}));
        EXPECT_EQ(g.width, c.width) << "pcxtoppm (netpbm) must be installed";
        EXPECT_EQ(g.height, c.height);
        // Black ink on white paper: the frame's corner is inked, the view's middle is paper.
        EXPECT_TRUE(g.Dark(1, 1));
        EXPECT_FALSE(g.Dark(c.width / 2, c.height / 2 + 40));
        // The picture fills the bitmap: the frame's bottom line lies within the
        // last narrowing step of 10 columns (the view is taller than wide).
        int bottom = -1;
        for (int y = 0; y < g.height; ++y)
            if (g.Dark(1, y)) bottom = y;
        EXPECT_GT(bottom, c.height - 13);
        if (c.maxColours == 16) {
            EXPECT_GT(colours, 2);  // the colour drawing set
        }
    }
}

TEST(HardCopy, PenPlotsRenderWithHp2xx) {
    HardCopyRun r;
    ASSERT_EQ(r.Run(HardCopyKeys(9, 1, 5, 1, "A.PLT") + HardCopyKeys(10, 7, 5, 2, "E.PLT") +
                    HardCopyKeys(11, 3, 5, 2, "A4.PLT", "", "N")),
              0);
    for (const char* f : {"A.PLT", "E.PLT", "A4.PLT"}) {
        SCOPED_TRACE(f);
        const std::string plot = r.Read(f);
        EXPECT_EQ(plot.substr(0, 3), "IN;");
        EXPECT_NE(plot.find("LB"), std::string::npos);  // the title
        const Grey g = ReadPnm(Output({"hp2xx", "-q", "-m", "pbm", "-f", "-", r.Path(f).string()}));
        ASSERT_GT(g.width, 100) << "hp2xx and netpbm must be installed: scripts/install-deps";
        long dark = 0;
        for (uint8_t v : g.v) dark += v < 128;
        EXPECT_GT(dark, 1000);
    }
    EXPECT_NE(r.Read("A4.PLT").find("PC2,0,170,0;"), std::string::npos);  // HP-GL/2 pens in colour
    EXPECT_EQ(r.Read("A4.PLT").find("PG;"), std::string::npos);           // no form feed asked
    EXPECT_NE(r.Read("E.PLT").find("NR;"), std::string::npos);
}

TEST(HardCopy, DotMatrixAndInkJetPagesDecodeToThePage) {
    HardCopyRun r;
    ASSERT_EQ(r.Run(HardCopyKeys(1, 2, 5, 1, "EP9") + HardCopyKeys(2, 9, 5, 1, "EP24C") +
                    HardCopyKeys(4, 3, 5, 2, "X24", "", "N") + HardCopyKeys(6, 13, 5, 1, "DJ") +
                    HardCopyKeys(7, 2, 5, 1, "PJ")),
              0);
    struct Case {
        const char* file;
        int pins, dpiY;  // 0 pins: PCL
        bool colour;
        int width, height;  // the page on paper
        int planes;
    };
    const Case cases[] = {
        {"EP9", 8, 144, false, 959, 1440, 0},       // 7.99 x 10 inches at 120 x 144 dpi
        {"EP24C", 24, 360, true, 2876, 3600, 0},    // 360 x 360, 8 colours
        {"X24", 24, 180, false, 2446, 1800, 0},     // wide 180 dpi, landscape turned onto the paper
        {"DJ", 0, 0, true, 584, 770, 3},            // A4 75 dpi, 8 colours
        {"PJ", 0, 0, true, 720, 900, 4},            // 90 dpi, 16 colours
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = r.Read(c.file);
        int planes = 0;
        const Bitmap b = c.pins ? DecodeEscp(bytes, c.pins, c.dpiY, c.colour) : DecodePcl(bytes, &planes);
        EXPECT_TRUE(b.ok);
        EXPECT_LE(b.Width(), c.width);
        EXPECT_GE(b.Height(), c.height);
        EXPECT_LT(b.Height(), c.height + 48);
        if (c.planes) {
            EXPECT_EQ(planes, c.planes);
        }
        const Box box = InkBox(b);
        EXPECT_LE(box.x1, 1);
        EXPECT_LE(box.y1, 1);
        EXPECT_GT(b.Ink(), 2000);
        EXPECT_EQ(b.formFeed, std::string(c.file) != "X24");
        if (c.colour) {  // more than the ink of the frame
            bool other = false;
            for (const auto& row : b.rows)
                for (uint8_t v : row) other = other || (v != 0 && v != 7 && v != 15);
            EXPECT_TRUE(other);
        }
    }
}

TEST(HardCopy, DialogRefusesOutOfRangeAnswersAndEscLeavesNothing) {
    HardCopyRun r;
    // Printer 3 has six modes: 7 is refused and 2 asked again; a size above
    // the largest is refused and 4 (half the page) taken; Esc ends a dialog.
    ASSERT_EQ(r.Run("H 3 <Enter> 7 <Enter> 2 <Enter> 5 <Enter> 1 <Enter> <Enter> <Enter> PRO9 <Enter> "
                    "H 5 <Enter> 4 <Enter> 5 <Enter> 1 <Enter> 9 <Enter> 4 <Enter> <Enter> HALF <Enter> "
                    "H 8 <Enter> <Esc> H 8 <Enter> 1 <Enter> 5 <Enter> 1 <Enter> <Enter> <Enter> <Esc> "
                    "H 8 <Enter> 1 <Enter> 5 <Enter> 1 <Enter> <Enter> <Enter> <Enter>"),
              0);
    const std::string pro = r.Read("PRO9");
    EXPECT_NE(pro.find("\x1BL"), std::string::npos);  // 120 dpi bit images
    const Box half = InkBox(DecodePcl(r.Read("HALF")));
    EXPECT_EQ(half.x2, 1200);  // round(2398 * 4 / 8) plus the thick frame's outer line
    // The plot file's default name: the model's base name and ".000".
    EXPECT_TRUE(fs::exists(r.Path("FRAME3D.000")));
    int files = 0;
    for (const auto& e : fs::directory_iterator(r.dir.path)) files += e.path().extension() == ".000";
    EXPECT_EQ(files, 1);
}

// The dialog in the message window (client area from (439, 21)): labels at
// x = 5, each answer's name at x = 82, the file prompt at (5, 80), all in the
// screen's own font while the printer is chosen.
TEST(HardCopy, DialogWritesTheChosenNamesBesideItsLabels) {
    HardCopyRun r;
    ASSERT_EQ(r.Run("H 8 <Enter> 2 <Enter> 5 <Enter> 2 <Enter> <Enter> <Enter> <snap dialog> <Esc>"), 0);
    const IndexedImage img = ReadIndexedPng(r.Path("snaps/dialog.png"));
    struct Line {
        int y;
        const char* label;
        const char* answer;
    };
    const Line lines[] = {
        {20, "Printer > ", "Postscript"}, {30, "   Mode > ", "Letter 16 gray"}, {40, "   Port > ", "Binary file"},
        {50, " Orient > ", "Landscape"},  {60, "   Size > ", "10.00"},          {70, "  FFeed > ", "Y"},
    };
    for (const Line& l : lines) {
        EXPECT_TRUE(ShowsText(img, 444, 21 + l.y, std::string(l.label).substr(0, 9))) << l.label;  // the answer at 82 covers the last blank
        EXPECT_TRUE(ShowsText(img, 439 + 82, 21 + l.y, l.answer)) << l.answer;
    }
    EXPECT_TRUE(ShowsText(img, 444, 21 + 80, "PlotFile>"));
    EXPECT_FALSE(fs::exists(r.Path("FRAME3D.000")));
}

// In the plot utility: the axial stress diagram with its legend and the
// constraints, printed with the printer's result palette; the screen comes back.
TEST(HardCopy, ResultDiagramAndLoadSymbolsPrintWithTheirPalette) {
    HardCopyRun r;
    ASSERT_EQ(r.RunScript("A C FRAME3D <Enter> R <Enter> <Enter> <Enter> <Enter> <Enter> "
                          "P L C Q P L Q V <snap before> " + HardCopyKeys(12, 1, 5, 1, "RESULTS.PCX") +
                          "<snap after> " + HardCopyKeys(8, 2, 5, 1, "RESULTS.PS") + "Q Q Q Q"),
              0);
    const IndexedImage before = ReadIndexedPng(r.Path("snaps/before.png")), after = ReadIndexedPng(r.Path("snaps/after.png"));
    ASSERT_EQ(before.width, 640);
    EXPECT_EQ(before.pixels, after.pixels);
    // Black and white: all eight band lines of the legend are inked (told apart
    // by their line styles), left of the band values.
    const Grey mono = ReadPnm(Output({"pcxtoppm", r.Path("RESULTS.PCX").string()}));
    ASSERT_EQ(mono.width, 640);
    int bands = 0;
    bool previous = false;
    for (int y = 62; y < 160; ++y) {  // below the four text lines
        bool inked = false;
        for (int x = 8; x < 45; ++x) inked = inked || mono.Dark(x, y);
        bands += inked && !previous;
        previous = inked;
    }
    EXPECT_EQ(bands, 8);
    // 16 grey levels: the bands in several greys.
    const Grey ps = RenderPostScript(r.Path("RESULTS.PS"), 72);
    ASSERT_EQ(ps.width, 612);
    const std::set<uint8_t> greys(ps.v.begin(), ps.v.end());
    EXPECT_GE(greys.size(), 4u);
}

TEST(HardCopy, PostScriptThroughASpooler) {
    HardCopyRun r;
    r.env["TAVRO_LPT2"] = "|cat > SPOOLED.PS";
    ASSERT_EQ(r.Run(HardCopyKeys(8, 2, 2, 1, "")), 0);
    const Grey g = RenderPostScript(r.Path("SPOOLED.PS"), 36);
    EXPECT_EQ(g.width, 306);
    EXPECT_EQ(g.height, 396);
    long dark = 0;
    for (uint8_t v : g.v) dark += v < 128;
    EXPECT_GT(dark, 200);
}

// Each failure shows its text in the message window and ends the utility after
// the VIEW menu: the key that answers "Press a key . . ." brings the model menu.
TEST(HardCopy, FailuresShowTheirTextEndTheUtilityAndLeaveNoPartialFile) {
    struct Case {
        const char* text;
        std::map<std::string, std::string> env;
        long limit;  // the file size limit in bytes, 0 none; a write past it fails
        std::string keys;
        const char* absent;  // a file that must not be there afterwards
    };
    const Case cases[] = {
        {"Cannot find printer files", {{"TAVRO_DATA_DIRS", ""}}, 0, HardCopyKeys(8, 1, 1, 1, ""), ""},
        // The plot file is opened first to see that it can be written; its
        // directory is missing.
        {"Directory not found", {}, 0, HardCopyKeys(8, 1, 5, 1, "NODIR/OUT"), "NODIR"},
        {"Directory not found", {}, 0, HardCopyKeys(12, 1, 5, 1, "NODIR/SUB/OUT.PNG"), "NODIR"},
        {"BGIPRT: Printer i/o error", {{"TAVRO_LPT1", "|exit 3"}}, 0, HardCopyKeys(8, 1, 1, 1, ""), ""},
        {"BGIPRT: File write error", {}, 400 * 512, HardCopyKeys(5, 4, 5, 1, "FULL"), "FULL"},
        {"BGIPRT: File write error", {}, 400 * 512, HardCopyKeys(5, 4, 5, 1, "OLD"), ""},
        {"Cannot save video image", {{"TAVRO_MEMORY", "150000"}}, 0, HardCopyKeys(8, 1, 5, 1, "MEM"), "MEM"},
        // The screen fits the budget, a 300-dpi page does not.
        {"BGIPRT: Insufficient Memory", {{"TAVRO_MEMORY", "1000000"}}, 0, HardCopyKeys(5, 4, 5, 1, "BIG"), "BIG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        HardCopyRun r;
        r.env = c.env;
        if (c.limit > 0) r.fileSize = {c.limit, true};
        WriteBytes(r.Path("OLD"), "old plot");
        ASSERT_EQ(r.Run(c.keys + "<snap error> <Enter> <snap ended> N <snap menu>"), 0);
        // The message window's client area starts at (439, 21) and is 241 high.
        const IndexedImage error = ReadIndexedPng(r.Path("snaps/error.png"));
        EXPECT_TRUE(ShowsText(error, 444, 21 + 241 - 20, c.text));
        EXPECT_TRUE(ShowsText(error, 444, 21 + 241 - 10, "Press a key . . ."));
        EXPECT_NE(r.Read("snaps/ended.txt").find("Save Beam Model File (Y/N) > "), std::string::npos);
        EXPECT_NE(r.Read("snaps/menu.txt").find("M odel Utility"), std::string::npos);
        if (*c.absent) {
            EXPECT_FALSE(fs::exists(r.Path(c.absent)));
        }
        EXPECT_EQ(r.Read("OLD"), "old plot");
    }
}

// A fatal signal in the middle of the job (the size limit's, as the output is
// written) leaves no empty output file from the dialog's test and no temporary.
TEST(HardCopy, ASignalDuringTheJobLeavesNoOutputFile) {
    HardCopyRun r;
    r.fileSize = {400 * 512, false};
    EXPECT_EQ(r.Run(HardCopyKeys(5, 4, 5, 1, "CUT") + "<Enter> N"), -1);  // ended by the signal
    EXPECT_FALSE(fs::exists(r.Path("CUT")));
    for (const auto& e : fs::directory_iterator(r.dir.path))
        EXPECT_EQ(e.path().filename().string().find(".~"), std::string::npos) << e.path();
}

// A failed hard copy ends the utility, but what was edited can still be saved:
// a node added in the model utility reaches the model file, and the load
// utility asks its save question too.
TEST(HardCopy, AFailedHardCopyEndsTheUtilityWithItsSaveQuestion) {
    HardCopyRun r;
    r.env["TAVRO_DATA_DIRS"] = "";  // no prolog: "Cannot find printer files"
    const std::string failing = HardCopyKeys(8, 1, 1, 1, "") + "<Enter> ";
    ASSERT_EQ(r.RunScript("A C FRAME3D <Enter> M N L 2 <Enter> 0,0,300 <Enter> 10,0,300 <Enter> 1 <Enter> <Esc> Q V " +
                          failing + "<snap model> Y L V " + failing + "<snap load> N Q Q"),
              0);
    EXPECT_NE(r.Read("snaps/model.txt").find("Save Beam Model File (Y/N) > "), std::string::npos);
    EXPECT_NE(r.Read("FRAME3D.Z3E").find("  10          TOTAL NUMBER OF NODES"), std::string::npos);
    EXPECT_NE(r.Read("snaps/load.txt").find("Save Beam Load File (Y/N) > "), std::string::npos);
}

}  // namespace

namespace {

// The eight colours a printed or screen pixel is read as: which of red, green
// and blue are near the strongest of them (bit 0 red, 1 green, 2 blue), black
// when all are dark. 0 black, 7 white or grey.
int Family(const Rgb& c) {
    const int top = std::max({c.r, c.g, c.b});
    if (top < 64) return 0;
    return (c.r * 4 >= top * 3 ? 1 : 0) | (c.g * 4 >= top * 3 ? 2 : 0) | (c.b * 4 >= top * 3 ? 4 : 0);
}

// The PaintJet's programmed palette (ESC * v # a # b # c # I) read from the job.
std::map<int, Rgb> ProgrammedPalette(const std::string& s) {
    std::map<int, Rgb> palette;
    for (size_t at = s.find("\x1B*v"); at != std::string::npos; at = s.find("\x1B*v", at + 1)) {
        int v[4] = {};
        if (std::sscanf(s.c_str() + at + 3, "%da%db%dc%dI", &v[0], &v[1], &v[2], &v[3]) == 4)
            palette[v[3]] = {uint8_t(v[0]), uint8_t(v[1]), uint8_t(v[2])};
    }
    return palette;
}

// The DeskJet's CMY palette of ESC * r -3 U.
const Rgb DeskJetCmy[8] = {{255, 255, 255}, {0, 255, 255}, {255, 0, 255}, {0, 0, 255},
                           {255, 255, 0},   {0, 255, 0},   {255, 0, 0},   {0, 0, 0}};

}  // namespace

TEST(HardCopy, ColourPrintsShowTheScreensColoursOnPaper) {
    // The load utility with constraints and loads shown (LOAD I.D. off): on the
    // screen elements and marks are green, the triad blue, constraints yellow
    // and loads red on black; each colour page shows the same colours on white
    // paper, with black for the frame and title.
    HardCopyRun r;
    ASSERT_EQ(r.RunScript("A C FRAME3D <Enter> L L <Alt-L> C L Q V <snap screen> " +
                          HardCopyKeys(6, 9, 5, 1, "DJ") + HardCopyKeys(7, 2, 5, 1, "PJ16") +
                          HardCopyKeys(7, 4, 5, 2, "PJ8") + "Q Q N Q Q"),
              0);
    const IndexedImage screen = ReadIndexedPng(r.Path("snaps/screen.png"));
    ASSERT_EQ(screen.width, 640);
    std::map<int, long> onScreen;
    for (int y = ViewTop; y <= ViewBottom; ++y)
        for (int x = ViewLeft; x <= ViewRight; ++x) ++onScreen[Family(PaletteRgb[screen.At(x, y) & 15])];
    std::set<int> screenColours;
    for (const auto& [family, count] : onScreen)
        if (family != 0 && family != 7 && count >= 20) screenColours.insert(family);
    EXPECT_EQ(screenColours, (std::set<int>{1, 2, 3, 4}));  // red, green, yellow, blue

    struct Case { const char* file; bool deskJet; };
    for (const Case c : {Case{"DJ", true}, Case{"PJ16", false}, Case{"PJ8", false}}) {
        SCOPED_TRACE(c.file);
        const std::string bytes = r.Read(c.file);
        const std::map<int, Rgb> programmed = ProgrammedPalette(bytes);
        const Bitmap page = DecodePcl(bytes);
        ASSERT_TRUE(page.ok);
        std::map<int, long> printed;
        int solidRows = 0;
        for (int y = 0; y < page.Height(); ++y) {
            bool anyPaper = false;
            for (int x = 0; x < page.Width(); ++x) {
                const uint8_t index = page.At(x, y);
                const Rgb rgb = c.deskJet ? DeskJetCmy[index & 7] : programmed.at(index);
                const int family = Family(rgb);
                ++printed[family];
                anyPaper = anyPaper || family == 7;
            }
            solidRows += !anyPaper;
        }
        // The page starts as paper: only the frame's thick lines and the title
        // bar's rows without letters are solid, not the margins.
        EXPECT_LT(solidRows, 12);
        long most = 0;
        int paper = -1;
        for (const auto& [family, count] : printed)
            if (count > most) most = count, paper = family;
        EXPECT_EQ(paper, 7);
        EXPECT_GT(printed[0], 200);  // frame and title in black
        std::set<int> pageColours;
        for (const auto& [family, count] : printed)
            if (family != 0 && family != 7 && count >= 20) pageColours.insert(family);
        EXPECT_EQ(pageColours, screenColours);
    }
}

namespace {

// A reader program run on a file of the run's directory; its standard output.
std::string ReaderOutput(const HardCopyRun& r, const std::string& program, std::vector<std::string> args) {
    args.insert(args.begin(), program);
    const Captured c = RunTool(args, {}, 60, r.dir.path);
    return c.outcome.exitCode == 0 ? c.output : "";
}

}  // namespace

TEST(HardCopy, PngAndPdfNamesGiveTheSamePageInThoseFormats) {
    HardCopyRun r;
    ASSERT_EQ(r.Run(HardCopyKeys(12, 2, 5, 1, "VIEW.PCX", "500") + HardCopyKeys(12, 2, 5, 1, "view.png", "500") +
                    HardCopyKeys(12, 1, 5, 1, "MONO.PCX") + HardCopyKeys(12, 1, 5, 1, "MONO.PNG") +
                    HardCopyKeys(8, 2, 5, 1, "VIEW.PS") + HardCopyKeys(8, 2, 5, 1, "VIEW.PDF") +
                    HardCopyKeys(8, 3, 5, 2, "A4.PDF") + HardCopyKeys(5, 1, 5, 1, "OTHER.PDF")),
              0);
    // The bitmap: a palette PNG (colour type 3) with the PCX's pixels.
    for (const auto& [pcx, png] : {std::pair{"VIEW.PCX", "VIEW.PNG"}, std::pair{"MONO.PCX", "MONO.PNG"}}) {
        SCOPED_TRACE(png);
        const std::string bytes = r.Read(png);
        ASSERT_GT(bytes.size(), 33u);
        EXPECT_EQ(bytes.substr(1, 3), "PNG");
        EXPECT_EQ(uint8_t(bytes[25]), 3);
        const Grey fromPcx = ReadPnm(ReaderOutput(r, "pcxtoppm", {pcx}));
        const Grey fromPng = ReadPnm(ReaderOutput(r, "pngtopnm", {png}));
        ASSERT_GT(fromPcx.width, 0);
        EXPECT_EQ(fromPng.width, fromPcx.width);
        EXPECT_EQ(fromPng.height, fromPcx.height);
        EXPECT_TRUE(fromPng.v == fromPcx.v);
        EXPECT_GT(std::count(fromPng.v.begin(), fromPng.v.end(), 255), 1000);
    }
    // PostScript: a one-page vector PDF on the same paper that renders as the
    // PostScript job does, and carries the window title as text.
    auto pdfInfo = [&](const char* file) {  // the lines of pdfinfo, blanks runs made one
        std::string info = ReaderOutput(r, "pdfinfo", {file}), out;
        for (char ch : info)
            if (!(ch == ' ' && !out.empty() && out.back() == ' ')) out += ch;
        return out;
    };
    const std::string info = pdfInfo("VIEW.PDF");
    EXPECT_NE(info.find("Pages: 1\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Page size: 612 x 792 pts"), std::string::npos) << info;
    EXPECT_NE(pdfInfo("A4.PDF").find("Page size: 595 x 842 pts"), std::string::npos);
    const std::string images = ReaderOutput(r, "pdfimages", {"-list", "VIEW.PDF"});
    EXPECT_EQ(std::count(images.begin(), images.end(), '\n'), 2) << images;  // the heading alone
    EXPECT_NE(ReaderOutput(r, "pdftotext", {"VIEW.PDF", "-"}).find("Bundled example"), std::string::npos);
    const Grey ps = RenderPostScript(r.Path("VIEW.PS"), 150);
    const Grey pdf = ReadPnm(ReaderOutput(r, "pdftoppm", {"-gray", "-r", "150", "-aa", "no", "-aaVector", "no", "VIEW.PDF"}));
    ASSERT_EQ(ps.width, 1275);
    ASSERT_EQ(pdf.width, ps.width);
    ASSERT_EQ(pdf.height, ps.height);
    // Each rendering's ink (any grey darker than the paper's) lies on the
    // other's, within two pixels.
    auto inkOn = [](const Grey& a, const Grey& b) {
        auto ink = [](const Grey& g, int x, int y) {
            return x >= 0 && y >= 0 && x < g.width && y < g.height && g.v[size_t(y) * g.width + x] < 200;
        };
        long inked = 0, matched = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                if (!ink(a, x, y)) continue;
                ++inked;
                bool near = false;
                for (int dy = -2; dy <= 2 && !near; ++dy)
                    for (int dx = -2; dx <= 2 && !near; ++dx) near = ink(b, x + dx, y + dy);
                matched += near;
            }
        return inked > 2000 ? double(matched) / inked : 0.0;
    };
    EXPECT_GT(inkOn(ps, pdf), 0.97);
    EXPECT_GT(inkOn(pdf, ps), 0.97);
    // Any other printer keeps its language whatever the name.
    EXPECT_EQ(r.Read("OTHER.PDF").substr(0, 2), "\x1B" "E");
}

TEST(HardCopy, EncapsulatedPictureIsBoundedByItsMarks) {
    // Without form feed the job is an EPS file: its BoundingBox is the picture's
    // extent as Ghostscript measures what the job paints, not the printable area.
    HardCopyRun r;
    ASSERT_EQ(r.Run(HardCopyKeys(8, 1, 5, 1, "HALF.EPS", "4", "N") + HardCopyKeys(8, 3, 5, 2, "WIDE.EPS", "5", "N")), 0);
    for (const char* file : {"HALF.EPS", "WIDE.EPS"}) {
        SCOPED_TRACE(file);
        const std::string job = r.Read(file);
        EXPECT_EQ(job.substr(0, 24), "%!PS-Adobe-3.0 EPSF-3.0\n");
        int ours[4] = {};
        const size_t at = job.find("%%BoundingBox: ");
        ASSERT_NE(at, std::string::npos);
        ASSERT_EQ(std::sscanf(job.c_str() + at, "%%%%BoundingBox: %d %d %d %d", &ours[0], &ours[1], &ours[2], &ours[3]), 4);
        const Captured gs =
            RunTool({"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=bbox", file}, {}, 60, r.dir.path);
        ASSERT_EQ(gs.outcome.exitCode, 0);
        const std::string& measured = gs.errors;  // the bbox device reports on standard error
        int marks[4] = {};
        ASSERT_EQ(std::sscanf(measured.c_str(), "%%%%BoundingBox: %d %d %d %d", &marks[0], &marks[1], &marks[2], &marks[3]), 4)
            << measured;
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(ours[k], marks[k], 2) << k;
        // A picture 4 or 5 inches wide and a little taller, not the 8 x 10 inch area.
        EXPECT_LT(std::max(ours[2] - ours[0], ours[3] - ours[1]), 6 * 72);
    }
}
