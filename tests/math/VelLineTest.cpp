/*
 * Checks VelLine2F::intersection, which finds where the infinite lines through two segments meet
 * and writes the point only when there is one. It also checks the delta and length measures of the
 * 2D and 3D lines.
 */
#include <gtest/gtest.h>

#include "math/VelLine.h"

namespace {

TEST(VelLine2F, IntersectionOfTheLines)
{
    const struct {
        VelLine2F a, b;
        bool found;
        VelPoint2F expected;
    } cases[] = {
        {{0, 0, 2, 2}, {0, 2, 2, 0}, true, {1, 1}},
        // A vertical line through the slope 1e10.
        {{1, 0, 1, 2}, {0, 0, 2, 2}, true, {1, 1}},
        // Outside both segments: the lines still meet.
        {{0, 0, 1, 0}, {3, -1, 3, 1}, true, {3, 0}},
        // Parallel: no point, the caller's stays.
        {{0, 0, 2, 2}, {0, 1, 2, 3}, false, {7, 7}},
        {{1, 0, 1, 2}, {3, 0, 3, 5}, false, {7, 7}},
    };
    for (const auto& c : cases) {
        // Starting at (7, 7) shows that a false result leaves the caller's point unchanged.
        VelPoint2F p(7, 7);
        EXPECT_EQ(c.a.intersection(&c.b, &p), c.found);
        EXPECT_FLOAT_EQ(p.x(), c.expected.x());
        EXPECT_FLOAT_EQ(p.y(), c.expected.y());
    }
    VelPoint2F p(7, 7);
    EXPECT_FALSE(VelLine2F(0, 0, 1, 1).intersection(nullptr, &p));
}

TEST(VelLine, Measures)
{
    const VelLine2F flat(1, 5, 4, 1);
    EXPECT_EQ(flat.deltaX(), 3.0f);
    // From (1, 5) to (4, 1) y falls by 4, yet deltaY is 4: the deltas are magnitudes, while
    // direction keeps the signs.
    EXPECT_EQ(flat.deltaY(), 4.0f);
    EXPECT_EQ(flat.length(), 5.0f);
    const VelLine3F l(1, 2, 3, 3, 0, 4);
    EXPECT_TRUE(l.direction().equals(VelPoint3F(2, -2, 1)));
    EXPECT_EQ(l.length(), 3.0f);
    EXPECT_EQ(l.lengthSquared(), 9.0f);
    EXPECT_EQ(l.deltaY(), 2.0f);
}

}  // namespace
