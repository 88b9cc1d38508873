/*
 * Checks VelUIView box geometry and layout flags without any GL context. A view keeps one frame:
 * margins grow it into the outer box, padding shrinks it into the content box, and setters on
 * either box convert back to the frame. Insets are given as left, right, top, bottom, as the first
 * test's numbers show. Most cases also check whether a change sets needsLayout; size changes do,
 * while moves and margin changes do not.
 */
#include <gtest/gtest.h>

#include "ui/VelUIView.h"
#include "support/RectExpect.h"

namespace {

using veltest::expectRect;

// Margins (1, 2, 3, 4) give outer (10 - 1, 20 - 3, 100 + 1 + 2, 50 + 3 + 4); padding (5, 6, 7, 8)
// gives content (10 + 5, 20 + 7, 100 - 11, 50 - 15).
TEST(ViewGeometry, OuterAndContentBoxesFollowMarginsAndPadding)
{
    VelUIView view(VelRectF(10, 20, 100, 50));
    view.setMargins(VelInsets4F(1, 2, 3, 4));
    view.setPadding(VelInsets4F(5, 6, 7, 8));
    expectRect(view.outerFrame(), 9, 17, 103, 57);
    expectRect(view.contentFrame(), 15, 27, 89, 35);
    // Far edges are origin plus size, e.g. 9 + 103 = 112 and 27 + 35 = 62.
    EXPECT_FLOAT_EQ(view.outerMaxX(), 112);
    EXPECT_FLOAT_EQ(view.outerBottom(), 74);
    EXPECT_FLOAT_EQ(view.contentMaxX(), 104);
    EXPECT_FLOAT_EQ(view.contentBottom(), 62);

    // Moving the outer box to (0, 0) puts the frame at the left and top margins (1, 3); moving the
    // content box there puts it at minus the left and top padding.
    view.setOuterPosition(0, 0);
    expectRect(view.frame(), 1, 3, 100, 50);
    view.setContentOrigin(0, 0);
    expectRect(view.frame(), -5, -7, 100, 50);
}

// Sizes set through the outer or content box: insets present clamp at 0.
TEST(ViewGeometry, SizeSettersSubtractInsetsAndClampOnlyWithThem)
{
    struct Case {
        const char* name;
        bool margins;
        bool padding;
        void (*apply)(VelUIView&);
        float width;
        float height;
    };
    // With margins of 8 on each side, an outer width of 10 gives 10 - 16 = -6, clamped to 0, and
    // an outer size of 30 gives 14; padding of 2 turns a content width of 10 into 14 and one of
    // -20 into 0. Without insets a negative size is kept.
    const Case cases[] = {
        {"outer width with margins", true, false, [](VelUIView& v) { v.setOuterWidth(10); }, 0, 40},
        {"outer width without margins", false, false, [](VelUIView& v) { v.setOuterWidth(-3); }, -3, 40},
        {"outer size", true, false, [](VelUIView& v) { v.setOuterSize(30, 30); }, 14, 14},
        {"outer height", true, false, [](VelUIView& v) { v.setOuterHeight(20); }, 40, 4},
        {"content width with padding", false, true, [](VelUIView& v) { v.setContentWidth(-20); }, 0, 40},
        {"content width", false, true, [](VelUIView& v) { v.setContentWidth(10); }, 14, 40},
        {"content height without padding", false, false, [](VelUIView& v) { v.setContentHeight(-2); }, 40, -2},
    };
    for (const Case& c : cases) {
        VelUIView view(VelRectF(0, 0, 40, 40));
        if (c.margins)
            view.setMargins(VelInsets4F(8, 8, 8, 8));
        if (c.padding)
            view.setPadding(VelInsets4F(2, 2, 2, 2));
        // Cleared so each case shows that its setter alone marks the view for layout.
        view.setNeedsLayout(false);
        c.apply(view);
        EXPECT_FLOAT_EQ(view.frame().width(), c.width) << c.name;
        EXPECT_FLOAT_EQ(view.frame().height(), c.height) << c.name;
        EXPECT_TRUE(view.needsLayout()) << c.name;
    }
}

TEST(ViewGeometry, OnlySizeChangesMarkForLayout)
{
    VelUIView view(VelRectF(0, 0, 40, 40));
    view.setNeedsLayout(false);
    // Moves, a margin change and a null frame all leave needsLayout clear; only the width change
    // from 40 to 41 sets it.
    view.setFrame(VelRectF(5, 5, 40, 40));
    view.setOuterPosition(1, 2);
    view.setContentX(3);
    view.setMargins(VelInsets4F(1, 1, 1, 1));
    view.setFrame(nullptr);
    EXPECT_FALSE(view.needsLayout());
    view.setFrame(VelRectF(5, 5, 41, 40));
    EXPECT_TRUE(view.needsLayout());
    view.setNeedsLayout(false);
    // editableFrame marks layout even without a change, since the frame it returns could be
    // resized by the caller.
    view.editableFrame();
    EXPECT_TRUE(view.needsLayout());
}

TEST(ViewGeometry, BoxFramesAndTheirNullForms)
{
    VelUIView view;
    view.setMargins(VelInsets4F(5, 5, 5, 5));
    const VelRectF outer(0, 0, 8, 30);
    // Outer (0, 0, 8, 30) less margins of 5 gives (5, 5, -2, 20), and the width is clamped to 0.
    view.setOuterFrame(&outer);
    expectRect(view.frame(), 5, 5, 0, 20);
    // Null drops the margins and zeroes the frame.
    view.setOuterFrame(nullptr);
    EXPECT_EQ(view.margins(), nullptr);
    expectRect(view.frame(), 0, 0, 0, 0);

    view.setPadding(VelInsets4F(1, 2, 3, 4));
    const VelRectF content(10, 10, 20, 20);
    // Padding left 1, right 2, top 3, bottom 4 grows content (10, 10, 20, 20) into the frame (9,
    // 7, 23, 27).
    view.setContentFrame(&content);
    expectRect(view.frame(), 9, 7, 23, 27);
    view.setContentFrame(nullptr);
    EXPECT_EQ(view.padding(), nullptr);
    expectRect(view.frame(), 0, 0, 0, 0);
}

TEST(ViewGeometry, PaddingSidesCreateOnlyWhenNeeded)
{
    VelUIView view;
    view.setNeedsLayout(false);
    // Setting a side to 0 with no padding allocates nothing and marks nothing.
    view.setPaddingTop(0);
    EXPECT_EQ(view.padding(), nullptr);
    EXPECT_FALSE(view.needsLayout());
    // A nonzero side creates the padding, with the other sides at 0.
    view.setPaddingTop(4);
    ASSERT_NE(view.padding(), nullptr);
    EXPECT_FLOAT_EQ(view.paddingTop(), 4);
    EXPECT_FLOAT_EQ(view.paddingLeft(), 0);
    EXPECT_TRUE(view.needsLayout());
    view.setNeedsLayout(false);
    view.setPaddingTop(4);  // equal: nothing
    EXPECT_FALSE(view.needsLayout());
}

TEST(ViewGeometry, MaximumSizeLimits)
{
    struct Case {
        const char* name;
        float startW;  // < -99: no maximum
        float startH;
        bool width;
        float value;
        bool expectMax;
        float expectW;
        float expectH;
        bool expectMark;
    };
    // A new maximum leaves its unset side at -1, which is also what maxWidth and maxHeight read
    // with no maximum. Zeroing one side removes the whole maximum only when the other side is 0
    // too; zeroing with no maximum neither creates one nor marks layout.
    const Case cases[] = {
        {"new width", -100, 0, true, 30, true, 30, -1, true},
        {"new height", -100, 0, false, 30, true, -1, 30, true},
        {"zero width removes (100, 0)", 100, 0, true, 0, false, -1, -1, true},
        {"zero width keeps (100, 50)", 100, 50, true, 0, true, 0, 50, true},
        {"zero height removes (0, 50)", 0, 50, false, 0, false, -1, -1, true},
        {"zero without maximum", -100, 0, true, 0, false, -1, -1, false},
    };
    for (const Case& c : cases) {
        VelUIView view;
        if (c.startW > -99)
            view.setMaxSize(VelSize2F(c.startW, c.startH));
        view.setNeedsLayout(false);
        if (c.width)
            view.setMaxWidth(c.value);
        else
            view.setMaxHeight(c.value);
        EXPECT_EQ(view.maximumSize() != nullptr, c.expectMax) << c.name;
        EXPECT_FLOAT_EQ(view.maxWidth(), c.expectW) << c.name;
        EXPECT_FLOAT_EQ(view.maxHeight(), c.expectH) << c.name;
        EXPECT_EQ(view.needsLayout(), c.expectMark) << c.name;
    }
}

TEST(ViewGeometry, FlagGroupsAreReplacedWhole)
{
    using namespace VelViewFlags;
    // Each group setter below replaces one flag group and keeps the other groups' bits.
    VelUIView view(wrapWidth | fillHeight | alignLeft | childrenTop | clipsChildren);
    EXPECT_TRUE(view.needsLayout());  // every new view needs layout
    view.setNeedsLayout(false);
    view.setSizeMode(fillWidth | alignRight);  // bits outside the group are ignored
    EXPECT_EQ(view.flags() & sizeModeMask, fillWidth);
    EXPECT_TRUE(view.hasAnyFlag(alignLeft));
    EXPECT_FALSE(view.hasAnyFlag(alignRight));
    EXPECT_TRUE(view.needsLayout());
    view.setOwnGravity(alignCenterX | alignBottom);
    EXPECT_EQ(view.flags() & ownGravityMask, alignCenterX | alignBottom);
    view.setChildGravity(0);
    EXPECT_EQ(view.flags() & childGravityMask, 0u);
    // clipsChildren from the constructor survived all the group setters.
    EXPECT_TRUE(view.hasAllFlags(clipsChildren | fillWidth));
    view.clearFlags(clipsChildren);
    EXPECT_FALSE(view.clipsChildren());
}

TEST(ViewGeometry, GravitySelectorsTakeTheFirstBitInOrder)
{
    using namespace VelViewFlags;
    // When several bits of a group are set the first in a fixed order wins, centre before right
    // and top before bottom; the second argument comes back when the group has no bit set, as
    // alignTop yields 7 for the horizontal group.
    EXPECT_EQ(ownHorizontalGravity(alignRight | alignCenterX, 7), alignCenterX);
    EXPECT_EQ(ownHorizontalGravity(alignTop, 7), 7u);
    EXPECT_EQ(ownVerticalGravity(alignBottom | alignTop, 0), alignTop);
    EXPECT_EQ(childHorizontalGravity(childrenRight, 0), childrenRight);
    EXPECT_EQ(childVerticalGravity(childrenCenterY | childrenBottom, 0), childrenCenterY);
    // childToOwn maps a children gravity bit onto the matching own bit and gives 0 for a bit of
    // the other axis.
    EXPECT_EQ(childToOwnHorizontal(childrenCenterX), alignCenterX);
    EXPECT_EQ(childToOwnVertical(childrenBottom), alignBottom);
    EXPECT_EQ(childToOwnVertical(childrenLeft), 0u);
}

}  // namespace
