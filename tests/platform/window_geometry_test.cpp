// The window's scale and place: always inside the display's usable area.
#include <gtest/gtest.h>

#include "platform/backend_window.h"

namespace {

TEST(WindowGeometry, ScaleSettingIsAWholeNumberFromOneToEight) {
    for (const char* good : {"1", "4", "8"}) {
        int s = 0;
        EXPECT_TRUE(ParseWindowScale(good, s)) << good;
        EXPECT_EQ(s, good[0] - '0');
    }
    for (const char* bad : {"", "0", "9", "20", "1.5", "2x", " 2", "-1", "two"}) {
        // An odd starting value shows that a refused setting leaves the caller's scale untouched.
        int s = -7;
        EXPECT_FALSE(ParseWindowScale(bad, s)) << bad;
        EXPECT_EQ(s, -7) << bad;
    }
    int s = 0;
    // A null pointer counts as a bad setting, just like the empty string.
    EXPECT_FALSE(ParseWindowScale(nullptr, s));
}

TEST(WindowGeometry, ForcedScaleIsLoweredUntilTheImageFits) {
    struct Case { int wanted, w, h, roomW, roomH, scale; };
    // An exact fit is allowed: 640 x 400 at 3 is 1920 x 1200. A wish for 8 in 1920 x 972 drops to
    // 2, since 3 x 480 = 1440 rows are too many and 960 fit. A wish for 0 is raised to 1.
    const Case cases[] = {
        {2, 640, 480, 1280, 648, 1},  // 1280 x 720 less the frame: 960 rows do not fit
        {2, 640, 480, 1920, 972, 2},
        {8, 640, 480, 1920, 972, 2},
        {3, 640, 400, 1920, 1200, 3},
        {1, 1024, 768, 800, 600, 1},  // never below 1
        {0, 640, 480, 5000, 5000, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FittingScale(c.wanted, c.w, c.h, c.roomW, c.roomH), c.scale) << c.wanted << " " << c.roomW;
}

TEST(WindowGeometry, WindowIsMovedInsideTheUsableArea) {
    // The rectangle is x, y, width, height, so the usable area ends at row 30 + 690 = 720.
    const WindowRect usable{0, 30, 1280, 690};  // a panel of 30 rows at the top
    struct Case { const char* name; WindowRect in; WindowRect out; };
    const Case cases[] = {
        {"inside stays", {100, 100, 640, 480}, {100, 100, 640, 480}},
        {"grown past the bottom moves up", {320, 300, 640, 480}, {320, 720 - 480 - 4, 640, 480}},
        {"title bar above the screen comes down", {320, -20, 640, 480}, {320, 30 + 24, 640, 480}},
        {"past the right edge", {1000, 100, 640, 480}, {1280 - 640 - 4, 100, 640, 480}},
        {"too tall keeps its title bar", {0, 0, 640, 900}, {4, 54, 640, 900}},
    };
    for (const Case& c : cases) {
        // The frame takes 24 rows above the image and 4 pixels on each other side, so the image
        // starts no higher than 30 + 24 = 54. When it is too tall for both edges, the top edge
        // wins and the size is kept.
        const WindowRect r = PlaceInside(c.in, usable, 24, 4, 4, 4);
        EXPECT_EQ(r.x, c.out.x) << c.name;
        EXPECT_EQ(r.y, c.out.y) << c.name;
        EXPECT_EQ(r.w, c.out.w) << c.name;
        EXPECT_EQ(r.h, c.out.h) << c.name;
    }
}

}  // namespace
