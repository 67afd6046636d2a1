// The displaced shape, the animation frames and the diagrams drawn on the
// emulated screen, with the results read from a results file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <span>

#include "graphics/model_draw.h"
#include "graphics/result_palette.h"
#include "graphics/screen.h"
#include "graphics/startup.h"
#include "graphics/view.h"
#include "graphics/view_start.h"
#include "platform/dos_system.h"
#include "platform/graph.h"
#include "platform/raster.h"
#include "plotutil/animation.h"
#include "plotutil/displaced_shape.h"
#include "plotutil/plot_session.h"
#include "plotutil/result_diagram.h"
#include "tests/support/temp_dir.h"
#include "tests/plotutil/plot_fixture.h"
#include "tests/ui/fake_display.h"
#include "ui/flags.h"
#include "ui/graphic_window.h"
#include "ui/graphic_window_device.h"
#include "ui/ui_session.h"

namespace {

// A horizontal cantilever of one beam, length 10; the tip moves 1 up in Y.
ResultModel Cantilever() {
    ResultModel r;
    r.nodes = {{0, 0, 0}, {10, 0, 0, {0, 1, 0, 0, 0, 0}}};
    r.elements = {{1, 2, 1}};
    return r;
}

class PlotScreen : public ::testing::Test {
protected:
    TempDir dir;
    FakeDisplay* display = nullptr;

