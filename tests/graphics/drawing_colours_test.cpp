/*
 * Checks how an output device leads to drawing colours, and two helpers of the model drawing.
 * ColourSetFor maps printer, mode and driver to a colour set or reports the combination as
 * unknown; MakeColourSet then turns a set and a colour number into the colours and line
 * thicknesses for each part of the drawing. The two steps are tested apart, so a wrong mapping and
 * a wrong palette fail in different tests. The layer test changes the shared state behind
 * Layers().
 */
#include <gtest/gtest.h>

#include "graphics/model_draw.h"
#include "platform/graph.h"

namespace {

TEST(DrawingColours, SetPerOutputDevice) {
    // Rows with printer 0 vary the driver, and rows with another printer pass driver 0 and vary
    // the mode: printer 7 gives Mono for mode 3, PJ16 for mode 2 and PJ8 for mode 4.
    struct Case { int printer, mode, driver; bool known; ColourSet set; };
    const Case cases[] = {
        {0, 0, gr::VGA, true, ColourSet::Col},      {0, 0, gr::EGA, true, ColourSet::Col},
        {0, 0, gr::IBM8514, true, ColourSet::Col},  {0, 0, gr::HercMono, true, ColourSet::Mono},
        {0, 0, gr::CGA, true, ColourSet::Mono},     {1, 6, 0, true, ColourSet::Mono},
        {2, 7, 0, true, ColourSet::Dot},            {1, 13, 0, false, ColourSet::Col},
        {5, 3, 0, true, ColourSet::Mono},           {6, 8, 0, true, ColourSet::Mono},
        {6, 9, 0, true, ColourSet::Ink},            {6, 17, 0, false, ColourSet::Col},
        {7, 3, 0, true, ColourSet::Mono},           {7, 2, 0, true, ColourSet::PJ16},
        {7, 4, 0, true, ColourSet::PJ8},            {8, 3, 0, true, ColourSet::Mono},
        {8, 4, 0, true, ColourSet::Col},            {10, 1, 0, true, ColourSet::Col},
        {12, 1, 0, true, ColourSet::Mono},          {12, 2, 0, true, ColourSet::Col},
        {12, 3, 0, false, ColourSet::Col},          {13, 1, 0, false, ColourSet::Col},
    };
    for (const Case& c : cases) {
        ColourSet set = ColourSet::Col;
        EXPECT_EQ(ColourSetFor(c.printer, c.mode, c.driver, set), c.known)
            << c.printer << "/" << c.mode;
        // For an unknown combination only the return value counts; the Col in those rows is a
        // filler that is not compared.
        if (c.known) {
            EXPECT_EQ(set, c.set) << c.printer << "/" << c.mode;
        }
    }
}

TEST(DrawingColours, SetContents) {
    const DrawingColours col = MakeColourSet(ColourSet::Col, 15);
    EXPECT_EQ(col.nodeMarks, 10);
    EXPECT_EQ(col.elementLines, 2);
    EXPECT_EQ(col.modelTriad, 1);
    EXPECT_EQ(col.displacements, 12);
    EXPECT_EQ(col.loadThickness, 1);
    // Mono takes its colours from the second argument, here 7, where Col given 15 still yields 10,
    // 2, 1 and 12. Loads are told apart by thickness instead, 3 against 1 for elements.
    const DrawingColours mono = MakeColourSet(ColourSet::Mono, 7);
    EXPECT_EQ(mono.nodeMarks, 7);
    EXPECT_EQ(mono.beamTriads, 7);
    EXPECT_EQ(mono.acceleration, 7);
    EXPECT_EQ(mono.elementThickness, 1);
    EXPECT_EQ(mono.loadThickness, 3);
    const DrawingColours pj16 = MakeColourSet(ColourSet::PJ16, 15);
    EXPECT_EQ(pj16.beamTriads, 13);
    EXPECT_EQ(pj16.trapezoidal, 9);
    const DrawingColours pj8 = MakeColourSet(ColourSet::PJ8, 15);
    EXPECT_EQ(pj8.beamTriads, 4);
    EXPECT_EQ(pj8.uniform, 5);
    const DrawingColours ink = MakeColourSet(ColourSet::Ink, 15);
    EXPECT_EQ(ink.nodeMarks, 5);
    EXPECT_EQ(ink.temperature, 6);
    const DrawingColours dot = MakeColourSet(ColourSet::Dot, 15);
    EXPECT_EQ(dot.nodeNumbers, 5);
    EXPECT_EQ(dot.constraints, 4);
}

TEST(ModelDrawing, PropertyLabels) {
    EXPECT_EQ(PropertyLabel(1, 1, 2), "B-1-2");
    EXPECT_EQ(PropertyLabel(0, 12, 255), "T-12-255");
    EXPECT_EQ(PropertyLabel(2, 1, 1), "");
}

TEST(ModelDrawing, ClearLayersLeavesOnlyTheModelTriad) {
    Layers()[Layer::NodeNumbers] = true;
    Layers()[Layer::Shrink] = true;
    Layers()[Layer::LoadMomentZ] = true;
    ClearLayers();
    // Goes through every layer index, so a layer left on fails even if this test did not switch it
    // on.
    for (int i = 0; i < LayerCount; ++i)
        EXPECT_EQ(Layers().on[i], Layer(i) == Layer::ModelTriad) << i;
}

}  // namespace
