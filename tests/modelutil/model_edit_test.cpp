/*
 * Checks the edits that remove, merge and append nodes and elements in the global model tables.
 * Each test builds numbered nodes, runs one kind of edit and compares what is left with the
 * expected original numbers and element ends. Since an edit closes the gaps it makes, later nodes
 * move down and the element ends must follow them. A shared check then confirms that the counts,
 * the stored largest node difference and the empty slots behind the last record still agree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/model_files.h"
#include "tests/model/record_fixture.h"
#include "modelutil/model_edit.h"

namespace {

using EndList = std::vector<std::pair<int, int>>;

// Nodes at x = 1..n (node k at x = k), each with a boundary block whose X load
// is 10 k, so that every node can be told by its data after an edit.
class ModelEdit : public ::testing::Test {
protected:
    // Destroyed after TearDown, so the records outlive the test body and are freed before the next
    // test.
    ModelGuard guard;
    // The family is global state, so TearDown has to undo this. While the flag is set, appended
    // nodes and elements get their load blocks, which the append tests check.
    void SetUp() override { CurrentFamily().loadExists = true; }
    void TearDown() override { CurrentFamily().loadExists = false; }

    void Nodes(int n, std::initializer_list<ElementDef> elements = {}) {
        ReleaseAll();
        ModelData& m = Model();
        for (int k = 1; k <= n; ++k) {
            m.nodes[k] = CreateNode({double(k), 0, 0}, {.loads = true});
            // Loads() divides this by 10 to get the original node number back. After a removal it
            // must equal Xs(), otherwise a position and its boundary block have come apart.
            m.nodes[k]->boundary->load[1] = 10 * k;
        }
        int e = 0;
        for (const ElementDef& d : elements)
            m.elements[++e] = CreateElement(d.i, d.j, d.type, d.material, d.geometry, d.rotation,
                                            {.loads = true});
        m.nodeCount = m.nodesCreated = int16_t(n);
        m.elementCount = m.elementsCreated = int16_t(e);
        m.largestNodeDifference = int16_t(LargestNodeDifference());
        m.modelComplete = true;
    }
    // x of every node (which original node it is) and the X load it carries.
    std::vector<int> Xs() const {
        std::vector<int> v;
        for (int n = 1; n <= Model().nodeCount; ++n) v.push_back(int(Model().nodes[n]->position.x));
        return v;
    }
    std::vector<int> Loads() const {
        std::vector<int> v;
        for (int n = 1; n <= Model().nodeCount; ++n)
            v.push_back(int(Model().nodes[n]->boundary->load[1]) / 10);
        return v;
    }
    std::vector<std::pair<int, int>> Ends() const {
        std::vector<std::pair<int, int>> v;
        for (int e = 1; e <= Model().elementCount; ++e)
            v.push_back({Model().elements[e]->nodeI, Model().elements[e]->nodeJ});
        return v;
    }
    // The stored difference is compared with a fresh calculation, because an edit that renumbers
    // ends can change it. The slots past the counts must be empty up to the table limits, so a
    // record moved down may not leave its old slot occupied.
    void ExpectCountsTrue() const {
        const ModelData& m = Model();
        EXPECT_EQ(m.nodesCreated, m.nodeCount);
        EXPECT_EQ(m.elementsCreated, m.elementCount);
        EXPECT_EQ(m.largestNodeDifference, LargestNodeDifference());
        for (int n = m.nodeCount + 1; n <= MaxNodes; ++n) EXPECT_FALSE(m.nodes[n]) << n;
        for (int e = m.elementCount + 1; e <= MaxElements; ++e) EXPECT_FALSE(m.elements[e]) << e;
    }
};

TEST_F(ModelEdit, RemovedNodesTakeTheirBoundaryDataAlong) {
    Nodes(6, {{1, 6, 1, 1, 1, 0}, {4, 5, 1, 1, 1, 0}});
    EXPECT_TRUE(NodeInUse(6));
    EXPECT_FALSE(NodeInUse(2));
    // Nodes 3 to 6 move down by one, so the ends 1-6 become 1-5 and 4-5 become 3-4. The largest
    // difference falls from 5 to 4.
    RemoveNode(2);
    EXPECT_EQ(Xs(), (std::vector<int>{1, 3, 4, 5, 6}));
    EXPECT_EQ(Loads(), Xs());
    EXPECT_EQ(Ends(), (EndList{{1, 5}, {3, 4}}));
    ExpectCountsTrue();
}

TEST_F(ModelEdit, CombineMovesEndsToTheSurvivor) {
    // Combine 7 and 3: ends at 3 go to 7, node 3 goes and the former 7 becomes 6.
    Nodes(8, {{3, 1, 1, 1, 1, 0}, {7, 8, 1, 1, 1, 0}, {2, 3, 1, 1, 1, 0}});
    // The first argument survives even though its number is higher. Element 3-1 first becomes 7-1,
    // then 6-1 once node 3 is gone and 7 has moved down.
    MergeNode(7, 3);
    EXPECT_EQ(Xs(), (std::vector<int>{1, 2, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Loads(), Xs());  // node 3's data is dropped, not added to 7's
    EXPECT_EQ(Ends(), (EndList{{6, 1}, {6, 7}, {2, 6}}));
    ExpectCountsTrue();
}

TEST_F(ModelEdit, CompressKeepsUsedNodes) {
    struct Case { int first, last; std::vector<int> left; };
    // The elements use nodes 2, 5 and 8. For 3..6 the unused 3, 4 and 6 go and 5 stays, while 1
    // and 7 are unused too but lie outside the range.
    const Case cases[] = {
        {1, 8, {2, 5, 8}},
        {3, 6, {1, 2, 5, 7, 8}},
        {6, 7, {1, 2, 3, 4, 5, 8}},
    };
    for (const Case& c : cases) {
        Nodes(8, {{2, 5, 1, 1, 1, 0}, {8, 2, 1, 1, 1, 0}});
        CompressRange(c.first, c.last);
        EXPECT_EQ(Xs(), c.left) << c.first << ".." << c.last;
        EXPECT_EQ(Loads(), Xs());
        ExpectCountsTrue();
        // The element ends still name the same nodes.
        const Vec3 a = NodePosition(Model().elements[1]->nodeI);
        const Vec3 b = NodePosition(Model().elements[1]->nodeJ);
        EXPECT_EQ(a.x, 2);
        EXPECT_EQ(b.x, 5);
    }
}

TEST_F(ModelEdit, OverlappedNodesWithinTheirTolerance) {
    // Nodes 1..6 at x = 1..6; move 4 onto 2 exactly and 6 next to 1.
    struct Case { Vec3 tolerance; int first, last; std::vector<int> left; };
    // The limits are inclusive per axis, so a tolerance of 0 still merges exact matches, and a
    // negative one on a single axis matches nothing. With 100 in 2..5, nodes 3, 4 and 5 all merge
    // into 2, while 1 and 6 are outside the range.
    const Case cases[] = {
        {{0, 0, 0}, 1, 6, {1, 2, 3, 5, 6}},
        {{0.01, 0.01, 0.01}, 1, 6, {1, 2, 3, 5}},
        {{-1, 0, 0}, 1, 6, {1, 2, 3, 4, 5, 6}},
        {{0, 0, 0}, 3, 6, {1, 2, 3, 4, 5, 6}},  // node 2 is outside the interval
        {{100, 100, 100}, 2, 5, {1, 2, 6}},
    };
    for (const Case& c : cases) {
        Nodes(6, {{4, 5, 1, 1, 1, 0}, {6, 3, 1, 1, 1, 0}});
        Model().nodes[4]->position.x = 2;
        Model().nodes[6]->position.x = 1.005;
        MergeOverlappedNodes(c.first, c.last, c.tolerance);
        // Nodes are told apart by their loads here, as the positions of 4 and 6 were changed: Xs()
        // would read node 6 at 1.005 as 1.
        std::vector<int> left;
        for (int n = 1; n <= Model().nodeCount; ++n)
            left.push_back(int(Model().nodes[n]->boundary->load[1]) / 10);
        EXPECT_EQ(left, c.left) << c.tolerance.x << " " << c.first << ".." << c.last;
        ExpectCountsTrue();
    }
    // The lower number survived and took over the ends.
    Nodes(6, {{4, 5, 1, 1, 1, 0}});
    Model().nodes[4]->position.x = 2;
    MergeOverlappedNodes(1, 6, {0, 0, 0});
    // Node 4 is replaced by 2, then node 5 moves down to 4, which turns 4-5 into 2-4.
    EXPECT_EQ(Ends(), (EndList{{2, 4}}));
}

TEST_F(ModelEdit, TablesNeverGrowPastTheirLimits) {
    Nodes(599);
    EXPECT_TRUE(AppendNode({1, 2, 3}));
    EXPECT_EQ(Model().nodeCount, 600);
    ASSERT_TRUE(Model().nodes[600]->boundary);  // a load file is present
    EXPECT_FALSE(AppendNode({4, 5, 6}));
    EXPECT_EQ(Model().nodeCount, 600);
    // The ends wrap round, so element 600 joins 600 and 1. No pair has equal ends, which would be
    // skipped with a true result and leave the count short of 600.
    for (int e = 1; e <= MaxElements; ++e) ASSERT_TRUE(AppendElement(e, e % 600 + 1, 1, 1, 1, 0));
    EXPECT_FALSE(AppendElement(1, 3, 1, 1, 1, 0));
    EXPECT_EQ(Model().elementCount, 600);
    ExpectCountsTrue();
}

TEST_F(ModelEdit, AppendElementSkipsEqualEndsAndRefusesMissingNodes) {
    Nodes(3);
    // Equal ends count as success although nothing is added, whereas a node number outside 1..3
    // returns false.
    EXPECT_TRUE(AppendElement(2, 2, 1, 1, 1, 0));
    EXPECT_EQ(Model().elementCount, 0);
    EXPECT_FALSE(AppendElement(2, 4, 1, 1, 1, 0));
    EXPECT_FALSE(AppendElement(0, 1, 1, 1, 1, 0));
    EXPECT_TRUE(AppendElement(3, 1, 0, 7, 9, 45));
    const ElementRecord& el = *Model().elements[1];
    EXPECT_EQ(el.nodeI, 3);
    EXPECT_EQ(el.nodeJ, 1);
    EXPECT_EQ(el.type, 0);
    EXPECT_EQ(el.material, 7);
    EXPECT_EQ(el.geometry, 9);
    EXPECT_EQ(el.rotation, 45);
    EXPECT_TRUE(el.loads);
    ExpectCountsTrue();
}

TEST_F(ModelEdit, RemovedElementsTakeTheirLoadsAlong) {
    Nodes(4, {{1, 2, 1, 1, 1, 0}, {2, 3, 1, 1, 1, 0}, {3, 4, 1, 1, 1, 0}});
    // Each load block carries its element's original number, so slot 2 must read 3 once element 3
    // has moved into it.
    for (int e = 1; e <= 3; ++e) Model().elements[e]->loads->deltaT = e;
    RemoveElement(2);
    EXPECT_EQ(Ends(), (EndList{{1, 2}, {3, 4}}));
    EXPECT_EQ(Model().elements[2]->loads->deltaT, 3);
    ExpectCountsTrue();
}

TEST_F(ModelEdit, OverlappedElements) {
    struct Case { std::initializer_list<ElementDef> elements; int first, last; EndList left; };
    // Direction does not matter: 7-2 repeats 2-7 and goes. In the last case only 2..5 is compared,
    // so 2-1 stays although element 1 has the same ends, and the final 1-2 goes as a repeat of
    // 2-1.
    const Case cases[] = {
        {{{2, 7, 1, 1, 1, 0}, {7, 2, 1, 1, 1, 0}, {4, 4, 1, 1, 1, 0}}, 1, 3, {{2, 7}}},
        // A zero-length first element of the interval stays.
        {{{4, 4, 1, 1, 1, 0}, {1, 2, 1, 1, 1, 0}, {4, 4, 1, 1, 1, 0}}, 1, 3, {{4, 4}, {1, 2}}},
        {{{1, 2, 1, 1, 1, 0}, {3, 4, 1, 1, 1, 0}, {2, 1, 1, 1, 1, 0}, {4, 3, 1, 1, 1, 0}, {1, 2, 1, 1, 1, 0}},
         2, 5, {{1, 2}, {3, 4}, {2, 1}}},
    };
    for (const Case& c : cases) {
        Nodes(8, c.elements);
        RemoveOverlappedElements(c.first, c.last);
        EXPECT_EQ(Ends(), c.left) << c.first << ".." << c.last;
        ExpectCountsTrue();
    }
}

}  // namespace
