/*
 * Drives VelUIView input, tick and animated-property dispatch on small trees of ProbeView children
 * whose onPress and onTick callbacks record or change the tree. The ViewInput fixture clears the
 * current camera and the focus holder before each test. pointerAt presses its single
 * VelPointerState at a point and returns it for pointerDown and the other handlers. Presses are
 * offered topmost child first and stop at the first nonzero answer. Several tests remove views
 * from inside their own handler to check that dispatch goes on without touching the removed views.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/VelPointerState.h"
#include "core/VelRef.h"
#include "scene/VelCamera.h"
#include "ui/VelUIView.h"
#include "ViewProbe.h"

namespace {

using viewtest::addProbe;
using viewtest::ProbeView;

class ViewInput : public ::testing::Test {
protected:
    // A current camera would add its viewport origin to absoluteOrigin, and a leftover focus
    // holder would carry state from an earlier test.
    void SetUp() override
    {
        VelCamera::releaseCurrent();
        VelUIView::releaseFocusHolder();
    }

    // Each call presses pointer 0 at (x, y) on the fixture's one pointer state, replacing the
    // previous position.
    VelPointerState* pointerAt(int x, int y)
    {
        const VelPoint2I p(x, y);
        pointer.press(0, &p);
        return &pointer;
    }

    VelPointerState pointer{1};
};

// Records the order in which children were offered a press.
ProbeView* recordingChild(VelUIView* parent, const VelRectF& frame, const char* name, int answer,
                          std::vector<std::string>* order)
{
    ProbeView* view = addProbe(parent, frame);
    // name and order are captured as pointers by copy, so both must outlive dispatch; answer
    // becomes the child's press result.
    view->onPress = [=](ProbeView*) {
        order->push_back(name);
        return answer;
    };
    return view;
}

TEST_F(ViewInput, PressesGoTopmostFirstPastHiddenAndDisabledViews)
{
    struct Case {
        const char* name;
        int topAnswer;
        bool hideTop;
        bool disableMiddle;
        std::vector<std::string> offered;
        int result;
    };
    // Children are added bottom, middle, top, and later children are offered first. A nonzero
    // answer stops dispatch and becomes the result; hidden or input-disabled children are not
    // offered, so with the middle disabled the press falls to the bottom child, which answers 0.
    const Case cases[] = {
        {"top takes it", 1, false, false, {"top"}, 1},
        {"top declines", 0, false, false, {"top", "middle"}, 1},
        {"top hidden", 1, true, false, {"middle"}, 1},
        {"middle disabled", 0, false, true, {"top", "bottom"}, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::string> order;
        VelRef<VelUIView> root = VelRef<VelUIView>::adopt(new VelUIView(VelRectF(0, 0, 50, 50)));
        recordingChild(root.get(), VelRectF(0, 0, 50, 50), "bottom", 0, &order);
        ProbeView* middle = recordingChild(root.get(), VelRectF(0, 0, 50, 50), "middle", 1, &order);
        ProbeView* top = recordingChild(root.get(), VelRectF(0, 0, 50, 50), "top", c.topAnswer, &order);
        if (c.hideTop)
            top->setHidden(1);
        if (c.disableMiddle)
            middle->disableInput();
        EXPECT_EQ(root->pointerDown(0, pointerAt(5, 5)), c.result) << c.name;
        EXPECT_EQ(order, c.offered) << c.name;
    }
}

TEST_F(ViewInput, ReleasesAndDragsSkipTheClipTest)
{
    // The root spans 10 to 30 on each axis and clips, so a press outside it never reaches the
    // child.
    VelRef<VelUIView> root = VelRef<VelUIView>::adopt(new VelUIView(VelRectF(10, 10, 20, 20)));
    root->setClipsChildren(true);
    ProbeView* child = addProbe(root.get(), VelRectF(0, 0, 20, 20));
    int presses = 0;
    child->onPress = [&](ProbeView*) { return ++presses; };

    EXPECT_EQ(root->pointerDown(0, pointerAt(30, 30)), 1);  // edges are inside
    EXPECT_EQ(root->pointerDown(0, pointerAt(31, 30)), 0);
    // A null pointer state is answered 0 without reaching the child.
    EXPECT_EQ(root->pointerDown(0, nullptr), 0);
    EXPECT_EQ(presses, 1);

    // The base view consumes nothing itself: a leaf answers 0.
    EXPECT_EQ(root->pointerUp(0, pointerAt(99, 99)), 0);
    EXPECT_EQ(root->pointerDragged(0, pointerAt(99, 99)), 0);
    EXPECT_EQ(root->pointerMoved(&pointer), 0);
    EXPECT_EQ(root->keyDown(nullptr), 0);
}

// A handler that dismisses its own view (its parent held the only reference)
// must not leave the dispatch touching freed memory.
TEST_F(ViewInput, AViewRemovedByItsOwnHandlerSurvivesTheDispatch)
{
    int deaths = 0;
    VelRef<VelUIView> root = VelRef<VelUIView>::adopt(new VelUIView(VelRectF(0, 0, 50, 50)));
    // velRelease after addChild leaves the root holding the only reference to the dialog.
    auto* dialog = new ProbeView(VelRectF(0, 0, 50, 50), 0, &deaths);
    root->addChild(dialog);
    velRelease(dialog);
    ProbeView* button = addProbe(dialog, VelRectF(0, 0, 10, 10), 0, &deaths);
    button->onPress = [&](ProbeView* self) {
        self->rootView()->removeAllChildren();  // closes the dialog around it
        self->setTag(1);                        // the button is still alive here
        return 1;
    };
    // Dispatch must keep the button and dialog alive until the handler returns; afterwards both
    // are expected destroyed and the root empty.
    EXPECT_EQ(root->pointerDown(0, pointerAt(5, 5)), 1);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(root->childCount(), 0);
}

TEST_F(ViewInput, ASiblingRemovedDuringDispatchIsNotOffered)
{
    std::vector<std::string> order;
    VelRef<VelUIView> root = VelRef<VelUIView>::adopt(new VelUIView(VelRectF(0, 0, 50, 50)));
    ProbeView* below = recordingChild(root.get(), VelRectF(0, 0, 50, 50), "below", 1, &order);
    ProbeView* top = addProbe(root.get(), VelRectF(0, 0, 50, 50));
    // Removing below inside top's handler must take it out of the rest of the dispatch, even
    // though top declines.
    top->onPress = [&](ProbeView*) {
        order.push_back("top");
        root->removeChild(below);
        return 0;
    };
    EXPECT_EQ(root->pointerDown(0, pointerAt(5, 5)), 0);
    EXPECT_EQ(order, (std::vector<std::string>{"top"}));
}

TEST_F(ViewInput, TicksReachVisibleViewsAndSurviveSelfRemoval)
{
    int deaths = 0;
    VelRef<VelUIView> root = VelRef<VelUIView>::adopt(new VelUIView());
    ProbeView* hidden = addProbe(root.get());
    ProbeView* hiddenChild = addProbe(hidden);
    hidden->setHidden(1);
    ProbeView* message = addProbe(root.get(), VelRectF(), 0, &deaths);
    // The message removes itself during its own tick; it is expected destroyed once, leaving the
    // hidden view as the root's one child.
    message->onTick = [](ProbeView* self) { self->removeFromParent(); };

    // Hidden views and their children get no tick.
    root->updateTree(0.016);
    EXPECT_EQ(hidden->ticks, 0);
    EXPECT_EQ(hiddenChild->ticks, 0);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(root->childCount(), 1);
}

TEST_F(ViewInput, AnimatedPropertiesMoveResizeAndHide)
{
    struct Case {
        uint32_t code;
        std::vector<float> value;
        float x, y, w, h;
    };
    // Frame (10, 20, 30, 40) with margins of 2 on every side.
    const Case cases[] = {
        {VelUIView::PropertyPosition, {5, 6}, 7, 8, 30, 40},
        {VelUIView::PropertyPositionXY, {5, 6}, 7, 8, 30, 40},
        {VelUIView::PropertySize, {50, 60}, 10, 20, 46, 56},
        {VelUIView::PropertyWidth, {50}, 10, 20, 46, 40},
        {VelUIView::PropertyHeight, {60}, 10, 20, 30, 56},
        {VelUIView::PropertyX, {0}, 2, 20, 30, 40},
        {VelUIView::PropertyY, {0}, 10, 2, 30, 40},
        {3, {1, 1, 1}, 10, 20, 30, 40},   // a 3D position: not a view property
        {42, {1, 1}, 10, 20, 30, 40},     // above the view's codes
    };
    // With margins of 2, the position codes move the outer box, so (5, 6) gives frame (7, 8), and
    // the size codes set outer sizes, so (50, 60) gives (46, 56); codes 3 and 42 leave the frame
    // alone.
    for (const Case& c : cases) {
        VelUIView view(VelRectF(10, 20, 30, 40));
        view.setMargins(VelInsets4F(2, 2, 2, 2));
        view.handleMessage(nullptr, c.code, 0, c.value.data());
        // A null value must change nothing, leaving the first message's result.
        view.handleMessage(nullptr, c.code, 0, nullptr);
        EXPECT_FLOAT_EQ(view.frame().x(), c.x) << c.code;
        EXPECT_FLOAT_EQ(view.frame().y(), c.y) << c.code;
        EXPECT_FLOAT_EQ(view.frame().width(), c.w) << c.code;
        EXPECT_FLOAT_EQ(view.frame().height(), c.h) << c.code;
    }

    VelUIView view;
    // For PropertyHidden, -1 toggles the flag and 0 shows the view.
    const int8_t toggle = -1, show = 0;
    view.handleMessage(nullptr, VelUIView::PropertyHidden, 0, &toggle);
    EXPECT_TRUE(view.isHidden());
    view.handleMessage(nullptr, VelUIView::PropertyHidden, 0, &toggle);
    EXPECT_FALSE(view.isHidden());
    view.handleMessage(nullptr, VelUIView::PropertyHidden, 0, &toggle);
    view.handleMessage(nullptr, VelUIView::PropertyHidden, 0, &show);
    EXPECT_FALSE(view.isHidden());
}

TEST_F(ViewInput, AbsoluteOriginAddsParentsPaddingAndTheViewport)
{
    VelRef<VelUIView> root = VelRef<VelUIView>::adopt(new VelUIView(VelRectF(3, 4, 100, 100)));
    root->setPadding(VelInsets4F(5, 0, 6, 0));
    ProbeView* child = addProbe(root.get(), VelRectF(10, 20, 5, 5));
    // The origin adds the root's frame origin, the root's left and top padding and the child's
    // frame: 3 + 5 + 10 = 18 and 4 + 6 + 20 = 30.
    VelPoint2F origin = child->absoluteOrigin();
    EXPECT_FLOAT_EQ(origin.x(), 18);
    EXPECT_FLOAT_EQ(origin.y(), 30);

    VelCamera* camera = VelCamera::createCurrent(0, 0);
    ASSERT_NE(camera, nullptr);
    // With a current camera its viewport origin is added as well: 18 + 40 = 58 and 30 + 50 = 80.
    camera->setViewportOrigin(40, 50);
    origin = child->absoluteOrigin();
    EXPECT_FLOAT_EQ(origin.x(), 58);
    EXPECT_FLOAT_EQ(origin.y(), 80);
    // Released so later tests start without a current camera.
    VelCamera::releaseCurrent();
}

}  // namespace
