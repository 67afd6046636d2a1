// The load case edits of the load utility: constraint patterns, the counters
// kept by every edit, vector forces, load factors and trapezoid heights.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "graphics/load_symbols.h"
#include "loadutil/load_edits.h"
#include "model/load_file.h"
#include "model/records.h"

namespace {

// Three nodes on a line with two beams, every node and element with its blocks.
struct LoadCaseFixture : ::testing::Test {
    // The model is one global object, so whatever an earlier test left is released before new
    // records go into its slots. Numbers start at 1: the nodes stand at x = 0, 10 and 20, and
    // element e joins nodes e and e + 1.
    void SetUp() override {
        ReleaseAll();
        ModelData& m = Model();
        for (int n = 1; n <= 3; ++n) m.nodes[n] = CreateNode({10.0 * (n - 1), 0, 0}, {.loads = true});
        for (int e = 1; e <= 2; ++e) m.elements[e] = CreateElement(e, e + 1, 1, 1, 1, 0, {.loads = true});
        m.nodeCount = m.nodesCreated = 3;
        m.elementCount = m.elementsCreated = 2;
        m.modelComplete = true;
        // The edits adjust these counters step by step instead of recounting, so they must start
        // at zero together with the fresh blocks.
        m.loadCase = LoadSummary{};
    }
    // Leaves the global model empty, so the tests that run without this fixture do not find its
    // records or counts.
    void TearDown() override {
        ReleaseAll();
        Model().nodeCount = Model().elementCount = 0;
        Model().loadCase = LoadSummary{};
    }
    // Valid only while the node exists and was created with its load blocks; there is no null
    // check here or in L.
    static NodeBoundary& B(int n) { return *Model().nodes[n]->boundary; }
    static ElementLoads& L(int e) { return *Model().elements[e]->loads; }
    // The counters must always agree with a recount of the values.
    static void ExpectCountsMatchValues() {
        // Has to be a copy: CountLoadCase writes its result into the same summary, so a reference
        // would compare the recount with itself.
        const LoadSummary kept = Model().loadCase;
        CountLoadCase();
        const LoadSummary& c = Model().loadCase;
        EXPECT_EQ(kept.constraints, c.constraints);
        EXPECT_EQ(kept.springs, c.springs);
        EXPECT_EQ(kept.loads, c.loads);
        EXPECT_EQ(kept.moments, c.moments);
        EXPECT_EQ(kept.displacements, c.displacements);
        EXPECT_EQ(kept.temperatures, c.temperatures);
        EXPECT_EQ(kept.trapezoidal, c.trapezoidal);
        EXPECT_EQ(kept.uniform, c.uniform);
    }
};

// Sets the flag whose index is the digit, so "15" fixes directions 1 and 5. The digits are used as
// subscripts unchecked and must be 1 to 6.
ConstraintFlags Flags(const std::string& digits) {
    ConstraintFlags f{};
    for (char c : digits) f[c - '0'] = 1;
    return f;
}

TEST(ConstraintPatternTest, AcceptsDigitsOneToSixOnly) {
    struct Case {
        const char* text;
        bool valid;
        const char* fixed;  // directions fixed when valid
    };
    // Order and repeats do not matter, so "321" equals "123" and "66" fixes 6 once. A lone "0" or
    // an empty text frees the node, but a 0 next to another digit is refused, as in "00" and
    // "120".
    const Case cases[] = {
        {"123456", true, "123456"}, {"321", true, "123"}, {"66", true, "6"},   {"0", true, ""},
        {"", true, ""},             {"1 2", false, ""},   {"7", false, ""},    {"-1", false, ""},
        {"00", false, ""},          {"120", false, ""},   {"1a", false, ""},   {"+1", false, ""},
    };
    for (const Case& c : cases) {
        // Starting from 45 shows both outcomes: an accepted text replaces the old pattern
        // completely ("0" clears it), while a refused one must leave 4 and 5 set.
        ConstraintFlags f = Flags("45");  // an earlier pattern
        EXPECT_EQ(ConstraintPattern(c.text, f), c.valid) << c.text;
        EXPECT_EQ(f, c.valid ? Flags(c.fixed) : Flags("45")) << c.text;
    }
}

TEST_F(LoadCaseFixture, ConstraintCounterFollowsEveryChange) {
    // 123 on 1..3, then 1 on node 2, then 0 on 1..3.
    for (int n = 1; n <= 3; ++n) SetNodeConstraints(n, Flags("123"));
    // The counter counts fixed directions, not nodes: 3 nodes with 3 directions each give 9.
    EXPECT_EQ(CurrentLoadCounts().constraints, 9);
    // Node 2 gives up its three directions and gets one back: 9 - 3 + 1 = 7.
    SetNodeConstraints(2, Flags("1"));
    EXPECT_EQ(CurrentLoadCounts().constraints, 7);
    EXPECT_EQ(ConstraintCode(2), "1");
    SetNodeConstraints(2, Flags("1"));  // the same again changes nothing
    EXPECT_EQ(CurrentLoadCounts().constraints, 7);
    for (int n = 1; n <= 3; ++n) SetNodeConstraints(n, Flags(""));
    EXPECT_EQ(CurrentLoadCounts().constraints, 0);
    ExpectCountsMatchValues();
}

TEST_F(LoadCaseFixture, NodeValuesReplaceAndNeverAdd) {
    // Written straight into the block, past the edit functions, so the counter has to be set by
    // hand to match.
    B(2).load[2] = 3;
    CurrentLoadCounts().loads = 1;
    // Direction 1 goes from 0 to 5 (+1) and direction 2 from 3 to 0 (-1), so the count stays at 1.
    SetNodeForces(2, 5, 0, 0);  // one component comes, one goes
    EXPECT_EQ(CurrentLoadCounts().loads, 1);
    EXPECT_EQ(B(2).load[1], 5);
    EXPECT_EQ(B(2).load[2], 0);
    SetNodeForces(2, 5, 0, 0);
    EXPECT_EQ(B(2).load[1], 5);

    // Moments share the load array with the forces and use slots 4 to 6. The first call fills 5
    // and 6, the second empties 5, which leaves a count of 1.
    SetNodeMoments(1, 0, 7, -1);
    SetNodeMoments(1, 0, 0, -1);
    EXPECT_EQ(CurrentLoadCounts().moments, 1);
    EXPECT_EQ(B(1).load[6], -1);
    EXPECT_EQ(B(1).load[1], 0);  // moments leave the forces alone

    // Slot 0 is unused, so the values belong to directions 2 and 6.
    DirArray springs{0, 0, 100, 0, 0, 0, 4};
    SetNodeSprings(3, springs);
    springs[2] = 0;
    SetNodeSprings(3, springs);  // 0 removes that spring
    EXPECT_EQ(CurrentLoadCounts().springs, 1);
    EXPECT_EQ(B(3).spring[6], 4);

    SetNodeDisplacements(3, DirArray{0, 0.5, 0, 0, 0, 0, -0.1});
    EXPECT_EQ(CurrentLoadCounts().displacements, 2);
    ExpectCountsMatchValues();
}

// An element counts once for a kind of load as soon as one of its values is not zero, and drops
// out when all of them are zero again.
TEST_F(LoadCaseFixture, ElementCountersCountElementsNotComponents) {
    SetElementTemperature(1, 30);
    SetElementTemperature(2, 30);
    SetElementTemperature(2, 0);
    EXPECT_EQ(CurrentLoadCounts().temperatures, 1);

    SetElementTrapezoid(1, 0, 0, 2, 0);
    EXPECT_EQ(CurrentLoadCounts().trapezoidal, 1);
    SetElementTrapezoid(1, -1, -3, 2, 5);  // still one element
    EXPECT_EQ(CurrentLoadCounts().trapezoidal, 1);
    SetElementTrapezoid(1, 0, 0, 0, 0);
    EXPECT_EQ(CurrentLoadCounts().trapezoidal, 0);

    SetElementUniform(2, 0, -5, 0);
    SetElementUniform(2, 1, 0, 0);  // replaces
    EXPECT_EQ(CurrentLoadCounts().uniform, 1);
    EXPECT_EQ(L(2).uniformX, 1);
    EXPECT_EQ(L(2).uniformY, 0);
    ExpectCountsMatchValues();
}

// The vector from the first point to the second gives only the direction: (3, 4, 0) has length 5,
// so a magnitude of 10 becomes (6, 8, 0). Equal points have no direction and must give a zero
// force, not a division by zero.
TEST(VectorForceTest, MagnitudeAlongTheDirectionOfTwoPoints) {
    const Vec3 f = VectorForce({0, 0, 0}, {3, 4, 0}, 10);
    EXPECT_DOUBLE_EQ(f.x, 6);
    EXPECT_DOUBLE_EQ(f.y, 8);
    EXPECT_DOUBLE_EQ(f.z, 0);
    const Vec3 g = VectorForce({1, 2, 3}, {1, 2, 3}, 10);
    EXPECT_EQ(g.x, 0);
    EXPECT_EQ(g.y, 0);
    EXPECT_EQ(g.z, 0);
    const Vec3 h = VectorForce({1, 1, 1}, {1, 1, -1}, 2);
    EXPECT_DOUBLE_EQ(h.z, -2);
    // Points very far apart or very close still give the full magnitude.
    struct Case {
        Vec3 p1, p2;
        double f;
        Vec3 want;
    };
    // A plain root of the sum of squares fails on each row: 3e200 squared overflows, the
    // difference 1e308 - (-1e308) is itself beyond the largest double, and 3e-200 squared
    // underflows to zero.
    const Case cases[] = {
        {{0, 0, 0}, {3e200, 4e200, 0}, 10, {6, 8, 0}},
        {{-1e308, 0, 0}, {1e308, 0, 0}, 5, {5, 0, 0}},
        {{0, 0, 0}, {0, -3e-200, 4e-200}, 10, {0, -6, 8}},
    };
    for (const Case& c : cases) {
        const Vec3 v = VectorForce(c.p1, c.p2, c.f);
        EXPECT_DOUBLE_EQ(v.x, c.want.x) << c.p2.x;
        EXPECT_DOUBLE_EQ(v.y, c.want.y) << c.p2.x;
        EXPECT_DOUBLE_EQ(v.z, c.want.z) << c.p2.x;
    }
}

TEST_F(LoadCaseFixture, LoadFactorsScaleOnlyTheirKindAndKeepTheCounters) {
    SetNodeForces(1, 2, 0, -1);
    SetNodeMoments(1, 0, 0, 3);
    SetNodeSprings(1, DirArray{0, 9, 0, 0, 0, 0, 0});
    SetNodeConstraints(3, Flags("123"));
    SetElementTemperature(1, 10);
    EXPECT_TRUE(FactorKindPresent(FactorKind::Forces));
    EXPECT_TRUE(FactorKindPresent(FactorKind::Moments));
    EXPECT_FALSE(FactorKindPresent(FactorKind::Displacements));
    EXPECT_FALSE(FactorKindPresent(FactorKind::Acceleration));
    CurrentLoadCounts().accelerationY = -1;
    EXPECT_TRUE(FactorKindPresent(FactorKind::Acceleration));

    std::array<double, FactorKinds> f;
    // There is one factor per kind, indexed by the enum value. A factor of 1 leaves its kind
    // alone, so every entry is filled before single ones are changed.
    f.fill(1.0);
    f[size_t(FactorKind::Forces)] = 2;
    f[size_t(FactorKind::Temperature)] = 0;
    f[size_t(FactorKind::Acceleration)] = -3;
    ScaleLoadCase(f);
    // Forces double, 2 to 4 and -1 to -2, but the moment in slot 6 of the same array keeps its 3
    // because its own factor is 1.
    EXPECT_EQ(B(1).load[1], 4);
    EXPECT_EQ(B(1).load[3], -2);
    EXPECT_EQ(B(1).load[6], 3);
    EXPECT_EQ(B(1).spring[1], 9);
    EXPECT_EQ(L(1).deltaT, 0);
    EXPECT_EQ(CurrentLoadCounts().accelerationY, 3);
    // The counters are not changed; the writer recounts.
    EXPECT_EQ(CurrentLoadCounts().temperatures, 1);
    // The zero factor turned the only temperature into 0, so the recount drops it from 1 to 0,
    // while the three fixed directions of node 3 remain.
    CountLoadCase();
    EXPECT_EQ(CurrentLoadCounts().temperatures, 0);
    EXPECT_EQ(CurrentLoadCounts().constraints, 3);
}

TEST_F(LoadCaseFixture, FactorThatWouldLeaveTheRealsIsRefused) {
    SetNodeForces(2, 1e50, 0, 0);
    // The product decides, not the factor: 1e50 times 1e50 is 1e100, well inside the range of a
    // double.
    EXPECT_TRUE(FactorKeepsFinite(FactorKind::Forces, 1e50));
    EXPECT_TRUE(FactorKeepsFinite(FactorKind::Moments, 1e300));  // no moments to carry
    std::array<double, FactorKinds> f;
    f.fill(1.0);
    f[0] = 1e50;
    ScaleLoadCase(f);
    // The force is now at least 1e50, and times 1e300 that passes the largest double, about
    // 1.8e308. A tiny negative factor only shrinks it and is accepted.
    EXPECT_FALSE(FactorKeepsFinite(FactorKind::Forces, 1e300));
    EXPECT_TRUE(FactorKeepsFinite(FactorKind::Forces, -1e-300));
}

TEST(TrapezoidHeights, StandOnTheSideTheLoadComesFrom) {
    struct Case {
        double w1, w2, hI, hJ;
    };
    // Each height is the negated load divided by the larger magnitude of the two: 10 and 20 give
    // -10/20 = -0.5 and -20/20 = -1. Two zero loads must give zero heights, since there is nothing
    // to divide by.
    const Case cases[] = {
        {0, -10, 0, 1},     {0, 10, 0, -1},    {-4, 0, 1, 0},       {10, 20, -0.5, -1},
        {-20, -10, 1, 0.5}, {3, 3, -1, -1},    {-2, -4, 0.5, 1},    {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const TrapezoidHeights h = TrapezoidSymbolHeights(c.w1, c.w2);
        EXPECT_EQ(h.atI, c.hI) << c.w1 << "," << c.w2;
        EXPECT_EQ(h.atJ, c.hJ) << c.w1 << "," << c.w2;
    }
}

}  // namespace
