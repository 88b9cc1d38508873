/*
 * Draws small view trees into a 64 by 64 pixel GL window and reads pixels back to check clipping,
 * backgrounds and state inheritance. The ViewDraw fixture makes a current matrix stack and a 2-D
 * camera with a pixel-space orthographic projection before each drawing test, and releases both
 * afterwards, so VelUIView::drawTree can find them. ProbeView children added through addProbe
 * carry onDraw callbacks that paint or sample GL state, and they record the states they were drawn
 * with. After drawing, the tests check that scissoring is off again, and in one test that the
 * matrix stack is back at depth zero.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "app/VelDevice.h"
#include "core/VelRef.h"
#include "math/VelColor4F.h"
#include "scene/VelCamera.h"
#include "scene/VelMatrixStack.h"
#include "support/GLTestContext.h"
#include "graphics/VelDrawStyle.h"
#include "ui/VelUIView.h"
#include "ViewProbe.h"

namespace {

using viewtest::addProbe;
using viewtest::ProbeView;

// Each case traces scissorBox: x is the clip x times the scale plus the viewport x, y is the
// display height minus (scale times clip bottom plus viewport y), and sizes are scaled; e.g. (10,
// 20, 30, 40) at scale 2 gives x 20, y 600 - 120 = 480, w 60, h 80.
TEST(ViewScissor, ClipInPointsBecomesABottomOriginPixelBox)
{
    struct Case {
        VelRectF clip;
        float scale;
        VelPoint2F viewportOrigin;
        float displayHeight;
        int x, y, w, h;
    };
    // Fractions truncate: 0.6 + 2.9 = 3.5 makes y 64 - 3.5 = 60.5, kept as 60. A negative size
    // comes out as 0 while y still uses the shrunken bottom, 600 - (20 - 2) = 582.
    const Case cases[] = {
        {VelRectF(10, 20, 30, 40), 2.0f, VelPoint2F(0, 0), 600, 20, 480, 60, 80},
        {VelRectF(10, 20, 30, 40), 1.0f, VelPoint2F(0, 0), 600, 10, 540, 30, 40},
        {VelRectF(10, 20, 30, 40), 1.0f, VelPoint2F(5, 7), 600, 15, 533, 30, 40},
        {VelRectF(0.6f, 0.6f, 2.9f, 2.9f), 1.0f, VelPoint2F(0, 0), 64, 0, 60, 2, 2},  // truncated
        {VelRectF(), 1.0f, VelPoint2F(0, 0), 64, 0, 64, 0, 0},
        // A negative size (padding beyond the frame) clips everything.
        {VelRectF(10, 20, 30, -2), 1.0f, VelPoint2F(0, 0), 600, 10, 582, 30, 0},
        {VelRectF(10, 20, -4, 40), 1.0f, VelPoint2F(0, 0), 600, 10, 540, 0, 40},
    };
    for (const Case& c : cases) {
        const VelRectI box = VelUIView::scissorBox(c.clip, c.scale, c.viewportOrigin, c.displayHeight);
        EXPECT_EQ(box.x(), c.x);
        EXPECT_EQ(box.y(), c.y);
        EXPECT_EQ(box.width(), c.w);
        EXPECT_EQ(box.height(), c.h);
    }
}

// A 64 x 64 pixel display with a current 2-D camera in pixel projection and
// a current matrix stack, cleared to black.
class ViewDraw : public veltest::GLTest {
protected:
    // The pixel scale and display size are set first because scissor boxes are computed from them;
    // the clear gives every test a black window to find red pixels on.
    void SetUp() override
    {
        veltest::GLTest::SetUp();
        VelDevice::instance()->setPixelScale(1.0f);
        VelDevice::instance()->setDisplaySize(veltest::kGLWindowSize, veltest::kGLWindowSize);
        VelMatrixStack::createCurrent(VelMatrixStack::SaveModelview);
        camera = VelCamera::createCurrent(VelCamera::Kind2D, 0);
        ASSERT_NE(camera, nullptr);
        camera->setViewport(0, 0, veltest::kGLWindowSize, veltest::kGLWindowSize);
        camera->applyPixelOrtho();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override
    {
        // Released in reverse order of creation so the next test starts with no current camera or
        // matrix stack.
        VelCamera::releaseCurrent();
        VelMatrixStack::releaseCurrent();
    }

    // Red at (x, y) measured from the top-left of the window.
    static bool redAt(int x, int y)
    {
        unsigned char px[4];
        // readPixel counts rows from the bottom as GL does, so the top-left y is flipped: y 0
        // becomes row 63.
        veltest::readPixel(x, veltest::kGLWindowSize - 1 - y, px);
        // Red means a strong red channel and a weak green one, which also rejects the green used
        // by the state-style test.
        return px[0] > 200 && px[1] < 50;
    }

    VelCamera* camera = nullptr;
};

// A child that paints far beyond its own frame shows only where the
// clipping ancestors let it.
TEST_F(ViewDraw, ClippingViewsCutTheirChildrenToTheirContentBox)
{
    // The panel spans window pixels 8 to 32; with 4 of padding its content box is 12 to 28, so (9,
    // 9) lies in the padding, (20, 20) inside and (40, 40) outside.
    struct Case {
        bool clips;
        bool insetPadding;
        bool inside, outside, inPadding;
    };
    const Case cases[] = {
        {true, false, true, false, true},
        {true, true, true, false, false},
        {false, false, true, true, true},
    };
    for (const Case& c : cases) {
        // Cleared per case so red left by the unclipped case cannot carry into another.
        glClear(GL_COLOR_BUFFER_BIT);
        VelRef<VelUIView> root = VelRef<VelUIView>::adopt(new VelUIView(VelRectF(0, 0, 64, 64)));
        ProbeView* panel = addProbe(root.get(), VelRectF(8, 8, 24, 24));
        panel->setClipsChildren(c.clips);
        if (c.insetPadding)
            panel->setPadding(VelInsets4F(4, 4, 4, 4));
        // Both the painter's frame and its fill reach far past the panel, so only the panel's clip
        // can stop the red.
        ProbeView* painter = addProbe(panel, VelRectF(0, 0, 100, 100));
        painter->onDraw = [](ProbeView*) {
            glColor4f(1, 0, 0, 1);
            glRectf(-1000, -1000, 1000, 1000);
        };
        root->drawTree(nullptr, nullptr, VelUIView::StateNormal);
        EXPECT_EQ(redAt(20, 20), c.inside) << c.clips << c.insetPadding;
        EXPECT_EQ(redAt(40, 40), c.outside) << c.clips << c.insetPadding;
        EXPECT_EQ(redAt(9, 9), c.inPadding) << c.clips << c.insetPadding;
        // drawTree has to turn scissoring off and pop every matrix it pushed before it returns.
        EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
        EXPECT_EQ(VelMatrixStack::current()->depth(), 0u);
    }
}

// A view outside its clip skips its own drawing, yet its children are still
// visited: they may lie inside unless the view clips them to itself.
TEST_F(ViewDraw, AViewOutsideItsClipStillLetsItsChildrenDraw)
{
    // The panel covers window x 8 to 32; a middle view at x 40 starts at 48, outside it, while one
    // at x 24 starts at 32, on the edge, which counts as inside.
    struct Case {
        const char* name;
        float x;  // of the middle view inside the clipping panel
        bool middleClips;
        bool middleDrawn;
        bool childDrawn;
    };
    const Case cases[] = {
        {"outside", 40, false, false, true},
        {"outside and clipping", 40, true, false, false},
        {"touching the clip's edge", 24, false, true, true},
    };
    for (const Case& c : cases) {
        glClear(GL_COLOR_BUFFER_BIT);
        VelRef<VelUIView> root = VelRef<VelUIView>::adopt(new VelUIView(VelRectF(0, 0, 64, 64)));
        ProbeView* panel = addProbe(root.get(), VelRectF(8, 8, 24, 24));
        panel->setClipsChildren(true);
        ProbeView* middle = addProbe(panel, VelRectF(c.x, 0, 10, 10));
        middle->setClipsChildren(c.middleClips);
        // At (12, 12) in the window whatever x is: back inside the panel.
        ProbeView* child = addProbe(middle, VelRectF(4 - c.x, 4, 8, 8));
        child->onDraw = [](ProbeView*) {
            glColor4f(1, 0, 0, 1);
            glRectf(-1000, -1000, 1000, 1000);
        };
        root->drawTree(nullptr, nullptr, VelUIView::StateNormal);
        // drawnStates stays empty for a view whose own drawing was skipped.
        EXPECT_EQ(!middle->drawnStates.empty(), c.middleDrawn) << c.name;
        EXPECT_EQ(!child->drawnStates.empty(), c.childDrawn) << c.name;
        EXPECT_EQ(redAt(20, 20), c.childDrawn) << c.name;  // cut to the panel either way
        EXPECT_FALSE(redAt(40, 40)) << c.name;
        EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
    }
}

// The scissor box of a clipping view follows the pixel scale, the camera's
// viewport origin and the display height in pixels.
TEST_F(ViewDraw, TheScissorBoxUsesTheScaleAndTheViewportOrigin)
{
    VelDevice::instance()->setPixelScale(2.0f);
    camera->setViewport(4, 6, 40, 40);
    VelRef<VelUIView> root = VelRef<VelUIView>::adopt(new VelUIView(VelRectF(0, 0, 32, 32)));
    ProbeView* panel = addProbe(root.get(), VelRectF(2, 3, 10, 8));
    panel->setClipsChildren(true);
    ProbeView* child = addProbe(panel, VelRectF(0, 0, 4, 4));
    GLint box[4] = {};
    // The box is read while the child draws, because scissoring is off again once drawTree
    // returns.
    child->onDraw = [&](ProbeView*) { glGetIntegerv(GL_SCISSOR_BOX, box); };
    root->drawTree(nullptr, nullptr, VelUIView::StateNormal);
    // Reset before the expectations so a failure still leaves the device singleton at scale 1 for
    // later tests.
    VelDevice::instance()->setPixelScale(1.0f);
    // x = 2 x 2 + 4, y = 64 - (2 x (3 + 8) + 6), 2 x 10, 2 x 8.
    EXPECT_EQ(box[0], 8);
    EXPECT_EQ(box[1], 36);
    EXPECT_EQ(box[2], 20);
    EXPECT_EQ(box[3], 16);
}

TEST_F(ViewDraw, BackgroundsFillTheFrameAtTheParentsContentOrigin)
{
    // Root padding is left 4, right 0, top 4, bottom 0, so the box frame (8, 8, 16, 16) covers
    // window pixels 16 to 32 on both axes.
    VelRef<VelUIView> root = VelRef<VelUIView>::adopt(new VelUIView(VelRectF(4, 4, 56, 56)));
    root->setPadding(VelInsets4F(4, 0, 4, 0));
    ProbeView* box = addProbe(root.get(), VelRectF(8, 8, 16, 16));
    const VelColor4F red(1, 0, 0, 1);
    box->setBackgroundColor(&red);
    root->drawTree(nullptr, nullptr, VelUIView::StateNormal);
    // The box sits at 4 + 4 + 8 = 16 from the window's top-left corner.
    EXPECT_TRUE(redAt(17, 17));
    EXPECT_TRUE(redAt(30, 30));
    // (14, 14) lies in the root's padding and (34, 34) just past the box, so neither may be red.
    EXPECT_FALSE(redAt(14, 14));
    EXPECT_FALSE(redAt(34, 34));
}

// The label inside a pressed button paints with its style's pressed look.
TEST_F(ViewDraw, BackgroundsPaintTheSubStyleOfTheInheritedState)
{
    // The button is a ProbeView so its ownState can be set; the label has no own state and
    // inherits the button's.
    VelRef<ProbeView> button = VelRef<ProbeView>::adopt(new ProbeView(VelRectF(0, 0, 64, 64)));
    ProbeView* label = addProbe(button.get(), VelRectF(0, 0, 32, 32));
    const VelColor4F red(1, 0, 0, 1), green(0, 1, 0, 1);
    label->setBackgroundColor(&red);
    // Layout is cleared first so the next check shows that creating a state sub-style marks the
    // view for layout.
    label->setNeedsLayout(false);
    label->editableBackgroundStyle()->stateStyleCreate(VelUIView::StatePressed)->setColor(&green);
    EXPECT_TRUE(label->needsLayout());

    button->drawTree(nullptr, nullptr, VelUIView::StateNormal);
    EXPECT_TRUE(redAt(10, 10));
    // The button's own state now passes down, so the label's background takes the pressed
    // sub-style's green.
    button->ownState = VelUIView::StatePressed;
    button->drawTree(nullptr, nullptr, VelUIView::StateNormal);
    unsigned char px[4];
    // Same pixel as redAt(10, 10), read directly to check for green instead of red.
    veltest::readPixel(10, veltest::kGLWindowSize - 11, px);
    EXPECT_GT(px[1], 200);
    EXPECT_LT(px[0], 50);
}

TEST_F(ViewDraw, StatesPassDownAndHiddenSubtreesAreSkipped)
{
    VelRef<ProbeView> root = VelRef<ProbeView>::adopt(new ProbeView(VelRectF(0, 0, 64, 64)));
    ProbeView* button = addProbe(root.get(), VelRectF(0, 0, 20, 20));
    ProbeView* title = addProbe(button, VelRectF(0, 0, 10, 10));
    ProbeView* marked = addProbe(root.get(), VelRectF(0, 0, 20, 20));
    ProbeView* hidden = addProbe(root.get(), VelRectF(0, 0, 20, 20));
    ProbeView* hiddenChild = addProbe(hidden);
    button->ownState = VelUIView::StatePressed;
    marked->ownState = VelUIView::StateMarked;
    // Hidden views and all their children are skipped by drawTree.
    hidden->setHidden(1);

    root->drawTree(nullptr, nullptr, VelUIView::StateNormal);
    // The title has no own state, so it draws with the pressed state inherited from its button.
    EXPECT_EQ(title->drawnStates, std::vector<uint8_t>{VelUIView::StatePressed});
    EXPECT_EQ(marked->drawnStates, std::vector<uint8_t>{VelUIView::StateMarked});
    EXPECT_TRUE(hidden->drawnStates.empty());
    EXPECT_TRUE(hiddenChild->drawnStates.empty());

    // A set inherited state wins over the view's own.
    marked->drawTree(nullptr, nullptr, VelUIView::StateDisabled);
    EXPECT_EQ(marked->drawnStates.back(), VelUIView::StateDisabled);
}

TEST_F(ViewDraw, WithoutA2DProjectionNothingIsClipped)
{
    // With no current camera there is no 2-D projection to build a scissor box from, so the root's
    // clip is ignored.
    VelCamera::releaseCurrent();
    VelRef<VelUIView> root = VelRef<VelUIView>::adopt(new VelUIView(VelRectF(0, 0, 8, 8)));
    root->setClipsChildren(true);
    ProbeView* painter = addProbe(root.get(), VelRectF(0, 0, 8, 8));
    // The painter resets both matrices and fills clip space from -1 to 1, covering the whole
    // window whatever transform drawTree set.
    painter->onDraw = [](ProbeView*) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glColor4f(1, 0, 0, 1);
        glRectf(-1, -1, 1, 1);
    };
    root->drawTree(nullptr, nullptr, VelUIView::StateNormal);
    // (40, 40) lies far outside the root's 8 by 8 frame, yet it is red.
    EXPECT_TRUE(redAt(40, 40));
}

}  // namespace
