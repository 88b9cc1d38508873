/*
 * Tests sizes, rectangles and insets in float, int and unsigned-short forms: size arithmetic and
 * fitting, point and rectangle containment, union and intersection, growing, shrinking and
 * centring, and the insets between two rectangles. Rectangles are an origin plus a size, and
 * containment counts both edges as inside. Most pointer-taking calls treat null as a no-op or a
 * false result, and setUnion and setIntersection return -1 when both inputs are null.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "math/VelInsets.h"
#include "math/VelRect.h"
#include "support/RectExpect.h"

namespace {

using veltest::expectRect;

TEST(VelSize, ArithmeticAndTests)
{
    VelSize2F s(4.0f, 2.0f);
    s.scale(VelSize2F(0.5f, 3.0f));
    EXPECT_TRUE(s.equals(VelSize2F(2.0f, 6.0f)));
    // The null size leaves (2, 6); adding 1 to the width and taking 2 from the height then gives
    // (3, 4).
    s.scale(static_cast<const VelSize2F*>(nullptr));
    s.addWidth(1.0f);
    s.subtractHeight(2.0f);
    EXPECT_TRUE(s.equals(VelSize2F(3.0f, 4.0f)));
    EXPECT_FLOAT_EQ(s.diagonal(), 5.0f);
    EXPECT_FLOAT_EQ(s.minSide(), 3.0f);
    EXPECT_FALSE(s.equals(static_cast<const VelSize2F*>(nullptr)));
    // 2.6 and 4.4 round to 3 and 4, and 3.9 floors to 3.
    EXPECT_TRUE(s.equalsRounded(VelSize2F(2.6f, 4.4f)));
    EXPECT_TRUE(s.equalsFloored(VelSize2F(3.9f, 4.0f)));

    EXPECT_TRUE(VelSize2F(0.0f, 5.0f).isEmpty());
    // Only a zero side makes a size empty; a negative width does not.
    EXPECT_FALSE(VelSize2F(-1.0f, 5.0f).isEmpty());
    EXPECT_TRUE(VelSize3F(1.0f, 1.0f, 0.0f).isEmpty());

    VelSize3F box(1.0f, 2.0f, 3.0f);
    // The two-value set changes width and height and keeps the depth.
    box.set(4.0f, 5.0f);
    EXPECT_FLOAT_EQ(box.depth(), 3.0f);

    VelSize2I i(7, -7);
    // Integer division truncates toward zero, 7 / 2 = 3 and -7 / 2 = -3, and dividing by 0 leaves
    // the size as it was.
    i.divide(2);
    EXPECT_TRUE(i.equals(VelSize2I(3, -3)));
    i.divide(0);
    EXPECT_TRUE(i.equals(VelSize2I(3, -3)));
}

TEST(VelSize, ScaleToFitKeepsAspect)
{
    struct Case { VelSize2F size, bounds, expected; };
    const Case cases[] = {
        {{200, 100}, {100, 100}, {100, 50}},
        {{50, 100}, {100, 100}, {50, 100}},  // may grow
        {{10, 10}, {40, 20}, {20, 20}},
        {{30, 20}, {30, 20}, {30, 20}},
        {{0, 0}, {100, 50}, {0, 0}},  // nothing to fit, and no NaN sides
        {{0, 10}, {100, 50}, {0, 50}},
    };
    for (const Case& c : cases) {
        VelSize2F s(c.size);
        // The size scales by the smaller ratio of bound to side: 200 by 100 into 100 by 100 uses
        // min(0.5, 1) = 0.5, and 10 by 10 into 40 by 20 uses min(4, 2) = 2. For 0 by 10 the height
        // ratio 5 gives 0 by 50.
        s.scaleToFit(c.bounds);
        EXPECT_TRUE(s.equals(c.expected)) << s.width() << "x" << s.height();
    }
}

TEST(VelSize, ClampAndFormat)
{
    VelSize2F s(5.0f, 500.0f);
    // Width 5 is raised to the minimum 10 and height 500 lowered to the maximum 100.
    s.clampTo(10.0f, 10.0f, 100.0f, 100.0f);
    EXPECT_TRUE(s.equals(VelSize2F(10.0f, 100.0f)));
    EXPECT_EQ(VelSize2US(640, 480).toString("x"), "640x480");
    EXPECT_EQ(VelSize2US(65535, 1).toString(" by "), "65535 by 1");

    // clone allocates a copy that the caller owns, hence the unique_ptr.
    std::unique_ptr<VelSize2F> copy(s.clone());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->equals(s));
}

TEST(VelRect, ContainsPointIncludesEdges)
{
    const VelRectF r(10, 10, 20, 20);
    struct Case { float x, y; bool inside; };
    const Case cases[] = {{30, 30, true}, {10, 10, true}, {30.01f, 30, false},
                          {20, 9.99f, false}, {NAN, 20, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(r.containsPoint(c.x, c.y), c.inside) << c.x << "," << c.y;
        const VelPoint2F p(c.x, c.y);
        EXPECT_EQ(r.containsPoint(&p), c.inside);
    }
    EXPECT_FALSE(r.containsPoint(static_cast<const VelPoint2F*>(nullptr)));

    const VelInsets4F margin(1, 2, 3, 4);
    const VelPoint2F leftOut(9, 20), rightOut(32, 20), belowOut(20, 34.5f);
    // The margin widens the rectangle by 1 on the left, 2 on the right, 3 at the top and 4 at the
    // bottom: x 9 and x 32 land on the widened edges, while y 34.5 passes the bottom limit 30 + 4
    // = 34.
    EXPECT_TRUE(r.containsPoint(&leftOut, &margin));
    EXPECT_TRUE(r.containsPoint(&rightOut, &margin));
    EXPECT_FALSE(r.containsPoint(&belowOut, &margin));
    EXPECT_FALSE(r.containsPoint(&leftOut, nullptr));

    const VelRectI ri(0, 0, 4, 4);
    const VelPoint2I corner(4, 4), out(5, 0);
    // Integer rectangles include the far edge too: (4, 4) is inside 0 to 4.
    EXPECT_TRUE(ri.containsPoint(&corner));
    EXPECT_FALSE(ri.containsPoint(&out));
}

TEST(VelRect, ContainsAndIntersects)
{
    const VelRectF outer(0, 0, 10, 10);
    struct Case { VelRectF other; bool contains, intersects; };
    // Sharing only the edge at x = 10 counts as intersecting but not as contained; starting at
    // 10.5 is neither.
    const Case cases[] = {
        {{0, 0, 10, 10}, true, true},   {{2, 2, 3, 3}, true, true},
        {{10, 0, 5, 5}, false, true},   {{5, 5, 10, 10}, false, true},
        {{10.5f, 0, 5, 5}, false, false}, {{-5, -5, 4, 4}, false, false},
        {{-5, -5, 20, 20}, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(outer.containsRect(&c.other), c.contains) << c.other.x() << "," << c.other.y();
        EXPECT_EQ(outer.intersects(&c.other), c.intersects) << c.other.x() << "," << c.other.y();
    }
    EXPECT_FALSE(outer.containsRect(nullptr));
    EXPECT_FALSE(outer.intersects(nullptr));
}

TEST(VelRect, UnionAndIntersection)
{
    const VelRectF a(0, 0, 10, 10), b(20, 5, 5, 10), touching(10, 0, 5, 5);
    VelRectF r(1, 1, 1, 1);
    // With both inputs the union spans x 0 to 25 and y 0 to 15 and returns 0; with one null it
    // copies the other and returns 1; with both null it zeroes the rectangle and returns -1.
    EXPECT_EQ(r.setUnion(&a, &b), 0);
    expectRect(r, 0, 0, 25, 15);
    EXPECT_EQ(r.setUnion(&a, nullptr), 1);
    expectRect(r, 0, 0, 10, 10);
    EXPECT_EQ(r.setUnion(nullptr, &b), 1);
    expectRect(r, 20, 5, 5, 10);
    EXPECT_EQ(r.setUnion(nullptr, nullptr), -1);
    expectRect(r, 0, 0, 0, 0);

    // Touching rectangles meet in a zero-width strip at x = 10, and this still returns 1.
    EXPECT_EQ(r.setIntersection(&a, &touching), 1);
    expectRect(r, 10, 0, 0, 5);
    const VelRectF overlap(5, -5, 10, 10);
    EXPECT_EQ(r.setIntersection(&a, &overlap), 1);
    expectRect(r, 5, 0, 5, 5);
    // Disjoint inputs zero the rectangle and return 0.
    EXPECT_EQ(r.setIntersection(&a, &b), 0);
    expectRect(r, 0, 0, 0, 0);
    EXPECT_EQ(r.setIntersection(nullptr, &b), 1);
    expectRect(r, 20, 5, 5, 10);
    EXPECT_EQ(r.setIntersection(nullptr, nullptr), -1);

    const VelRectI ia(0, 0, 10, 10), ib(5, 5, 10, 10);
    VelRectI ri;
    EXPECT_EQ(ri.setIntersection(&ia, &ib), 1);
    const VelRectI expected(5, 5, 5, 5);
    EXPECT_TRUE(ri.equals(&expected));
    EXPECT_EQ(ri.setUnion(&ia, &ib), 0);
    EXPECT_EQ(ri.maxX(), 15);
    EXPECT_EQ(ri.maxY(), 15);
}

TEST(VelRect, ExpandShrinkAndExtend)
{
    VelRectF r(10, 10, 20, 20);
    const VelInsets4F in(1, 2, 3, 4);
    r.expand(&in);
    // Insets (1, 2, 3, 4) move x back by 1 and y back by 3, and add 1 + 2 to the width and 3 + 4
    // to the height; shrink undoes exactly this.
    expectRect(r, 9, 7, 23, 27);
    r.shrink(&in);
    expectRect(r, 10, 10, 20, 20);
    r.expand(nullptr);
    expectRect(r, 10, 10, 20, 20);

    // x 5 lies left of 10, so x becomes 5 and the width grows to 25, keeping the right edge at 30;
    // a point already inside returns false.
    EXPECT_TRUE(r.extendToInclude(5, 15));
    expectRect(r, 5, 10, 25, 20);
    EXPECT_FALSE(r.extendToInclude(20, 20));
    EXPECT_TRUE(r.extendToInclude(40, 50));
    expectRect(r, 5, 10, 35, 40);
    const VelPoint2F above(6, 0);
    // The pointer form returns 1 when it grows the rectangle and -1 for null.
    EXPECT_EQ(r.extendToInclude(&above), 1);
    expectRect(r, 5, 0, 35, 50);
    EXPECT_EQ(r.extendToInclude(nullptr), -1);
}

TEST(VelRect, CentersAndCentering)
{
    EXPECT_FLOAT_EQ(VelRectF(3, 0, -4, 0).centerX(), 3.0f);
    EXPECT_FLOAT_EQ(VelRectF(3, 1, 4, 6).centerY(), 4.0f);
    // Integer centres truncate: 10 + -5 / 2 = 8 and 1 + 7 / 2 = 4.
    EXPECT_EQ(VelRectI(10, 0, -5, 0).centerX(), 8);
    EXPECT_EQ(VelRectI(10, 0, 0, 7).centerX(), 10);
    EXPECT_EQ(VelRectI(10, 1, 0, 7).centerY(), 4);

    VelRectF r(0, 0, 20, 10);
    const VelRectF outer(100, 50, 40, 10);
    // Centring 20 by 10 in a 40 by 10 rectangle at (100, 50) gives x = 100 + (40 - 20) / 2 = 110
    // and y = 50.
    r.centerIn(&outer);
    expectRect(r, 110, 50, 20, 10);
    r.centerIn(nullptr);
    expectRect(r, 110, 50, 20, 10);
}

TEST(VelRect, SettersCopiesAndComparisons)
{
    const VelPoint2F origin(1, 2);
    const VelSize2F size(3, 4);
    VelRectF r(&origin, nullptr);
    expectRect(r, 1, 2, 0, 0);
    // A non-zero origin keeps the rectangle from being null even with zero size, while one at the
    // origin with zero height is null.
    EXPECT_FALSE(r.isNull());
    r.set(nullptr, &size);
    expectRect(r, 1, 2, 3, 4);
    r.set(static_cast<const VelRectF*>(nullptr));
    expectRect(r, 1, 2, 3, 4);
    EXPECT_TRUE(VelRectF::zeroRect().isNull());
    EXPECT_TRUE(VelRectF(0, 0, 5, 0).isNull());

    std::unique_ptr<VelRectF> copy(r.clone());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->equals(&r));
    // origin() gives access into the copy, so its x becomes 1.4, which floors and rounds back to
    // 1.
    copy->origin()->addX(0.4f);
    EXPECT_FALSE(copy->equals(&r));
    EXPECT_TRUE(copy->equalsFloored(&r));
    EXPECT_TRUE(copy->equalsRounded(&r));
    // Height 4.6 rounds to 5 but floors to 4.
    copy->size()->addHeight(0.6f);
    EXPECT_FALSE(copy->equalsRounded(&r));
    EXPECT_TRUE(copy->equalsFloored(&r));
    EXPECT_FALSE(r.equalsRounded(nullptr));
}

TEST(VelInsets, BetweenTwoRectangles)
{
    const VelRectF outer(0, 0, 100, 50);
    struct Case { VelRectF inner; float left, top, right, bottom; };
    const Case cases[] = {
        {{10, 5, 80, 40}, 10, 5, 10, 5},
        {{-10, 5, 80, 60}, -10, 5, 30, -15},
    };
    for (const Case& c : cases) {
        // fromRects takes the outer rectangle first, the VelInsets4F constructor the inner one
        // first. In the second case the inner rectangle sticks out: left is -10, right 100 - 70 =
        // 30 and bottom 50 - 65 = -15, so negative insets mark overflowing sides.
        const VelInsets i = VelInsets::fromRects(&outer, &c.inner);
        EXPECT_FLOAT_EQ(i.left(), c.left);
        EXPECT_FLOAT_EQ(i.top(), c.top);
        EXPECT_FLOAT_EQ(i.right(), c.right);
        EXPECT_FLOAT_EQ(i.bottom(), c.bottom);

        const VelInsets4F i4(&c.inner, &outer);
        EXPECT_FLOAT_EQ(i4.left(), c.left);
        EXPECT_FLOAT_EQ(i4.top(), c.top);
        EXPECT_FLOAT_EQ(i4.right(), c.right);
        EXPECT_FLOAT_EQ(i4.bottom(), c.bottom);
    }
    const VelInsets none = VelInsets::fromRects(&outer, nullptr);
    // A null rectangle gives all-zero insets.
    EXPECT_EQ(none.left() + none.top() + none.right() + none.bottom(), 0.0f);
    const VelInsets4F none4(nullptr, &outer);
    EXPECT_EQ(none4.left() + none4.top() + none4.right() + none4.bottom(), 0.0f);

    std::unique_ptr<VelInsets> copy(VelInsets(1, 2, 3, 4).clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->right(), 3.0f);
    std::unique_ptr<VelInsets4F> copy4(VelInsets4F(1, 2, 3, 4).clone());
    ASSERT_TRUE(copy4);
    // The third constructor value is right for VelInsets but top for VelInsets4F.
    EXPECT_EQ(copy4->top(), 3.0f);
    EXPECT_EQ(VelInsets(static_cast<const VelInsets*>(nullptr)).bottom(), 0.0f);
}

}  // namespace
