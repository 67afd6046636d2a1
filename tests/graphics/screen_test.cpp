/*
 * Runs the graphics screen on a fake display and checks it by reading pixels, text rows and shared
 * state. Most tests enter the screen with a card number and queued events, act, and leave again.
 * Window records, device colours, the mouse and the model are shared by the whole program, so
 * tests that change them set them up or put them back themselves. Expected positions follow from
 * the window corners, the one-pixel border and the nine-pixel title bar.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "graphics/model_draw.h"
#include "graphics/screen.h"
#include "graphics/view.h"
#include "model/records.h"
#include "graphics/startup.h"
#include "platform/dos_system.h"
#include "platform/graph.h"
#include "platform/raster.h"
#include "tests/ui/fake_display.h"
#include "ui/console.h"
#include "ui/flags.h"
#include "ui/graphic_window.h"
#include "ui/graphic_window_device.h"
#include "ui/menu.h"

namespace {

// Opens the utility screen with the given card on a fresh fake display.
bool Enter(int card, std::vector<FakeEvent> events = {}) {
    setenv("TAVRO_HOME", TAVRO_TEST_BIN_DIR, 1);
    MemReset(1 << 24);
    UseDisplay(std::move(events));
    ResetOutputDevice();
    // SelectDriver can overwrite the setting it is given, so it gets a local copy.
    int32_t setting = card;
    SelectDriver(setting);
    return EnterGraphicsScreen("BANNER", "model title", "", "");
}

struct Corners {
    int x1, y1, x2, y2;
};
Corners Of(const TitledWindow& w) { return {w.x1, w.y1, w.x2, w.y2}; }
bool operator==(const Corners& a, const Corners& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

int Pixel(int x, int y) { return ScreenRaster().At(x, y); }

TEST(UtilityScreen, VgaLayoutFrameAndTitleColours) {
    ASSERT_TRUE(Enter(9));
    EXPECT_EQ(ScreenRaster().width, 640);
    EXPECT_EQ(ScreenRaster().height, 480);
    EXPECT_TRUE(Of(ViewWindow) == (Corners{0, 11, 435, 479}));
    EXPECT_TRUE(Of(MessageWindow) == (Corners{438, 11, 639, 263}));
    EXPECT_TRUE(Of(MenuWindow) == (Corners{438, 265, 639, 479}));
    // The border takes 2 from both sizes and the title bar another 9 from the height, which gives
    // 199 by 241.
    EXPECT_EQ(MessageWindow.innerWidth, 639 - 438 - 2);
    EXPECT_EQ(MessageWindow.innerHeight, 263 - 11 - 2 - 9);
    // Banner bar magenta across the top; window title bars in the drawing colour;
    // the frame below the bar.
    EXPECT_EQ(Pixel(2, 2), 5);
    EXPECT_EQ(Pixel(639, 0), 5);
    EXPECT_EQ(Pixel(1, 12), 15);
    EXPECT_EQ(Pixel(0, 100), 15);
    EXPECT_EQ(Pixel(435, 100), 15);
    EXPECT_EQ(Pixel(100, 479), 15);
    EXPECT_EQ(Pixel(100, 100), 0);
    EXPECT_EQ(Pixel(437, 100), 0);  // the gap between the windows
    const UiColours& ui = CurrentUiColours();
    EXPECT_EQ(ui.titleBar, 5);
    EXPECT_EQ(ui.keyLetterBar, 4);
    EXPECT_EQ(ui.menuText, 2);
    LeaveGraphicsScreen();
    EXPECT_TRUE(Graphics().textMode);
    EXPECT_FALSE(ViewWindow.exists);
}

TEST(UtilityScreen, MonochromeCardsUseReverseVideo) {
    ASSERT_TRUE(Enter(7));
    EXPECT_EQ(ScreenRaster().width, 720);
    EXPECT_EQ(ScreenRaster().height, 348);
    // Emphasis here comes from swapping the two colours: title text and key letters take the
    // background colour, and the bar behind key letters takes the foreground.
    const UiColours& ui = CurrentUiColours();
    const DeviceColours& dc = CurrentDeviceColours();
    EXPECT_EQ(ui.titleBar, dc.foreground);
    EXPECT_EQ(ui.titleText, dc.background);
    EXPECT_EQ(ui.keyLetter, dc.background);
    EXPECT_EQ(ui.keyLetterBar, dc.foreground);
    EXPECT_EQ(Pixel(2, 2), Pixel(0, 100));  // the bar is in the frame's colour
    LeaveGraphicsScreen();
}

TEST(UtilityScreen, CardSettingsAndDetection) {
    struct Case {
        int32_t setting;
        int driver, mode;
        int32_t stored;
    } cases[] = {{9, 9, 2, 9}, {3, 3, 1, 3}, {7, 7, 0, 7}, {0, 9, 2, 0}, {42, 9, 2, 0}, {-1, 9, 2, 0}};
    for (const Case& c : cases) {
        int32_t s = c.setting;
        SelectDriver(s);
        EXPECT_EQ(Graphics().driver, c.driver) << c.setting;
        EXPECT_EQ(Graphics().mode, c.mode) << c.setting;
        EXPECT_EQ(s, c.stored) << c.setting;
    }
    EXPECT_EQ(CardName(0), "Auto Detect");
    EXPECT_EQ(CardName(10), "PC3270 mono");
    EXPECT_EQ(CardName(11), "");
}

TEST(UtilityScreen, MemoryThreshold) {
    // The limits lie one byte apart: 20480 bytes are just enough to enter, and 20479 must be
    // refused with a message on the text screen.
    for (size_t limit : {size_t(20479), size_t(20480)}) {
        setenv("TAVRO_HOME", TAVRO_TEST_BIN_DIR, 1);
        UseDisplay({K(' ')});
        MemReset(limit);
        int32_t s = 9;
        SelectDriver(s);
        bool entered = EnterGraphicsScreen("B", "", "", "");
        EXPECT_EQ(entered, limit == 20480) << limit;
        if (entered) {
            LeaveGraphicsScreen();
        } else {
            EXPECT_TRUE(ErrorShown);
            EXPECT_EQ(Screen().RowText(25).substr(0, 32), "Not enough memory for operation!");
        }
    }
    // The small budget would otherwise stay in force after this test.
    MemReset(1 << 24);
}

TEST(UtilityScreen, NoGraphicsDisplayKeepsTheTextScreen) {
    setenv("TAVRO_HOME", TAVRO_TEST_BIN_DIR, 1);
    MemReset(1 << 24);
    FakeDisplay& d = UseDisplay({K(' ')});
    // The display has to refuse graphics before the screen is entered, so this test does its own
    // setup instead of calling Enter.
    d.graphics = false;
    EXPECT_FALSE(EnterGraphicsScreen("B", "", "", ""));
    EXPECT_TRUE(ErrorShown);
    EXPECT_EQ(Screen().RowText(23).substr(0, 3), ">> ");
    EXPECT_EQ(Screen().RowText(25).substr(0, 32), ">> Could not initialize graphic.");
    EXPECT_TRUE(Graphics().textMode);
}

TEST(TitledWindows, LongTitleShowsOnlyItsLeadingCharacters) {
    ASSERT_TRUE(Enter(9));
    TitledWindow w;
    ASSERT_TRUE(CreateTitledWindow(w, 100, 100, 201, 200, 9, 1, std::string(40, 'W')));
    // The title is white-on-bar reversed: find the extent of its background pixels.
    int first = -1, last = -1;
    // Rows 101 to 108 lie inside the title bar, below the top border, so background pixels found
    // here belong to the letters.
    for (int x = 100; x <= 201; ++x)
        for (int y = 101; y < 109; ++y)
            if (Pixel(x, y) == 0) {
                if (first < 0) first = x;
                last = x;
            }
    int shown = w.innerWidth / DigitWidth();  // 99 / 8 = 12 characters
    EXPECT_EQ(shown, 12);
    ASSERT_GE(first, 0);
    // Forty letters would need 320 pixels. Twelve cells take 96, and a glyph need not fill its
    // cell, so the extent may be at most 96 but must exceed the 88 of eleven letters.
    EXPECT_LE(last - first + 1, shown * 8);
    EXPECT_GT(last - first + 1, (shown - 1) * 8);
    DestroyTitledWindow(w);
    LeaveGraphicsScreen();
}

TEST(MessageArea, GraphicErrorShowsTwoLinesAndResetsTheDevice) {
    ASSERT_TRUE(Enter(9, {K(Key::Left)}));
    // The error arrives as if during printer output, with other colours set. The device must go
    // back to the screen, with foreground 15, for the message to be seen.
    CurrentOutputDevice().printer = 5;
    CurrentOutputDevice().mode = 2;
    CurrentDeviceColours() = {1, 0};
    ShowGraphicError("File not found");
    EXPECT_TRUE(ErrorShown);
    EXPECT_EQ(CurrentOutputDevice().printer, 0);
    EXPECT_EQ(CurrentOutputDevice().mode, 0);
    EXPECT_EQ(CurrentDeviceColours().foreground, 15);
    // Text one line above "Press a key . . ." in the message window's client area.
    auto inked = [](int row) {
        // Rows count from the top of the client area, below title bar and border. With a height of
        // 241 the two lines start at 221 and 231, and the band from 201 must stay blank.
        int top = MessageWindow.y1 + MessageWindow.titleHeight + MessageWindow.border;
        for (int x = MessageWindow.x1 + 5; x < MessageWindow.x1 + 100; ++x)
            for (int y = top + row; y < top + row + 8; ++y)
                if (Pixel(x, y) == 15) return true;
        return false;
    };
    EXPECT_TRUE(inked(MessageWindow.innerHeight - 20));
    EXPECT_TRUE(inked(MessageWindow.innerHeight - 10));
    EXPECT_FALSE(inked(MessageWindow.innerHeight - 40));
    LeaveGraphicsScreen();
}

TEST(MessageArea, ConsoleErrorsGoToTheMessageWindowWhileGraphicsAreOpen) {
    // One key is queued for each of the two messages.
    ASSERT_TRUE(Enter(9, {K(' '), K(' ')}));
    ShowError("Disk read error");
    EXPECT_TRUE(ErrorShown);
    EXPECT_EQ(Screen().RowText(25), std::string(80, ' '));
    LeaveGraphicsScreen();
    ShowError("Disk read error");  // the text screen again
    EXPECT_EQ(Screen().RowText(25).substr(0, 15), "Disk read error");
}

TEST(TitledWindows, PrinterFramesAreThick) {
    ASSERT_TRUE(Enter(9));
    for (int printer : {0, 8}) {
        CurrentOutputDevice().printer = printer;
        CurrentOutputDevice().mode = 1;
        ResetDrawing(printer != 0);
        // The same window is drawn twice, so the first pass must be wiped before its pixels are
        // compared again.
        gr::ClearDevice();
        TitledWindow w;
        ASSERT_TRUE(CreateTitledWindow(w, 100, 100, 300, 300, 9, 1, "T"));
        int ink = printer == 0 ? 15 : 1;  // PostScript mode 1 draws in colour 1
        EXPECT_EQ(Pixel(100, 200), ink) << printer;
        // The thick frame is centred on the window's edge, so for a left edge at 100 it also
        // covers 99, which the screen's thin frame leaves blank.
        EXPECT_EQ(Pixel(99, 200), printer == 0 ? 0 : ink) << printer;  // three pixels wide
        DestroyTitledWindow(w);
    }
    ResetOutputDevice();
    LeaveGraphicsScreen();
}

// Pixels the beam triads of a one-element model add to the view window.
int TriadPixels(double x2, double y2, double z2) {
    ModelData& m = Model();
    ReleaseAll();
    m.nodes[1] = CreateNode({5, 5, 5});
    m.nodes[2] = CreateNode({x2, y2, z2});
    m.elements[1] = CreateElement(1, 2, 1, 1, 1, 0);
    m.nodeCount = 2;
    m.elementCount = 1;
    CreateViewState();
    FitView();
    Layers()[Layer::BeamTriads] = true;
    // Taken after the view is fitted and the layer switched on, so that the difference comes from
    // DrawBeamTriads alone. A pixel redrawn in its old colour does not count.
    const Raster before = ScreenRaster();
    DrawBeamTriads();
    int changed = 0;
    for (int y = 0; y < before.height; ++y)
        for (int x = 0; x < before.width; ++x) changed += before.At(x, y) != Pixel(x, y);
    Layers()[Layer::BeamTriads] = false;
    ReleaseAll();
    return changed;
}

TEST(BeamTriads, AZeroLengthElementHasNone) {
    ASSERT_TRUE(Enter(0));
    EXPECT_GT(TriadPixels(15, 5, 5), 0);
    // Both nodes now lie at (5, 5, 5), so the element has no direction from which to derive axes.
    EXPECT_EQ(TriadPixels(5, 5, 5), 0);
    LeaveGraphicsScreen();
}

TEST(Crosshair, StopsAtTheClientAreaEdges) {
    ASSERT_TRUE(Enter(9));
    SetClientViewport(ViewWindow, false);
    Raster before = ScreenRaster();
    Crosshair c;
    int w = ViewWindow.innerWidth, h = ViewWindow.innerHeight;
    ASSERT_TRUE(CreateCrosshair(c, w / 2, h / 2, 10, 20, 50));
    // The moves build on each other. The centre stays 10 pixels, the arm length, inside the
    // limits: in a client area of 433 by 457 the third move ends at (423, 447) and the fourth at
    // (420, 443).
    struct Move {
        int dx, dy, x, y;
    } moves[] = {
        {-1000, 0, 1 + 10, h / 2}, {0, -1000, 11, 11}, {5000, 5000, w - 10, h - 10}, {-3, -4, w - 13, h - 14},
    };
    for (const Move& m : moves) {
        MoveCrosshair(c, m.dx, m.dy, 1, 1, w, h);
        EXPECT_EQ(c.x, m.x);
        EXPECT_EQ(c.y, m.y);
    }
    DestroyCrosshair(c);
    EXPECT_EQ(ScreenRaster().pixels, before.pixels);  // everything put back
    LeaveGraphicsScreen();
}

TEST(Crosshair, TracksNavigationKeysWithSteps) {
    // Del takes the step from 20 to 19 and the two Ins bring it to 21, the limit passed to
    // CreateCrosshair. The letter x moves nothing, Home moves along both axes, and Enter accepts,
    // leaving the centre at (198, 200).
    std::vector<FakeEvent> keys = Keys({Key::Del, Key::Right, Key::Ins, Key::Ins, Key::Down, 'x',
                                        Key::Home, Key::Enter});
    ASSERT_TRUE(Enter(9, keys));
    SetClientViewport(ViewWindow, false);
    Crosshair c;
    ASSERT_TRUE(CreateCrosshair(c, 200, 200, 10, 20, 21));
    EXPECT_TRUE(TrackCrosshair(c, 1, 1, 434, 447));
    // step 19 right, 21 down (capped), 21 up-left
    EXPECT_EQ(c.x, 200 + 19 - 21);
    EXPECT_EQ(c.y, 200 + 21 - 21);
    DestroyCrosshair(c);
    // A new display replaces the event queue while the graphics screen stays open. Esc must end
    // tracking with false even after a move.
    UseDisplay(Keys({Key::Up, Key::Esc}));
    ASSERT_TRUE(CreateCrosshair(c, 200, 200, 10, 20, 50));
    EXPECT_FALSE(TrackCrosshair(c, 1, 1, 434, 447));
    DestroyCrosshair(c);
    LeaveGraphicsScreen();
}

}  // namespace

namespace {

TEST(PointAtSpot, MouseOrCrosshair) {
    struct Case {
        const char* what;
        bool mouse;
        std::vector<FakeEvent> events;
        bool picked;
        int x, y;
        bool held = false;
    } cases[] = {
        {"left button picks", true, {Left(101, 121)}, true, 100, 100},
        {"the menu's click is not a pick", true, {Left(5, 5), Released(5, 5), Left(101, 121)}, true, 100, 100, true},
        {"right button cancels", true, {Right(101, 121)}, false, 0, 0},
        {"Esc cancels the mouse too", true, {K(Key::Esc)}, false, 0, 0},
        {"crosshair from the centre", false, {K(Key::Left), K(Key::Enter)}, true, 433 / 2 - 20, 457 / 2},
        {"crosshair cancelled", false, {K(Key::Esc)}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Enter(9, c.events));
        // Enter installs a new fake display on each round, so it can be fetched and given its
        // mouse only afterwards.
        FakeDisplay& d = static_cast<FakeDisplay&>(CurrentBackend());
        d.mouse = c.mouse;
        UseMouse(c.mouse);
        Mouse().textCoords = false;
        // With the button already down, the press at (5, 5) continues the old click. Only the
        // press after the release may count as a pick.
        d.last.left = c.held;  // the menu's click still down
        int x = 0, y = 0;
        EXPECT_EQ(PointAtSpot(x, y), c.picked);
        if (c.picked) {
            EXPECT_EQ(x, c.x);
            EXPECT_EQ(y, c.y);
        }
        LeaveGraphicsScreen();
    }
}

}  // namespace
