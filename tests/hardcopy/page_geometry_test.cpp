// The print window on the page, the driver behind each printer mode, the mode
// number composed for it, the page sizes, stroked text scaled to a height, and
// the screen image that must fit the memory budget.
#include <gtest/gtest.h>

#include "hardcopy/hard_copy.h"
#include "hardcopy/printer_drivers.h"
#include "hardcopy/printer_registry.h"
#include "hardcopy/screen_image.h"
#include "platform/dos_system.h"
#include "platform/graph.h"
#include "platform/raster.h"
#include "ui/text_height.h"

namespace {

// The VGA view window is 435 x 468 pixels between its corners, square pixels.
TEST(PrintWindow, WidestFirstThenNarrowedByTenPixelsUntilTheHeightFits) {
    struct Case {
        int maxX, maxY;
        double size, maxSize, aspect;
        int x2, y2, title;
    };
    const Case cases[] = {
        // Letter portrait at 300 dpi: the page less a pixel, the height fits at once.
        {2399, 2999, 8, 8, 1.0, 2398, 2579, 52},
        // Half the size: half the width.
        {2399, 2999, 4, 8, 1.0, 1199, 1289, 26},
        // Letter landscape: 3000 wide but only 2400 high, narrowed in steps of 10.
        {2999, 2399, 10, 10, 1.0, 2228, 2396, 48},
        // 120 x 144 dpi: pixels 1.2 times as wide as high.
        {958, 1439, 7.99, 7.99, 1.2, 957, 1234, 25},
    };
    for (const Case& c : cases) {
        const PrintWindow w = PrintWindowFor(c.maxX, c.maxY, c.size, c.maxSize, c.aspect, 435, 468, 1.0);
        EXPECT_EQ(w.x2, c.x2) << c.maxX << " " << c.size;
        EXPECT_EQ(w.y2, c.y2) << c.maxX << " " << c.size;
        EXPECT_EQ(w.titleHeight, c.title) << c.maxX << " " << c.size;
        EXPECT_LE(w.y2, c.maxY);
    }
}

TEST(PrinterDrivers, DriverAndBaseModeOfEveryPrinter) {
    struct Case {
        int printer, mode;
        const char* driver;
        int base;
    };
    const Case cases[] = {
        {1, 1, "EP9PIN3", 0},   {1, 7, "EP9CLR3", 0},   {1, 12, "EP9CLR3", 5},  {2, 2, "EP24PIN3", 2},
        {2, 3, "EP24PIN3", 1},  {2, 11, "EP24CLR3", 3}, {3, 6, "EP9PIN3", 5},   {3, 7, "", -1},
        {4, 4, "X243", 3},      {5, 5, "HPLJA43", 0},   {6, 4, "HPLJ23", 3},    {6, 16, "DJ500C3", 7},
        {7, 4, "HPPJ3", 3},     {8, 4, "PSBGI3", 3},    {9, 4, "HP74753", 3},   {10, 5, "HP75853", 5},
        {10, 7, "HP75853", 7},  {11, 1, "HP74753", 4},  {12, 2, "BITMAP3", 0},  {13, 1, "", -1},
        {5, 0, "", -1},
    };
    for (const Case& c : cases) {
        const DriverChoice d = DriverFor(c.printer, c.mode);
        EXPECT_EQ(d.name, c.driver) << c.printer << "/" << c.mode;
        EXPECT_EQ(d.baseMode, c.base) << c.printer << "/" << c.mode;
        if (c.base >= 0) {
            EXPECT_TRUE(PageFormatFor(d.name, d.baseMode).has_value()) << c.printer << "/" << c.mode;
        }
    }
}

TEST(PrinterDrivers, ComposedModeNumbersAndWhatTheDriverReadsBack) {
    struct Case {
        int base, port, orientation;
        bool formFeed;
        int mode;
        const char* portName;
    };
    const Case cases[] = {
        {0, 1, 1, true, 0, "LPT1"},   {3, 2, 1, true, 35, "LPT2"},   {1, 3, 2, true, 25, "COM1"},
        {2, 4, 2, false, 186, "COM2"}, {5, 5, 1, false, 133, "LPT1"},
    };
    for (const Case& c : cases) {
        const int mode = ComposeDriverMode(c.base, c.port, c.orientation, c.formFeed);
        EXPECT_EQ(mode, c.mode);
        const DriverMode d = DecodeDriverMode(mode);
        EXPECT_EQ(d.base, c.base);
        EXPECT_EQ(d.landscape, c.orientation == 2);
        EXPECT_EQ(d.formFeed, c.formFeed);
        EXPECT_EQ(d.port, c.portName);
    }
}

TEST(PrinterDrivers, PagePixelsTurnWithTheirResolutionsInLandscape) {
    std::optional<PageFormat> format = PageFormatFor("EP9PIN3", 1);  // 120 x 144 dpi, 7.99 x 10 inches
    ASSERT_TRUE(format);
    int w = 0, h = 0;
    PagePixels(*format, DecodeDriverMode(1), w, h);
    EXPECT_EQ(w, 959);
    EXPECT_EQ(h, 1440);
    PagePixels(*format, DecodeDriverMode(1 + 16), w, h);
    EXPECT_EQ(w, 1440);
    EXPECT_EQ(h, 959);
    format = PageFormatFor("HP75853", 7);  // E size fits the 16-bit window corners
    ASSERT_TRUE(format);
    PagePixels(*format, DecodeDriverMode(7 + 16), w, h);
    EXPECT_LT(w, 16000);
    EXPECT_LT(h, 16000);
}

class GraphicsOpen : public ::testing::Test {
protected:
    void SetUp() override {
        int driver = gr::VGA, mode = 2;
        gr::OpenGraph(driver, mode, std::string(TAVRO_TEST_BIN_DIR) + "/");
        ASSERT_EQ(gr::GraphResult(), gr::Ok);
    }
    void TearDown() override {
        gr::CloseGraph();
        MemReset();
    }
};

TEST_F(GraphicsOpen, TextHeightScalesTheStrokedFontWithTheAspect) {
    for (int h : {7, 20, 52}) {
        gr::SetAspectRatio(10000, 10000);
        gr::SetTextStyle(gr::SmallFont, gr::HorizDir, gr::UserCharSize);
        SetTextHeight(h);
        EXPECT_NEAR(gr::TextHeight("H"), h, 1) << h;
        const int square = gr::TextWidth("HHHH");
        // Pixels twice as wide as high: text half as many pixels wide.
        gr::SetAspectRatio(20000, 10000);
        SetTextHeight(h);
        EXPECT_NEAR(gr::TextHeight("H"), h, 1) << h;
        EXPECT_NEAR(gr::TextWidth("HHHH"), square / 2.0, 2) << h;
    }
}

TEST_F(GraphicsOpen, ScreenImageComesBackStripByStripOrFailsWithoutMemory) {
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; x += 7) gr::PutPixel(x, y, (x + y) % 16);
    const std::vector<uint8_t> before = ScreenRaster().pixels;
    ScreenImage image;
    ASSERT_TRUE(SaveScreenImage(image).Ok());
    EXPECT_EQ(image.StripCount(), 4);  // 120 rows of four planes stay under 64 kB
    gr::ClearDevice();
    RestoreScreenImage(image);
    EXPECT_EQ(ScreenRaster().pixels, before);

    MemReset(100000);
    EXPECT_EQ(SaveScreenImage(image).Text(), "Cannot save video image");
    EXPECT_EQ(MemAvail(), 100000u);  // nothing kept from the failed tries
}

}  // namespace
