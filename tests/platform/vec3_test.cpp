// The choices inside the vector operators: the hand of the cross product, rows
// (not columns) in the matrix product, the axis order of indexing, and the
// left-to-right sum that keeps reports the same to the last bit.
#include <gtest/gtest.h>

#include "platform/vec3.h"

namespace {

void ExpectSame(const Vec3& got, const Vec3& want, const char* what) {
    EXPECT_EQ(got.x, want.x) << what;
    EXPECT_EQ(got.y, want.y) << what;
    EXPECT_EQ(got.z, want.z) << what;
}

TEST(Vec3, OperatorsKeepTheirHandOrderAndAxes) {
    const Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    const Mat3 m{{{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}};
    Vec3 indexed;
    for (int i = 0; i < 3; ++i) indexed[i] = 10.0 * (i + 1);
    struct Case {
        const char* what;
        Vec3 got, want;
    } cases[] = {
        {"x cross y", Cross(x, y), z},
        {"y cross z", Cross(y, z), x},
        {"z cross x", Cross(z, x), y},
        {"y cross x", Cross(y, x), -z},
        {"rows times v", m * Vec3{1, 10, 100}, {321, 654, 1087}},
        {"index 0 1 2", indexed, {10, 20, 30}},
        // 1 + 1e17 rounds back to 1e17: summed left to right the 1 is lost.
        {"dot left to right", {Dot({1, 1e17, -1e17}, {1, 1, 1}), 0, 0}, {0, 0, 0}},
        {"a - b", Vec3{3, 2, 1} - Vec3{1, 2, 3}, {2, 0, -2}},
    };
    for (const Case& c : cases) ExpectSame(c.got, c.want, c.what);
}

}  // namespace
