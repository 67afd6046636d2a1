/*
 * Checks the geometry derived from an element's two end nodes and the memory accounting of node
 * and element records. The geometry tests write small models straight into the global tables and
 * then query them by element or node number. The memory tests use MemReset to set a budget of an
 * exact number of record sizes, so that a chosen allocation is refused and MemAvail shows whether
 * the bytes came back.
 */
#include <cmath>

#include "model/model_file.h"
#include "model_fixture.h"

namespace {

class RecordsTest : public ModelTest {
protected:
    // Two nodes and one element between them with the given rotation.
    void TwoNodeElement(Vec3 a, Vec3 b, double rotation, int type = 1) {
        ModelData& m = Model();
        m.nodes[1] = CreateNode(a);
        m.nodes[2] = CreateNode(b);
        m.elements[1] = CreateElement(1, 2, type, 1, 1, rotation);
        m.nodeCount = 2;
        m.elementCount = 1;
        m.modelComplete = true;
    }
};

// Row 0 of the frame is the local x axis, row 1 local y and row 2 local z, each in global
// components.
void ExpectRow(const LocalFrame& f, int row, Vec3 want) {
    EXPECT_NEAR(f.r[row][0], want.x, 1e-12) << "row " << row;
    EXPECT_NEAR(f.r[row][1], want.y, 1e-12) << "row " << row;
    EXPECT_NEAR(f.r[row][2], want.z, 1e-12) << "row " << row;
}

TEST_F(RecordsTest, LocalAxesOfTheCharacteristicElements) {
    struct Case {
        Vec3 a, b;
        double rotation;
        Vec3 x, y, z;
    };
    // A positive rotation turns local y towards the unturned local z. The horizontal element has y
    // = (0,1,0) at 0 degrees and y = (0,0,1) at 90.
    const Case cases[] = {
        {{0, 0, 0}, {0, 5, 0}, 0, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}},      // vertical, up
        {{0, 5, 0}, {0, 0, 0}, 0, {0, -1, 0}, {0, 0, -1}, {1, 0, 0}},    // vertical, down
        {{0, 0, 0}, {4, 0, 0}, 90, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},    // horizontal, turned
        {{0, 0, 0}, {4, 0, 0}, 0, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},      // horizontal
        {{1, 1, 1}, {1, 1, 4}, 0, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},     // along Z
        {{0, 0, 0}, {0, 5, 0}, 90, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}},    // vertical, turned
    };
    for (const Case& c : cases) {
        TwoNodeElement(c.a, c.b, c.rotation);
        LocalFrame f = LocalAxes(1);
        ExpectRow(f, 0, c.x);
        ExpectRow(f, 1, c.y);
        ExpectRow(f, 2, c.z);
        // Determinant +1 means a right-handed frame; a flipped axis would give -1.
        EXPECT_NEAR(f.det, 1.0, 1e-12);
        ReleaseAll();
    }
}

TEST_F(RecordsTest, ToGlobalUndoesToLocal) {
    TwoNodeElement({1, 2, 3}, {-4, 7, 2.5}, 33);
    const Vec3 v{0.3, -2, 5};
    Vec3 local = ToLocal(1, v);
    Vec3 back = ToGlobal(1, local);
    EXPECT_NEAR(back.x, v.x, 1e-12);
    EXPECT_NEAR(back.y, v.y, 1e-12);
    EXPECT_NEAR(back.z, v.z, 1e-12);
    // Local x is the component along the element, which the rotation of 33 leaves alone: (-1.5 -
    // 10 - 2.5) / sqrt(50.25), about -1.975.
    EXPECT_NEAR(local.x, (-5 * 0.3 + 5 * -2 + -0.5 * 5) / ElementLength(1), 1e-12);
}

TEST_F(RecordsTest, PointsAlongAnElement) {
    TwoNodeElement({0, 0, 0}, {4, -2, 8}, 0);
    Vec3 mid = ElementMidpoint(1), q = PointAlong(1, 0.25), d = ElementVector(1);
    EXPECT_EQ(mid.x, 2);
    EXPECT_EQ(mid.y, -1);
    EXPECT_EQ(mid.z, 4);
    EXPECT_EQ(q.x, 1);
    EXPECT_EQ(q.z, 2);
    EXPECT_EQ(d.y, -2);
    // The vector (4, -2, 8) gives 16 + 4 + 64 = 84.
    EXPECT_DOUBLE_EQ(ElementLength(1), std::sqrt(84.0));
}

