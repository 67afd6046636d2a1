/*
 * Builds small frame models by hand, renumbers their nodes to bring down the largest number
 * difference across an element, and checks the result. The steps run in a fixed order: the model
 * with its counts, SizeStore, BuildNeighbours, OptimiseNumbering, then ApplyNumbering once
 * IsPermutation agrees. All of them work on the one global Model(), so each test opens with a
 * ModelGuard. Where nodes are made by hand, node k starts at x = k, so a position still tells a
 * node's old number after the numbers have changed.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/model/record_fixture.h"
#include "modelutil/renumber.h"

namespace {

struct Outcome {
    // The entry for old node k is its new number; it sits at index k - 1, because the unused slot
    // 0 of the store is dropped.
    std::vector<int> newNumbers;  // [1..n]
    std::vector<std::string> passes;
    // The largest node number difference before and after; both are equal when the result was
    // refused and not applied.
    int before = 0, after = 0;
};

// Nodes 1..n at x = node number, elements as given, renumbered over first..last
// and applied when the result is a renumbering.
Outcome Renumber(int n, std::initializer_list<ElementDef> elements, int first, int last) {
    // The nodes are made below, so the elements are loaded before the nodes they name exist.
    std::initializer_list<Vec3> none = {};
    LoadModel(none, elements);
    ModelData& m = Model();
    for (int k = 1; k <= n; ++k) m.nodes[k] = CreateNode({double(k), 0, 0});
    m.nodeCount = m.nodesCreated = int16_t(n);
    Outcome o;
    o.before = LargestNodeDifference();
    RenumberStore s;
    SizeStore(s);
    BuildNeighbours(s);
    // The callback is asked about each pass; returning true lets the work go on, and the interval
    // is noted as text such as "2..4".
    EXPECT_TRUE(OptimiseNumbering(s, first, last, [&](int, int a, int b) {
        o.passes.push_back(std::to_string(a) + ".." + std::to_string(b));
        return true;
    }));
    // A result that gives two nodes one number must not be applied, since one of them would be
    // lost.
    if (IsPermutation(s)) ApplyNumbering(s);
    o.newNumbers.assign(s.newNumbers.begin() + 1, s.newNumbers.end());
    o.after = LargestNodeDifference();
    return o;
}

// Lists, by current node number, the number each node had when it was created, the inverse of
// newNumbers.
std::vector<int> Xs() {
    std::vector<int> v;
    for (int k = 1; k <= Model().nodeCount; ++k) v.push_back(int(Model().nodes[k]->position.x));
    return v;
}

// The chain runs 1-5-2-4-3, and its first element sets the difference 4. Numbering along it gives
// old node 5 the number 2, node 2 the number 3 and node 3 the number 5.
TEST(Renumber, ChainComesDownToDifferenceOne) {
    ModelGuard guard;
    const Outcome o =
        Renumber(5, {{1, 5, 1, 1, 1, 0}, {5, 2, 1, 1, 1, 0}, {2, 4, 1, 1, 1, 0}, {4, 3, 1, 1, 1, 0}}, 1, 5);
    EXPECT_EQ(o.before, 4);
    EXPECT_EQ(o.after, 1);
    EXPECT_EQ(o.newNumbers, (std::vector<int>{1, 3, 5, 4, 2}));
    // The positions moved with the numbers: 1, 5, 2, 4, 3 are now 1..5.
    EXPECT_EQ(Xs(), (std::vector<int>{1, 5, 2, 4, 3}));
    for (int e = 1; e <= 4; ++e) {
        EXPECT_EQ(Model().elements[e]->nodeI, e);
        EXPECT_EQ(Model().elements[e]->nodeJ, e + 1);
    }
}

// The chain is already in order, so a single pass over the whole interval ends the work and the
// numbers stay.
TEST(Renumber, NothingBeatsDifferenceOne) {
    ModelGuard guard;
    const Outcome o = Renumber(4, {{1, 2, 1, 1, 1, 0}, {2, 3, 1, 1, 1, 0}, {3, 4, 1, 1, 1, 0}}, 1, 4);
    EXPECT_EQ(o.newNumbers, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(o.after, 1);
    EXPECT_EQ(o.passes, (std::vector<std::string>{"1..4"}));
}

// Nodes 1 and 3 have no path to 2 and 4. After each pass over several nodes comes one over its
// first node alone, then one over the rest: 1..4, 1..1, 2..4. The numbers stay, and so does the
// difference 3 - 1 = 2.
TEST(Renumber, TwoGroupsAreWorkedThroughInBlocks) {
    ModelGuard guard;
    const Outcome o = Renumber(4, {{1, 3, 1, 1, 1, 0}, {2, 4, 1, 1, 1, 0}}, 1, 4);
    EXPECT_EQ(o.passes,
              (std::vector<std::string>{"1..4", "1..1", "2..4", "2..2", "3..4", "3..3", "4..4"}));
    EXPECT_EQ(o.newNumbers, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(o.after, 2);
}

TEST(Renumber, HubWithMoreThan53Neighbours) {
    ModelGuard guard;
    // Node 1 joins nodes 2..121: every one of its 120 neighbours is listed, so
    // a numbering from a leaf reaches all nodes and beats the difference 120.
    std::initializer_list<Vec3> none = {};
    LoadModel(none);
    ModelData& m = Model();
    for (int k = 1; k <= 121; ++k) m.nodes[k] = CreateNode({double(k), 0, 0});
    for (int e = 1; e <= 120; ++e) m.elements[e] = CreateElement(1, e + 1, 1, 1, 1, 0);
    // The counts must be set before the store is measured and sized.
    m.nodeCount = 121;
    m.elementCount = 120;
    EXPECT_GT(RenumberStoreBytes(), 130918u);
    RenumberStore s;
    SizeStore(s);
    BuildNeighbours(s);
    EXPECT_EQ(s.neighbours[1].size(), 120u);
    ASSERT_TRUE(OptimiseNumbering(s, 1, 121, [](int, int, int) { return true; }));
    ASSERT_TRUE(IsPermutation(s));
    // The starting leaf takes number 1 and the hub 2, so the farthest neighbour is 121 - 2 = 119
    // away.
    EXPECT_EQ(s.newNumbers[1], 2);
    ApplyNumbering(s);
    EXPECT_EQ(LargestNodeDifference(), 119);
}

TEST(Renumber, StoreOfAnOrdinaryModelHasTheFixedSize) {
    ModelGuard guard;
    LoadModel({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{1, 2, 1, 1, 1, 0}, {2, 3, 1, 1, 1, 0}});
    EXPECT_EQ(RenumberStoreBytes(), 130918u);
}

TEST(Renumber, SubIntervalsNeverPutTwoNodesOnOneNumber) {
    ModelGuard guard;
    // Node 4 outside the interval 1..2 is reached from node 2 through node 1 and
    // would push node 2 to number 3, which node 3 keeps.
    const Outcome o = Renumber(4, {{4, 1, 1, 1, 1, 0}, {2, 1, 1, 1, 1, 0}, {2, 3, 1, 1, 1, 0}}, 1, 2);
    EXPECT_LE(o.after, o.before);
    // Random models and intervals: the result is always a renumbering (or is
    // refused as one) that leaves the nodes outside the interval alone, and the
    // elements join the same points.
    std::mt19937 rng(7);
    // The fixed seed repeats the same models on each run, and t in a failure message names the
    // round.
    for (int t = 0; t < 3000; ++t) {
        const int n = 3 + int(rng() % 12), ne = 1 + int(rng() % 14);
        std::initializer_list<Vec3> none = {};
        LoadModel(none);
        ModelData& m = Model();
        for (int k = 1; k <= n; ++k) m.nodes[k] = CreateNode({double(k), 0, 0});
        std::vector<std::pair<int, int>> joins;
        for (int e = 1; e <= ne; ++e) {
            // Both ends may fall on one node, and pairs may repeat, so such elements are covered
            // too.
            const int i = 1 + int(rng() % n), j = 1 + int(rng() % n);
            m.elements[e] = CreateElement(i, j, 1, 1, 1, 0);
            joins.push_back({i, j});
        }
        m.nodeCount = int16_t(n);
        m.elementCount = int16_t(ne);
        // The interval holds at least two nodes and stays within the model: with n = 3 and first =
        // 2, last can only be 3.
        const int first = 1 + int(rng() % (n - 1)), last = first + 1 + int(rng() % (n - first));
        RenumberStore s;
        SizeStore(s);
        BuildNeighbours(s);
        ASSERT_TRUE(OptimiseNumbering(s, first, last, [](int, int, int) { return true; }));
        if (!IsPermutation(s)) continue;
        for (int k = 1; k <= n; ++k) {
            if (k >= first && k <= last) continue;
            ASSERT_EQ(s.newNumbers[k], k) << t;
        }
        ApplyNumbering(s);
        for (int e = 1; e <= ne; ++e) {
            // The x of an element's end is its old node number, so it must match the pair drawn
            // before, although nodeI itself may have changed.
            ASSERT_EQ(int(NodePosition(m.elements[e]->nodeI).x), joins[e - 1].first) << t;
            ASSERT_EQ(int(NodePosition(m.elements[e]->nodeJ).x), joins[e - 1].second) << t;
        }
    }
}

TEST(Renumber, EscStopsTheLoop) {
    ModelGuard guard;
    LoadModel({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{1, 3, 1, 1, 1, 0}, {3, 2, 1, 1, 1, 0}});
    RenumberStore s;
    SizeStore(s);
    BuildNeighbours(s);
    int passes = 0;
    // The first question already gets false (1 < 1), so the function must return false without
    // asking again.
    EXPECT_FALSE(OptimiseNumbering(s, 1, 3, [&](int, int, int) { return ++passes < 1; }));
    EXPECT_EQ(passes, 1);
}

}  // namespace
