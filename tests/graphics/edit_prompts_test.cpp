/*
 * Checks how typed ranges, points and pairs of reals become numbers, without a screen or keyboard.
 * Tables of cases go straight to the accepting and parsing functions, and refused input is checked
 * by the returned flag alone. Only the point test needs a model, which it loads under a guard
 * because node references are looked up there.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/model/record_fixture.h"
#include "graphics/edit_prompts.h"

namespace {

std::vector<int> Items(const Range& r) {
    std::vector<int> v;
    for (int k = 1; k <= r.count; ++k) v.push_back(RangeItem(r, k));
    return v;
}

TEST(AskRange, AcceptedFormsAndTheirItems) {
    struct Case { int a, b, c; std::vector<int> items; };
    // The columns are first, last and step, with 20 as the highest item. Zeros for last and step
    // mean a single item. The last need not be hit: 1 to 10 by 4 gives 1, 5, 9, since 13 is past
    // the end.
    const Case cases[] = {
        {7, 0, 0, {7}},
        {20, 1, -5, {20, 15, 10, 5}},
        {1, 10, 4, {1, 5, 9}},
        {3, 5, 2, {3, 5}},
        {20, 20 - 1, -1, {20, 19}},
    };
    for (const Case& c : cases) {
        Range r;
        ASSERT_TRUE(AcceptRange(c.a, c.b, c.c, 20, r)) << c.a << "," << c.b << "," << c.c;
        EXPECT_EQ(Items(r), c.items) << c.a << "," << c.b << "," << c.c;
    }
    Range all;
    ASSERT_TRUE(AcceptRange(1, 20, 1, 20, all));
    EXPECT_EQ(all.count, 20);
    EXPECT_EQ(RangeItem(all, 20), 20);
}

TEST(AskRange, RefusedForms) {
    struct Case { int a, b, c; };
    // A step must be nonzero, point from first to last and be no longer than the span: 1 to 3 by 5
    // fails, while 3 to 5 by 2 is accepted above. In the last case the difference of the ends does
    // not fit in 32 bits.
    const Case cases[] = {{5, 5, 1},  {5, 8, 0},   {0, 0, 0},  {21, 0, 0}, {1, 25, 1},
                          {5, 1, 1},  {1, 5, -1},  {1, 3, 5},  {7, 0, 2},  {-3, 0, 0},
                          {2147483647, -2147483647, 1}};
    for (const Case& c : cases) {
        Range r;
        EXPECT_FALSE(AcceptRange(c.a, c.b, c.c, 20, r)) << c.a << "," << c.b << "," << c.c;
    }
}

TEST(AskPoint, NodeReferencesAndExpressions) {
    ModelGuard guard;
    std::initializer_list<Vec3> nodes = {{0, 0, 0}, {1, 1, 1}, {3.5, -2, 8}, {0, 0, 0},
                                            {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
                                            {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {9, 9, 9}};
    LoadModel(nodes);
    struct Case { const char* text; bool ok; Vec3 p; };
    const Case cases[] = {
        {"n3", true, {3.5, -2, 8}},  {"N3", true, {3.5, -2, 8}}, {"N12", true, {9, 9, 9}},
        {"N13", false, {}},          {"N0", false, {}},          {"Nx", false, {}},
        {"N", false, {}},            {"N2*1", false, {}},        {"1,2", true, {1, 2, 0}},
        {"2*3,,-1", true, {6, 0, -1}}, {"", true, {0, 0, 0}},    {"1,2,3,4", false, {}},
        {"a,1,1", false, {}},
    };
    for (const Case& c : cases) {
        // No case expects -7, so a blank field that was left unset instead of zeroed would show
        // up.
        Vec3 p{-7, -7, -7};
        EXPECT_EQ(ParsePoint(c.text, 1, 12, p), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_DOUBLE_EQ(p.x, c.p.x) << c.text;
        EXPECT_DOUBLE_EQ(p.y, c.p.y) << c.text;
        EXPECT_DOUBLE_EQ(p.z, c.p.z) << c.text;
    }
}

TEST(AskRealPair, SplitsAtTheFirstComma) {
    struct Case { const char* text; bool ok; double a, b; };
    const Case cases[] = {{"1,2", true, 1, 2},   {"", true, 0, 0},        {",5", true, 0, 5},
                          {"2*pi,", true, 6.283185308, 0}, {"1,2,3", false, 0, 0},
                          {"x,1", false, 0, 0}};
    for (const Case& c : cases) {
        double a = -1, b = -1;
        EXPECT_EQ(ParseRealPair(c.text, a, b), c.ok) << c.text;
        if (!c.ok) continue;
        // The table's 6.283185308 is about 8e-10 above two pi, just inside this tolerance.
        EXPECT_NEAR(a, c.a, 1e-9) << c.text;
        EXPECT_NEAR(b, c.b, 1e-9) << c.text;
    }
}

}  // namespace