TEST_F(RecordsTest, NodeCarriesBeamOnlyForBeamEnds) {
    ModelData& m = Model();
    for (int n = 1; n <= 4; ++n) m.nodes[n] = CreateNode({double(n), 0, 0});
    m.elements[1] = CreateElement(1, 2, 0, 1, 1, 0);
    // Node 2 now joins a truss (type 0) and a beam (type 1), and one beam is enough. The ends run
    // from 3 down to 2, so the largest difference of 1 also needs the absolute value.
    m.elements[2] = CreateElement(3, 2, 1, 1, 1, 0);
    m.nodeCount = 4;
    m.elementCount = 2;
    EXPECT_FALSE(NodeCarriesBeam(1));  // truss only
    EXPECT_TRUE(NodeCarriesBeam(2));
    EXPECT_TRUE(NodeCarriesBeam(3));
    EXPECT_FALSE(NodeCarriesBeam(4));  // connected to nothing
    EXPECT_EQ(LargestNodeDifference(), 1);
}

TEST_F(RecordsTest, BlocksExistOnlyWhenAskedAndStartAtZero) {
    NodePtr bare = CreateNode({1, 2, 3});
    NodePtr full = CreateNode({1, 2, 3}, {.loads = true, .results = true});
    EXPECT_EQ(bare->boundary, nullptr);
    EXPECT_EQ(bare->result, nullptr);
    ASSERT_NE(full->boundary, nullptr);
    ASSERT_NE(full->result, nullptr);
    for (int d = 1; d <= 6; ++d) {
        EXPECT_EQ(full->boundary->constrained[d], 0);
        EXPECT_EQ(full->boundary->spring[d], 0);
        EXPECT_EQ(full->result->displacement[d], 0);
    }
    ElementPtr el = CreateElement(1, 2, 1, 3, 4, 15, {.loads = true});
    ASSERT_NE(el->loads, nullptr);
    EXPECT_EQ(el->result, nullptr);
    EXPECT_EQ(el->loads->trapZ2, 0);
}

TEST_F(RecordsTest, RefusedBlockReleasesTheWholeRecord) {
    // The node and its boundary block use up this budget exactly. Both must be given back when the
    // result block is refused, or the full MemAvail below would not be reached.
    MemReset(sizeof(NodeRecord) + sizeof(NodeBoundary));  // no room for the result block
    EXPECT_EQ(CreateNode({0, 0, 0}, {.loads = true, .results = true}), nullptr);
    EXPECT_EQ(MemAvail(), sizeof(NodeRecord) + sizeof(NodeBoundary));
    NodePtr ok = CreateNode({0, 0, 0}, {.loads = true});
    EXPECT_NE(ok, nullptr);
    ok.reset();
    EXPECT_EQ(MemAvail(), sizeof(NodeRecord) + sizeof(NodeBoundary));
}

TEST_F(RecordsTest, FailedReadAtNode18ReleasesThe17Created) {
    std::string text = "T\r\n\r\n  20  N\r\n   1  E\r\n   1  D\r\n\r\nH\r\n";
    for (int n = 1; n <= 20; ++n) text += std::to_string(n) + " 0 0\r\n";
    text += "\r\nH\r\n 1 1 2 0 1 1\r\n\r\n";
    PutModel(text);
    // Set after the file is written: 17 bare node records fit, so the 18th of the 20 announced
    // nodes is refused.
    MemReset(17 * sizeof(NodeRecord));
    EXPECT_FALSE(ShowStatus(ReadModelFile()));
    EXPECT_EQ(ErrorLine(), Shown("Not enough memory for operation!"));
    // The failed read leaves its 17 records in the tables and counts them in nodesCreated; the
    // ReleaseAll below is what frees them.
    EXPECT_EQ(Model().nodesCreated, 17);
    EXPECT_EQ(Model().elementsCreated, 0);
    EXPECT_FALSE(Model().modelComplete);
    EXPECT_NE(Model().nodes[17], nullptr);
    EXPECT_EQ(Model().nodes[18], nullptr);
    ReleaseAll();
    EXPECT_EQ(MemAvail(), 17 * sizeof(NodeRecord));
    EXPECT_EQ(Model().nodes[1], nullptr);
}

}  // namespace
