/*
 * Checks VelActivity's frame skipping, clearing, activation hooks, ownership, layout, camera
 * wrapping and pointer forwarding in a GL test context. Each test starts from a fresh
 * LoggingActivity whose root is a FakeView from the shared test doubles. The fixture resets the
 * current activity, the current camera and the device pixel scale afterwards, so no global state
 * carries into the next test. Render tests first clear the framebuffer to a known colour and read
 * one pixel back to see whether the activity cleared it. Hook order is checked through the Log
 * that every LoggingActivity writes into.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "support/AppTestDoubles.h"
#include "support/GLTestContext.h"
#include "app/VelCameraNode.h"
#include "app/VelDevice.h"
#include "app/VelObjectUpdateManager.h"
#include "app/VelPointerState.h"
#include "core/VelRef.h"

namespace {

using apptest::FakeView;
using apptest::LoggingActivity;
using apptest::Log;
using apptest::ScriptedUpdater;

// Camera stub whose auto-fit flag and projection mode the tests set directly; it counts
// fitToDisplay calls, and convertY passes y through unchanged so the camera adds no flip of its
// own.
struct FakeCamera : VelCameraNode {
    bool isAutoFit() const override { return autoFit; }
    void fitToDisplay() override { ++fits; }
    uint8_t projectionMode() const override { return mode; }
    float convertY(float y) const override { return y; }
    // Static wrapper around storeCurrentNode so tests can install a stack camera and TearDown can
    // clear it with nullptr before the camera goes out of scope.
    static void makeCurrent(FakeCamera* camera) { storeCurrentNode(camera); }

    bool autoFit = false;
    uint8_t mode = ProjectionPerspective;
    int fits = 0;
};

// Activities with a fake root view; no activity or camera stays current.
class ActivityTest : public veltest::GLTest {
protected:
    void SetUp() override
    {
        veltest::GLTest::SetUp();
        // The activity takes its own reference in useRootView, so the creation reference is
        // dropped at once and view stays a non-owning pointer that is valid while the activity
        // holds it.
        view = new FakeView;
        activity->useRootView(view);
        velRelease(view);  // the activity holds it
    }
    void TearDown() override
    {
        // Clearing the current slot also drops the reference it holds, as the activation test
        // shows. The pixel scale is reset because the camera test changes it on the shared device
        // instance.
        VelActivity::setCurrent(nullptr);
        FakeCamera::makeCurrent(nullptr);
        if (VelDevice* device = VelDevice::instance())
            device->setPixelScale(1.0f);
    }

    static void clearTo(float r, float g, float b)
    {
        glClearColor(r, g, b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    static std::vector<int> pixel()
    {
        // Reads the pixel at (1,1) and drops alpha, so results compare directly with 0–255 RGB
        // triples.
        unsigned char rgba[4];
        veltest::readPixel(1, 1, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }

    Log log;
    // adopt takes over the creation reference, so the fixture holds exactly one; the destruction
    // test drops it with reset().
    VelRef<LoggingActivity> activity = VelRef<LoggingActivity>::adopt(new LoggingActivity("act", &log));
    FakeView* view = nullptr;
};

// A new activity carries only FlagSkipNextRender. Its first render returns 1, leaves the red
// framebuffer alone, runs no updater and never ticks the view (tickedDt keeps -1). The second
// render returns 0, steps the updater once and hands dt 0.1 to the view.
TEST_F(ActivityTest, FreshActivitySkipsItsFirstFrame)
{
    activity->setClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    ScriptedUpdater* u = new ScriptedUpdater(nullptr, {VelUpdater::AdvanceRunning});
    activity->updateManager(true)->addUpdater(u, true);
    velRelease(u);
    ASSERT_EQ(activity->flags(), VelActivity::FlagSkipNextRender);

    clearTo(1.0f, 0.0f, 0.0f);
    EXPECT_EQ(activity->VelActivity::render(0.1), 1);
    EXPECT_EQ(pixel(), (std::vector<int>{255, 0, 0}));
    EXPECT_TRUE(u->steps.empty());
    EXPECT_EQ(view->tickedDt, -1.0);

    EXPECT_EQ(activity->VelActivity::render(0.1), 0);
    EXPECT_EQ(pixel(), (std::vector<int>{255, 0, 0}));  // mask 0: nothing cleared
    EXPECT_EQ(u->steps.size(), 1u);
    EXPECT_EQ(view->tickedDt, 0.1);
}

TEST_F(ActivityTest, ClearMaskReplacesTheFlagByte)
{
    // Setting the mask before the first frame drops the skip bit, as the
    // demo's activities do in their constructors.
    activity->setClearMask(VelActivity::FlagClearColor | VelActivity::FlagClearDepth);
    // The activity's flag bits map onto the GL masks, so FlagClearColor | FlagClearDepth reads
    // back as GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT. Because setClearMask overwrites the whole
    // flag byte, the skip bit is gone and the first render returns 0.
    EXPECT_EQ(activity->clearMask(), static_cast<uint32_t>(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT));
    clearTo(1.0f, 1.0f, 1.0f);
    // Depth writes are switched off beforehand, so the check below can only pass if render turns
    // them back on for its depth clear.
    glDepthMask(GL_FALSE);
    EXPECT_EQ(activity->VelActivity::render(0.1), 0);
    EXPECT_EQ(pixel(), (std::vector<int>{0, 0, 0}));  // no clear colour: opaque black
    GLboolean depthWrites = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    EXPECT_EQ(depthWrites, GL_TRUE);

    activity->setClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    activity->setClearColor(0.0f, 1.0f, 0.0f, 1.0f);  // the existing colour changes
    activity->VelActivity::render(0.1);
    EXPECT_EQ(pixel(), (std::vector<int>{0, 255, 0}));

    // With only the depth bit left, the red clear made just before must survive the render.
    activity->setClearMask(VelActivity::FlagClearDepth);
    clearTo(1.0f, 0.0f, 0.0f);
    activity->VelActivity::render(0.1);
    EXPECT_EQ(pixel(), (std::vector<int>{255, 0, 0}));  // colour no longer cleared
}

TEST_F(ActivityTest, SetCurrentHookOrderAndActivationHistory)
{
    // Hook order: setCurrent on the activity that is already current calls nothing, and a switch
    // logs the old activity's deactivation before the new one's activation. "activated first"
    // appears only while the activation bit is clear.
    int deaths = 0;
    auto* other = new LoggingActivity("other", &log, &deaths);
    VelActivity::setCurrent(activity.get());
    VelActivity::setCurrent(activity.get());  // already current: no hook
    other->makeCurrent();
    velRelease(other);  // only "current" holds it now
    activity->makeCurrent();
    // Switching away from other released the slot's reference, which was its last, so its
    // destructor ran exactly once.
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(log, (Log{"act: activated first", "act: deactivated while current", "other: activated first",
                        "other: deactivated while current", "act: activated"}));

    log.clear();
    activity->setClearMask(VelActivity::FlagClearColor);  // wipes the activation bit too
    EXPECT_FALSE(activity->wasActivated());
    VelActivity::setCurrent(nullptr);
    EXPECT_EQ(VelActivity::current(), nullptr);
    activity->makeCurrent();
    EXPECT_EQ(log, (Log{"act: deactivated while current", "act: activated first"}));
    // The fixture's adopted reference plus the reference held by the current slot.
    EXPECT_EQ(activity->retainCount(), 2);
}

TEST_F(ActivityTest, SetUpdateManagerSwapsTheHeldManager)
{
    // Counts destructions so the test can see exactly when setUpdateManager releases a manager.
    struct CountedManager : VelObjectUpdateManager {
        explicit CountedManager(int* deaths) : deaths_(deaths) {}
        ~CountedManager() override { ++*deaths_; }
        int* deaths_;
    };
    int managers = 0;
    int updaters = 0;
    auto* first = new CountedManager(&managers);
    auto* u = new ScriptedUpdater(&updaters);
    first->addUpdater(u, true);
    velRelease(u);
    activity->setUpdateManager(first);
    velRelease(first);

    // setUpdateManager retains the new manager before it releases the old one; otherwise passing
    // the held manager, whose only reference is the activity's, would destroy it.
    activity->setUpdateManager(first);  // the held manager again: kept alive
    EXPECT_EQ(managers, 0);
    EXPECT_EQ(first->retainCount(), 1);

    auto* second = new CountedManager(&managers);
    activity->setUpdateManager(second);
    // second has the test's creation reference plus the activity's, hence 2 below.
    EXPECT_EQ(managers, 1);  // the old one went, and the updaters it alone held
    EXPECT_EQ(updaters, 1);
    EXPECT_EQ(second->retainCount(), 2);
    velRelease(second);

    // Passing nullptr releases the last reference to second, and updateManager(false) then reports
    // nullptr rather than creating a manager.
    activity->setUpdateManager(nullptr);
    EXPECT_EQ(managers, 2);
    EXPECT_EQ(activity->updateManager(false), nullptr);
}

TEST_F(ActivityTest, DestructionReleasesTheRootViewAndTheManager)
{
    int views = 0;
    int updaters = 0;
    view->deaths = &views;
    auto* u = new ScriptedUpdater(&updaters);
    activity->updateManager(true)->addUpdater(u);  // still pending
    velRelease(u);
    // Constructing VelRef from a raw pointer retains it: the count goes 1 (activity) to 2, and
    // after the activity is destroyed it falls back to 1.
    VelRef<FakeView> kept(view);  // someone else holds the view
    activity.reset();
    EXPECT_EQ(updaters, 1);
    EXPECT_EQ(views, 0);
    EXPECT_EQ(kept->retainCount(), 1);
}

TEST_F(ActivityTest, LayoutThatNeverSettlesIsCappedPerFrame)
{
    // A view that always needs layout and never settles: drawUI stops after kMaxLayoutPasses
    // passes and still draws once. It fills only on the first frame, logs didLayout only then, and
    // logs didRelayout on every frame.
    view->needs = true;
    view->neverSettles = true;
    activity->drawUI();
    EXPECT_EQ(view->fills, 1);
    EXPECT_EQ(view->layoutPasses, VelViewNode::kMaxLayoutPasses);
    EXPECT_EQ(view->draws, 1);
    EXPECT_EQ(log, (Log{"act: didLayout", "act: didRelayout"}));

    log.clear();
    activity->drawUI();  // the next frame carries on
    EXPECT_EQ(view->layoutPasses, 2 * VelViewNode::kMaxLayoutPasses);
    EXPECT_EQ(view->draws, 2);
    EXPECT_EQ(view->fills, 1);
    EXPECT_EQ(log, Log{"act: didRelayout"});
}

TEST_F(ActivityTest, LayoutRunsUntilStable)
{
    // Each case sets up one root view and states what a single drawUI must do. Three changing
    // passes plus one that finds the layout stable give 4 passes with both hooks. A view that
    // needs nothing gets one pass, no fill and no hooks, and a hidden view is treated the same
    // even when it needs layout.
    const struct {
        bool needs;
        bool hidden;
        int changes;
        int fills;
        int passes;
        Log hooks;
    } cases[] = {
        {true, false, 3, 1, 4, {"act: didLayout", "act: didRelayout"}},
        {false, false, 0, 0, 1, {}},
        {true, true, 0, 0, 1, {}},
    };
    for (const auto& c : cases) {
        auto* v = new FakeView;
        v->needs = c.needs;
        v->hidden = c.hidden;
        v->changesLeft = c.changes;
        // useRootView replaces the previous root. The activity's reference keeps v alive after the
        // release below, so the checks can still read it.
        activity->useRootView(v);
        velRelease(v);
        log.clear();
        activity->drawUI();
        EXPECT_EQ(v->fills, c.fills);
        EXPECT_EQ(v->layoutPasses, c.passes);
        EXPECT_EQ(v->draws, 1);
        EXPECT_EQ(log, c.hooks);
    }
}

TEST_F(ActivityTest, TwoDCameraWithPixelScaleWrapsTheDraw)
{
    struct MatrixView : FakeView {
        void drawTree(const VelPoint2F*, const VelRectF*, uint8_t) override
        {
            // Captures the modelview matrix in effect during the draw; in GL's column-major
            // layout, element 0 is the x scale and element 13 the y translation.
            glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
        }
        float matrix[16] = {};
    };
    auto* v = new MatrixView;
    activity->useRootView(v);
    velRelease(v);
    FakeCamera camera;
    camera.mode = VelCameraNode::ProjectionPixel;
    FakeCamera::makeCurrent(&camera);
    // setPixelScale goes through the shared device instance, so one must exist; TearDown puts the
    // scale back to 1.
    ASSERT_NE(VelDevice::instance(), nullptr);

    const struct {
        uint8_t mode;
        float scale;
        float sx;
        float ty;
    } cases[] = {
        {VelCameraNode::ProjectionPixel, 2.0f, 2.0f, -24.0f},  // -(10 + 2) x 2
        {VelCameraNode::ProjectionPixel, 1.0f, 1.0f, 0.0f},
        {VelCameraNode::ProjectionPerspective, 2.0f, 1.0f, 0.0f},
    };
    // Only pixel projection with a scale other than 1 wraps the draw in a scale and translate.
    // Scale 1 and perspective mode leave the identity, and in every case the matrix is popped back
    // afterwards.
    for (const auto& c : cases) {
        camera.mode = c.mode;
        VelDevice::instance()->setPixelScale(c.scale);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        activity->drawUI();
        EXPECT_FLOAT_EQ(v->matrix[0], c.sx);
        EXPECT_FLOAT_EQ(v->matrix[13], c.ty);
        float after[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, after);
        EXPECT_FLOAT_EQ(after[0], 1.0f);  // popped again
    }
}

TEST_F(ActivityTest, PointerEventsReachTheRootViewWhenItTakesInput)
{
    // Pointer calls pass the same button and pointer state to the root view. Any nonzero view
    // answer (5 here) comes back as 1, and 0 stays 0. When the view has input disabled it is never
    // called and the answer is 0, and an activity with no root view also answers 0.
    VelPointerState pointers(2);
    view->pointerResult = 5;
    EXPECT_EQ(activity->pointerDown(1, &pointers), 1);
    EXPECT_EQ(view->lastButton, 1);
    EXPECT_EQ(view->lastPointers, &pointers);
    EXPECT_EQ(activity->pointerMoved(&pointers), 1);
    EXPECT_EQ(activity->pointerDragged(0, &pointers), 1);
    view->pointerResult = 0;
    EXPECT_EQ(activity->pointerUp(0, &pointers), 0);
    EXPECT_EQ(view->pointerCalls, 4);

    view->inputEnabled = false;
    view->pointerResult = 1;
    EXPECT_EQ(activity->pointerDown(0, &pointers), 0);
    EXPECT_EQ(view->pointerCalls, 4);

    LoggingActivity bare("bare", &log);
    EXPECT_EQ(bare.pointerDown(0, &pointers), 0);
}

// A press that replaces the screen drops the old root's last reference
// while the root is still answering the event.
TEST_F(ActivityTest, TheRootViewOutlivesAnEventThatReplacesIt)
{
    int deaths = 0;
    int deathsDuringEvent = -1;
    view->deaths = &deaths;
    // The handler drops the activity's reference mid-event. deaths is still 0 inside it, so the
    // activity keeps the view alive for the length of the call, and the view dies only once
    // pointerDown returns.
    view->onInput = [&] {
        activity->useRootView(nullptr);
        deathsDuringEvent = deaths;
    };
    VelPointerState pointers(1);
    EXPECT_EQ(activity->pointerDown(0, &pointers), 1);
    EXPECT_EQ(deathsDuringEvent, 0);
    EXPECT_EQ(deaths, 1);
}

TEST_F(ActivityTest, DisplaySizeChangeRefitsAutoFitCameraAndMarksLayout)
{
    FakeCamera camera;
    FakeCamera::makeCurrent(&camera);
    // A size change always marks the root view for layout, but it refits the current camera only
    // when isAutoFit is true.
    activity->displaySizeChanged(640, 480, 1, 800, 600, 1);
    EXPECT_EQ(camera.fits, 0);
    EXPECT_TRUE(view->needs);

    camera.autoFit = true;
    activity->displaySizeChanged(640, 480, 1, 800, 600, 1);
    EXPECT_EQ(camera.fits, 1);
}

}  // namespace
