/*
 * Checks how VelUIView layout places and sizes children. It covers row and column arrangement with
 * children gravity, margins and padding, a child's own alignment, wrap and fill sizing against the
 * parent, the camera viewport or the display, and the change flags that layout passes return. Each
 * test builds a fresh tree through makeView and addProbe, runs one or more passes, and reads back
 * frames, layout marks and layout counts. The fixture resets device and camera state first, so
 * display-relative numbers start from a 200 by 100 display at scale 1.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/VelDevice.h"
#include "core/VelRef.h"
#include "scene/VelCamera.h"
#include "ui/VelUIView.h"
#include "ViewProbe.h"

namespace {

using namespace VelViewFlags;
using viewtest::addProbe;
using viewtest::ProbeView;

// A 200 x 100 point display and no current camera.
class ViewLayout : public ::testing::Test {
protected:
    // Releasing the camera makes a filling root fall back to the display size. Scale 1 makes
    // points equal pixels, which every expected number below assumes.
    void SetUp() override
    {
        VelCamera::releaseCurrent();
        VelDevice::instance()->setPixelScale(1.0f);
        VelDevice::instance()->setDisplaySize(200, 100);
    }

    static VelRef<VelUIView> makeView(const VelRectF& frame, uint32_t flags)
    {
        // adopt takes over the reference that new made, so the returned VelRef is the single
        // owner; adding the view to a parent raises its count to 2.
        return VelRef<VelUIView>::adopt(new VelUIView(frame, flags));
    }
};

// A row or column of three 20-point children in a 100-point content box.
TEST_F(ViewLayout, RowsAndColumnsPlaceChildrenByGravity)
{
    struct Case {
        uint32_t flags;
        std::vector<float> expected;  // along the arrangement axis
    };
    // Three 20-point children use 60 of 100 points, leaving 40 free. Centre gravity shifts the run
    // by 20 (20, 40, 60) and right or bottom by 40 (40, 60, 80). Reverse lays the first child
    // last, so it gets the highest position.
    const Case cases[] = {
        {arrangeRow, {0, 20, 40}},
        {arrangeRow | childrenCenterX, {20, 40, 60}},
        {arrangeRow | childrenRight, {40, 60, 80}},
        {arrangeRow | arrangeReverse, {40, 20, 0}},
        {arrangeRow | arrangeReverse | childrenCenterX, {60, 40, 20}},
        {arrangeRow | arrangeReverse | childrenRight, {80, 60, 40}},
        {arrangeColumn, {0, 20, 40}},
        {arrangeColumn | childrenCenterY, {20, 40, 60}},
        {arrangeColumn | childrenBottom, {40, 60, 80}},
        {arrangeColumn | arrangeReverse, {40, 20, 0}},
        {arrangeColumn | arrangeReverse | childrenBottom, {80, 60, 40}},
    };
    for (const Case& c : cases) {
        // A new parent per case keeps flags and children from one case out of the next.
        VelRef<VelUIView> parent = makeView(VelRectF(0, 0, 100, 100), c.flags);
        std::vector<VelUIView*> kids;
        for (int i = 0; i < 3; ++i)
            kids.push_back(addProbe(parent.get(), VelRectF(0, 0, 20, 20)));
        parent->layoutTree();
        // Only the arrangement axis is checked: the row flag selects x, otherwise y.
        const bool row = (c.flags & arrangeRow) != 0;
        for (size_t i = 0; i < kids.size(); ++i) {
            const float pos = row ? kids[i]->frame().x() : kids[i]->frame().y();
            // The cases have no names, so the flags printed in hex identify a failing one.
            EXPECT_FLOAT_EQ(pos, c.expected[i]) << std::hex << c.flags << " child " << i;
        }
    }
}

TEST_F(ViewLayout, RowsCountMarginsAndPaddingAndSkipHiddenChildren)
{
    // The content width is 110 less the padding 5 + 5, which gives 100.
    VelRef<VelUIView> parent = makeView(VelRectF(0, 0, 110, 50), arrangeRow | childrenCenterX);
    parent->setPadding(VelInsets4F(5, 5, 0, 0));
    ProbeView* a = addProbe(parent.get(), VelRectF(0, 0, 20, 20));
    ProbeView* hidden = addProbe(parent.get(), VelRectF(0, 0, 50, 20));
    ProbeView* b = addProbe(parent.get(), VelRectF(0, 0, 20, 20));
    a->setMargins(VelInsets4F(2, 3, 0, 0));
    // The hidden child gets a distinctive x and a 50-point width. This shows that layout leaves it
    // in place and that its width adds nothing to the used width.
    hidden->setHidden(1);
    hidden->setOuterX(-7);
    parent->layoutTree();
    // Used width 2 + 20 + 3 + 20 = 45 in 100: shifted by 27.5.
    EXPECT_FLOAT_EQ(a->frame().x(), 29.5f);
    // b follows a's 20 points and a's right margin 3: 29.5 + 20 + 3 = 52.5.
    EXPECT_FLOAT_EQ(b->frame().x(), 52.5f);
    EXPECT_FLOAT_EQ(hidden->frame().x(), -7);
}

TEST_F(ViewLayout, SingleChildGravity)
{
    struct Case {
        const char* name;
        uint32_t parentFlags;
        uint32_t childFlags;
        float x;
        float y;
    };
    // The child's outer box is 30 by 20 (26 + 2 + 2, 12 + 4 + 4). Right gives 100 - 26 - 2 = 72
    // and bottom gives 60 - 12 - 4 = 44. Centre gives (100 - 26) / 2 = 37 and (60 - 12) / 2 = 24.
    // Against the display, 200 and 100 give 172 and 84. In a row, arrangement puts x at the left
    // margin 2, while the child's bottom still sets y. With both arrangement flags, y keeps its
    // original 12.
    const Case cases[] = {
        {"own right and bottom", 0, alignRight | alignBottom, 72, 44},
        {"own centre", 0, alignCenterX | alignCenterY, 37, 24},
        {"own left and top keep the margin", 0, alignLeft | alignTop, 2, 4},
        {"no gravity: not moved", 0, 0, 11, 12},
        {"children gravity wins", childrenCenterX, alignRight | alignBottom, 37, 44},
        {"row: only vertical", arrangeRow, alignRight | alignBottom, 2, 44},
        {"column: only horizontal", arrangeColumn, alignRight | alignBottom, 72, 4},
        {"row and column: neither", arrangeRow | arrangeColumn, alignRight | alignBottom, 2, 12},
        {"display reference", alignToDisplay, alignRight | alignBottom, 172, 84},
    };
    for (const Case& c : cases) {
        VelRef<VelUIView> parent = makeView(VelRectF(0, 0, 100, 60), c.parentFlags);
        // The child starts at (11, 12), so a case that applies no gravity on an axis shows that
        // value unchanged.
        ProbeView* child = addProbe(parent.get(), VelRectF(11, 12, 26, 12), c.childFlags);
        child->setMargins(VelInsets4F(2, 2, 4, 4));
        parent->layoutTree();
        EXPECT_FLOAT_EQ(child->frame().x(), c.x) << c.name;
        EXPECT_FLOAT_EQ(child->frame().y(), c.y) << c.name;
    }
}

TEST_F(ViewLayout, WrapContentFitsTheVisibleChildren)
{
    struct Case {
        const char* name;
        uint32_t flags;
        float maxWidth;
        float width;
        float height;
        float childX;
        float childY;
    };
    // The child's outer box is 30 by 20 at (9, 11). Wrapping the width gives 30 and moves the
    // child so its left margin starts at 0 (x = 1). Wrapping the height gives 20 with y = 4. An
    // axis that is not wrapped keeps 99 and the child's original coordinate on it. A maxWidth of
    // 25 caps the wrapped 30.
    const Case cases[] = {
        {"width", wrapWidth, 0, 30, 99, 1, 15},
        {"height", wrapHeight, 0, 99, 20, 10, 4},
        {"both", wrapWidth | wrapHeight, 0, 30, 20, 1, 4},
        {"limited width", wrapWidth, 25, 25, 99, 1, 15},
    };
    for (const Case& c : cases) {
        VelRef<VelUIView> parent = makeView(VelRectF(0, 0, 99, 99), c.flags);
        if (c.maxWidth > 0)
            parent->setMaxWidth(c.maxWidth);
        ProbeView* child = addProbe(parent.get(), VelRectF(10, 15, 26, 12));
        child->setMargins(VelInsets4F(1, 3, 4, 4));  // outer box (9, 11, 30, 20)
        ProbeView* hidden = addProbe(parent.get(), VelRectF(200, 200, 50, 50));
        hidden->setHidden(1);
        // Every wrapped size differs from the starting 99, so each case expects the pass to report
        // a change.
        EXPECT_TRUE(parent->layoutTree()) << c.name;
        EXPECT_FLOAT_EQ(parent->frame().width(), c.width) << c.name;
        EXPECT_FLOAT_EQ(parent->frame().height(), c.height) << c.name;
        EXPECT_FLOAT_EQ(child->frame().x(), c.childX) << c.name;
        EXPECT_FLOAT_EQ(child->frame().y(), c.childY) << c.name;
        // The hidden child at 200 neither moves nor widens the wrapped box.
        EXPECT_FLOAT_EQ(hidden->frame().x(), 200) << c.name;
    }
}

TEST_F(ViewLayout, WrapWithPaddingAndOnlyHiddenChildren)
{
    VelRef<VelUIView> parent = makeView(VelRectF(0, 0, 10, 10), wrapWidth | wrapHeight);
    parent->setPadding(VelInsets4F(2, 2, 3, 3));
    addProbe(parent.get(), VelRectF(0, 0, 40, 30));
    parent->layoutTree();
    // The padding is added around the child: 40 + 2 + 2 = 44 and 30 + 3 + 3 = 36.
    EXPECT_FLOAT_EQ(parent->frame().width(), 44);
    EXPECT_FLOAT_EQ(parent->frame().height(), 36);

    VelRef<VelUIView> lonely = makeView(VelRectF(0, 0, 10, 10), wrapWidth);
    addProbe(lonely.get(), VelRectF(0, 0, 40, 30))->setHidden(1);
    // With only a hidden child there is nothing to fit, so sizeToFit reports no change and the
    // width stays 10.
    EXPECT_FALSE(lonely->sizeToFit());
    EXPECT_FLOAT_EQ(lonely->frame().width(), 10);
}

TEST_F(ViewLayout, FillTakesTheParentsContentSize)
{
    VelRef<VelUIView> parent = makeView(VelRectF(0, 0, 110, 80), 0);
    parent->setPadding(VelInsets4F(5, 5, 10, 10));
    ProbeView* child = addProbe(parent.get(), VelRectF(30, 30, 10, 10), fillWidth);
    child->setMargins(VelInsets4F(5, 5, 0, 0));
    parent->layoutTree();
    // The content width is 110 - 5 - 5 = 100; less the child's margins 5 + 5, that gives 90. x
    // equals the left margin 5. Only fillWidth is set, so y and the height keep 30 and 10.
    EXPECT_FLOAT_EQ(child->frame().x(), 5);
    EXPECT_FLOAT_EQ(child->frame().width(), 90);
    EXPECT_FLOAT_EQ(child->frame().y(), 30);
    EXPECT_FLOAT_EQ(child->frame().height(), 10);
    EXPECT_FALSE(child->fillParent());  // already filled

    // Replacing the mode with fillHeight alone gives a content height of 80 - 10 - 10 = 60 at y =
    // 0, since the child's top and bottom margins are 0.
    child->setSizeMode(fillHeight);
    EXPECT_TRUE(child->fillParent());
    EXPECT_FLOAT_EQ(child->frame().y(), 0);
    EXPECT_FLOAT_EQ(child->frame().height(), 60);
}

TEST_F(ViewLayout, RootFillsTheCameraViewportOrElseTheDisplay)
{
    // This root has no parent and an empty frame. Fill sizes it from the current camera's viewport
    // if there is one, and otherwise from the display.
    VelRef<VelUIView> root = makeView(VelRectF(), fillWidth | fillHeight);
    // Scale 2 turns the 200 by 100 pixel display into 100 by 50 points.
    VelDevice::instance()->setPixelScale(2.0f);
    EXPECT_TRUE(root->fillParent());
    EXPECT_FLOAT_EQ(root->frame().width(), 100);  // the display in points
    EXPECT_FLOAT_EQ(root->frame().height(), 50);
    EXPECT_EQ(VelCamera::currentCamera(), nullptr);  // none was made for it

    VelCamera* camera = VelCamera::createCurrent(0, 0);
    ASSERT_NE(camera, nullptr);
    // 120 by 90 pixels at scale 2 gives 60 by 45 points.
    camera->setViewportSize(120, 90);
    EXPECT_TRUE(root->fillParent());
    EXPECT_FLOAT_EQ(root->frame().width(), 60);
    EXPECT_FLOAT_EQ(root->frame().height(), 45);
    // This restores the shared camera and scale to the state SetUp creates.
    VelCamera::releaseCurrent();
    VelDevice::instance()->setPixelScale(1.0f);
}

TEST_F(ViewLayout, PassesReportChangeUntilTheTreeIsStable)
{
    // The column starts with an empty frame and wraps both ways. Its width becomes the widest
    // child, 30, and its height the sum 10 + 10 = 20, so the second child sits at y = 10.
    VelRef<VelUIView> box = makeView(VelRectF(), arrangeColumn | wrapWidth | wrapHeight);
    addProbe(box.get(), VelRectF(0, 0, 20, 10));
    ProbeView* label = addProbe(box.get(), VelRectF(0, 0, 30, 10));

    // The first pass changes frames and returns true; a second pass over the unchanged tree
    // returns false.
    EXPECT_TRUE(box->layoutTree());
    EXPECT_FALSE(box->layoutTree());
    EXPECT_FLOAT_EQ(box->frame().width(), 30);
    EXPECT_FLOAT_EQ(box->frame().height(), 20);
    EXPECT_FLOAT_EQ(label->frame().y(), 10);

    label->setOuterWidth(50);  // as a label whose text changed
    // The wider label makes the column wrap to 50. The following pass finds nothing to change and
    // leaves both views unmarked.
    EXPECT_TRUE(box->layoutTree());
    EXPECT_FLOAT_EQ(box->frame().width(), 50);
    EXPECT_FALSE(box->layoutTree());
    EXPECT_FALSE(box->needsLayout());
    EXPECT_FALSE(label->needsLayout());
}

TEST_F(ViewLayout, HiddenSubtreesKeepTheirMarks)
{
    VelRef<VelUIView> root = makeView(VelRectF(0, 0, 100, 100), 0);
    ProbeView* hidden = addProbe(root.get());
    hidden->setHidden(1);
    // The hidden child is skipped: its layout hook never runs (count 0), and its mark stays set
    // for when it is shown.
    root->layoutTree();
    EXPECT_EQ(hidden->layouts, 0);
    EXPECT_TRUE(hidden->needsLayout());
}

TEST_F(ViewLayout, RelayoutOnChildChangeReportsEveryChildChange)
{
    for (bool relayout : {false, true}) {
        VelRef<VelUIView> root = makeView(VelRectF(0, 0, 100, 100), relayout ? relayoutOnChildChange : 0);
        ProbeView* child = addProbe(root.get(), VelRectF(0, 0, 10, 10));
        root->layoutTree();
        // With relayoutOnChildChange, a marked child makes the root's pass report a change even
        // though no frame moves. Without the flag, the pass reports none.
        child->setNeedsLayout(true);
        EXPECT_EQ(root->layoutTree(), relayout);
    }
}

// A container whose own layout resizes its child to alternating widths never
// settles; the passes of one frame stop at the cap and the marks carry over.
TEST_F(ViewLayout, AnOscillatingTreeStopsAtThePassCap)
{
    // The root is a ProbeView so that its onLayout hook can run during its own layout.
    VelRef<ProbeView> root = VelRef<ProbeView>::adopt(new ProbeView(VelRectF(0, 0, 100, 100), wrapWidth));
    ProbeView* child = addProbe(root.get(), VelRectF(0, 0, 10, 10));
    bool wide = false;
    // Each layout of the root flips the child between 20 and 10 points wide, which marks the child
    // again, so the tree never settles.
    root->onLayout = [&](ProbeView*) {
        wide = !wide;
        child->setOuterWidth(wide ? 20.0f : 10.0f);
    };
    // layoutUntilStable still reports a change after stopping at the pass cap.
    EXPECT_TRUE(root->layoutUntilStable());
    const int layoutsPerFrame = root->layouts;
    // The count of root layouts in one call is bounded by twice kMaxLayoutPasses.
    EXPECT_LE(layoutsPerFrame, 2 * VelViewNode::kMaxLayoutPasses);
    EXPECT_TRUE(child->needsLayout());  // carried to the next frame
    EXPECT_TRUE(root->layoutUntilStable());
    // The next call starts again from the carried marks and runs further layouts.
    EXPECT_GT(root->layouts, layoutsPerFrame);
}

}  // namespace