    // Reads the results, opens the screen with the card, fits and draws.
    void Open(const ResultModel& r, std::vector<FakeEvent> keys = {}, int card = 9) {
        setenv("TAVRO_HOME", TAVRO_TEST_BIN_DIR, 1);
        MemReset(1 << 26);
        ResetGraphicsSession();
        ResetUiSession();
        ResetPlotSession();
        display = &UseDisplay(std::move(keys));
        int32_t setting = card;
        SelectDriver(setting);
        ASSERT_TRUE(LoadResults(dir.path.string(), r));
        ASSERT_TRUE(EnterGraphicsScreen("PLOT", r.title, "", ""));
        RegisterResultPainters();
        StartView();
    }
    void TearDown() override {
        if (gr::GraphOpen()) LeaveGraphicsScreen();
        MemReset(1 << 26);
        ReleaseAll();
        Model().nodeCount = Model().elementCount = 0;
    }
    // The screen pixel of a model point.
    static int At(double x, double y, double z = 0) {
        const Pixel p = Project(View(), {x, y, z});
        return ScreenRaster().At(1 + p.x, 21 + p.y);
    }
    // The animation's window and frame rectangle for factor f, memory to spare.
    static FrameRect Fitted(double f) {
        SetMotionWindow(View(), f);
        FrameRect rect;
        EXPECT_TRUE(FitFrameToBudget(View(), f, 1 << 20, rect));
        return rect;
    }
    // True when the colour shows within `r` pixels of a model point.
    static bool Near(double x, double y, int colour, int r = 3) {
        const Pixel p = Project(View(), {x, y, 0});
        for (int dy = -r; dy <= r; ++dy)
            for (int dx = -r; dx <= r; ++dx)
                if (ScreenRaster().At(1 + p.x + dx, 21 + p.y + dy) == colour) return true;
        return false;
    }
};

TEST_F(PlotScreen, DisplaceOffersTheSuggestedFactorAndDrawsAtTheDisplacedPositions) {
    // Longest element 10; the extremes DX 0.03 (node 2) and DY 0.04 (node 3) give 50.
    ResultModel r;
    r.nodes = {{0, 0, 0}, {10, 0, 0, {0.03, 0, 0, 0, 0, 0}}, {10, 5, 0, {0, 0.04, 0, 0, 0, 0}}};
    r.elements = {{1, 2, 1}, {2, 3, 0}};
    Open(r, {K(Key::Enter)});
    EXPECT_DOUBLE_EQ(SuggestedFactor(), 50);
    ToggleDisplacedShape();
    EXPECT_FALSE(EscPressed);
    EXPECT_TRUE(Layers()[Layer::DisplacedShape]);
    EXPECT_DOUBLE_EQ(DisplacedFactor(), 50);
    // Element 2 displaced: from (11.5, 0) to (10, 7); its middle is white.
    EXPECT_EQ(At(10.75, 3.5), 15);
    EXPECT_EQ(At(10, 2.5), 2);  // the element itself stays
    // Off again: no prompt, the displaced lines are erased.
    ToggleDisplacedShape();
    EXPECT_FALSE(Layers()[Layer::DisplacedShape]);
    EXPECT_EQ(At(10.75, 3.5), 0);
    EXPECT_TRUE(display->events.empty());
}

TEST_F(PlotScreen, EscAtTheFactorLeavesTheLayerOff) {
    Open(Cantilever(), {K(Key::Esc)});
    ToggleDisplacedShape();
    EXPECT_TRUE(EscPressed);
    EXPECT_FALSE(Layers()[Layer::DisplacedShape]);
    EXPECT_DOUBLE_EQ(DisplacedFactor(), 100);
}

// Puts image i into the frame rectangle of the view window.
void Show(FrameImages& images, const FrameRect& rect, int i) {
    SetClientViewport(ViewWindow, false);
    gr::PutImage(rect.x1, rect.y1, std::span<const uint8_t>(images.Data(i - 1), images.Size()),
                 gr::CopyPut);
}

TEST_F(PlotScreen, TwoFramesAlternateTheShapeAtRestAndFullyDisplaced) {
    Open(Cantilever());
    const double f = 3;
    const FrameRect rect = Fitted(f);
    FrameImages images;
    ASSERT_EQ(images.Take(2, gr::ImageSize(rect.x1, rect.y1, rect.x2, rect.y2)), 2);
    ASSERT_TRUE(SaveFrames(images, rect, f));
    for (long k = 0; k < 4; ++k) {
        const int i = PlaybackImage(k, 2);
        SCOPED_TRACE(i);
        Show(images, rect, i);
        // At rest the middle of the beam is at (5, 0); fully displaced at (5, 1.5).
        EXPECT_EQ(Near(5, 0, 2, 1), i == 1);
        EXPECT_EQ(Near(5, 1.5, 2, 1), i == 2);
    }
}

TEST_F(PlotScreen, FramesThatMemoryCutShortStillRunFromRestToFull) {
    Open(Cantilever());
    const double f = 3;
    const FrameRect rect = Fitted(f);
    const unsigned size = gr::ImageSize(rect.x1, rect.y1, rect.x2, rect.y2);
    MemReset(3 * size + size / 2);
    FrameImages images;
    ASSERT_EQ(images.Take(5, size), 3);
    EXPECT_LT(MemAvail(), size_t(size));
    ASSERT_TRUE(SaveFrames(images, rect, f));
    const double middle[3] = {0, 0.75, 1.5};
    for (int i = 1; i <= 3; ++i) {
        Show(images, rect, i);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(Near(5, middle[k], 2, 1), k == i - 1) << i << "," << k;
    }
    images.Release();
    EXPECT_EQ(MemAvail(), size_t(3 * size + size / 2));
}

TEST_F(PlotScreen, ShortMemoryShrinksTheFrameAndTheViewComesBack) {
    Open(Cantilever());
    const double f = 3;
    ViewState wide = View();
    SetMotionWindow(wide, f);
    FrameRect full;
    ASSERT_TRUE(FitFrameToBudget(wide, f, 1 << 20, full));
    const unsigned fullSize = gr::ImageSize(full.x1, full.y1, full.x2, full.y2);
    ViewState tight = View();
    SetMotionWindow(tight, f);
    FrameRect small;
    ASSERT_TRUE(FitFrameToBudget(tight, f, fullSize / 4, small));
    EXPECT_LT(gr::ImageSize(small.x1, small.y1, small.x2, small.y2), fullSize / 4);
    EXPECT_LT(small.x2 - small.x1, full.x2 - full.x1);
    EXPECT_GT(tight.x1 - tight.x0, wide.x1 - wide.x0);

    // The whole command on a budget of two such frames: the key ends the
    // playback and is not left for the menu; the view is as before.
    const ViewState before = View();
    MemReset(fullSize / 2);
    display->events = {K(Key::Enter), K('2'), K(Key::Enter), K('x')};
    Animate();
    EXPECT_FALSE(ErrorShown);
    EXPECT_TRUE(display->events.empty());
    EXPECT_NEAR(View().x0, before.x0, 1e-9);
    EXPECT_NEAR(View().x1, before.x1, 1e-9);
    EXPECT_NEAR(View().y0, before.y0, 1e-9);
    EXPECT_NEAR(View().y1, before.y1, 1e-9);
    EXPECT_EQ(At(5, 0), 2);
}

TEST_F(PlotScreen, NoMemoryForEvenOnePixelEndsTheAnimationCleanly) {
    Open(Cantilever());
    const ViewState before = View();
    MemReset(20);
    display->events = {K(Key::Enter), K('2'), K(Key::Enter), K(' ')};
    Animate();
    EXPECT_TRUE(ErrorShown);  // "Not enough memory for operation!" was shown and a key taken
    EXPECT_TRUE(display->events.empty());
    EXPECT_NEAR(View().x0, before.x0, 1e-9);
    EXPECT_NEAR(View().y1, before.y1, 1e-9);
    EXPECT_EQ(At(5, 0), 2);
}

// Four beams along X; stresses chosen per component to show the bands and
// the node the legend names.
ResultModel Beams() {
    ResultModel r;
    r.nodes = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}};
    r.elements = {{1, 2, 1}, {2, 3, 1}, {3, 4, 1}};
    r.elements[0].stress[0] = -80, r.elements[0].stress[1] = 25;  // axial
    r.elements[2].stress[0] = 40, r.elements[2].stress[1] = -10;
    r.elements[1].stress[2] = 5, r.elements[1].stress[3] = -5;    // shear y: a tie
    r.elements[2].stress[4] = 1, r.elements[2].stress[5] = -2;    // shear z
    r.elements[0].load[0] = 7;                                    // axial load
    return r;
}

TEST_F(PlotScreen, AxialStressBandsLegendAndHighlightedMaximum) {
    Open(Beams());
    DrawResultDiagram(ResultKind::Stress, 0);
    // R1 bands: 8 is light red (12), 3 cyan (3), 4 light cyan (11), 1 blue (1).
    EXPECT_EQ(At(2.5, 0), 12);   // -80
    EXPECT_EQ(At(7.5, 0), 3);    // 25
    EXPECT_EQ(At(12.5, 0), 15);  // 0: foreground
    EXPECT_EQ(At(22.5, 0), 11);  // 40
    EXPECT_EQ(At(27.5, 0), 1);   // -10
    // Band lines are thick: the rows beside the line carry the band too.
    EXPECT_EQ(At(7.5, 0) , At(7.5, View().sy));
    // The maximum's element number in white on a bar of band 8.
    EXPECT_TRUE(Near(4, 0, 15));
    EXPECT_TRUE(Near(4, 0, 12, 6));

    const std::array<std::string, 4> axial = {"Abs.St.Axial", "Max :-8.000E+01", "Elem: 1", "Node: 1"};
    EXPECT_EQ(LegendHeader(ResultKind::Stress, 0), axial);
    EXPECT_EQ(BandLimitText(3, 10), " 3.000E+01");
    // Equal magnitudes name node J; a larger one at J names J.
    EXPECT_EQ(LegendHeader(ResultKind::Stress, 1)[3], "Node: 3");
    EXPECT_EQ(LegendHeader(ResultKind::Stress, 2)[3], "Node: 4");
    const std::array<std::string, 4> load = {"Abs.Ld.Axial", "Max : 7.000E+00", "Elem: 1", "Node: 1"};
    EXPECT_EQ(LegendHeader(ResultKind::Load, 0), load);
    // The legend stands top left in band 8's colour on the paper.
    bool legend = false;
    for (int y = 21; y < 40; ++y)
        for (int x = 1; x < 100; ++x) legend = legend || ScreenRaster().At(x, y) == 12;
    EXPECT_TRUE(legend);
}

TEST_F(PlotScreen, TheFullRedrawPaintsTheLayerThatIsOn) {
    Open(Beams());
    Layers()[ResultLayer(ResultKind::Stress, 0)] = true;
    Redraw();
    EXPECT_EQ(At(7.5, 0), 3);
    ClearResultLayers();
    Redraw();
    EXPECT_EQ(At(7.5, 0), 2);
}

}  // namespace

namespace {

TEST_F(PlotScreen, GraphicsStartChoosesThePaletteOfTheScreen) {
    Open(Cantilever(), {}, 7);  // Hercules: monochrome
    EXPECT_EQ(CurrentResultPalette().bandStyle[0], gr::DottedLine);
    EXPECT_EQ(CurrentResultPalette().labelColour, CurrentDeviceColours().background);
    LeaveGraphicsScreen();
    Open(Cantilever(), {}, 9);
    EXPECT_EQ(CurrentResultPalette().bandStyle[0], gr::SolidLine);
    EXPECT_EQ(CurrentResultPalette().bandColour[7], 12);
}

}  // namespace
