/*
 * Checks VelApplication's step loop (first and zeroed deltas, activity switching, blank and
 * finished frames, update-manager order), the shared-instance slot, and how pointer, key, window
 * and display events are routed. TestApp creates a new green-clearing activity in each
 * enterActivity and logs the current id at each hook. stepAt sets the frame clock before step(),
 * so each frame sees a chosen time. The fixture zeroes the clock first and clears the current
 * activity and the focused node afterwards.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "support/AppTestDoubles.h"
#include "app/VelApplication.h"
#include "app/VelFrameClock.h"
#include "app/VelKey.h"
#include "app/VelObjectUpdateManager.h"
#include "app/VelPointerState.h"
#include "core/VelRef.h"
#include "support/GLTestContext.h"

namespace {

using apptest::FakeView;
using apptest::LoggingActivity;
using apptest::Log;
using apptest::ScriptedUpdater;

// Creates an activity per id on entry (clear colour green, drawing from its
// first frame) and logs the hooks with the current id at the time.
struct TestApp : VelApplication {
    explicit TestApp(Log* log) : log_(log) {}

    // Two pointer records means buttons 0 and 1 only; the test at start expects 0 back on success.
    int start(const std::vector<std::string>*) override { return createPointerState(2); }
    void enterActivity(int32_t id) override
    {
        log_->push_back("enter " + std::to_string(id) + " current " + std::to_string(currentActivityId()));
        auto* activity = new LoggingActivity("activity " + std::to_string(id), log_);
        // Setting a clear mask overwrites the skip bit, so activities made here draw from their
        // first frame.
        activity->setClearMask(VelActivity::FlagClearColor);
        activity->setClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        activity->makeCurrent();
        // After makeCurrent the current slot's reference is the only one left.
        velRelease(activity);
    }
    void leaveActivity(int32_t id) override
    {
        log_->push_back("leave " + std::to_string(id) + " current " + std::to_string(currentActivityId()));
    }

    int8_t stepAt(double seconds)
    {
        VelFrameClock::setSeconds(seconds);
        return step();
    }

private:
    Log* log_;
};

class ApplicationTest : public veltest::GLTest {
protected:
    void SetUp() override
    {
        veltest::GLTest::SetUp();
        VelFrameClock::init();
    }
    void TearDown() override
    {
        VelActivity::setCurrent(nullptr);
        VelViewNode::setFocusedNode(nullptr);
    }

    LoggingActivity* current() { return static_cast<LoggingActivity*>(VelActivity::current()); }
    static std::vector<int> pixel()
    {
        unsigned char rgba[4];
        veltest::readPixel(1, 1, rgba);
        return {rgba[0], rgba[1], rgba[2]};
    }

    Log log;
    // Constructing the application registers it as shared, which the first test relies on.
    TestApp app{&log};
};

TEST_F(ApplicationTest, ConstructionAndSharedSlot)
{
    // The most recently constructed application takes the shared slot. Destroying the shared one
    // empties the slot, even though app still exists, and destroying one that is no longer shared
    // leaves the slot alone.
    EXPECT_EQ(VelApplication::shared(), &app);
    EXPECT_EQ(app.currentActivityId(), 0);
    EXPECT_EQ(app.options(), 0);
    EXPECT_EQ(app.pointerState(), nullptr);
    {
        TestApp newer(&log);
        EXPECT_EQ(VelApplication::shared(), &newer);
    }
    EXPECT_EQ(VelApplication::shared(), nullptr);
    {
        auto* older = new TestApp(&log);
        TestApp newer(&log);
        velRelease(older);  // not the shared one any more: leaves the slot alone
        EXPECT_EQ(VelApplication::shared(), &newer);
    }
}

TEST_F(ApplicationTest, FirstDeltaIsTheClockAndZeroDeltaIsOneShot)
{
    // The first delta is the full clock reading, so stepping at 5.0 gives a delta of 5.0.
    EXPECT_EQ(app.stepAt(5.0), VelApplication::StepNothingDrawn);  // no activity
    EXPECT_EQ(app.delta(), 5.0);
    EXPECT_EQ(app.frameTime(), 5.0);

    app.setZeroDelta(true);
    // A zeroed delta lasts one step but lastTime still advances to 5.5, so the next step gets 5.75
    // − 5.5 = 0.25. Setting it and clearing it again cancels it, so the step at 6.0 gets 0.25 as
    // well.
    app.stepAt(5.5);
    EXPECT_EQ(app.delta(), 0.0);
    EXPECT_EQ(app.lastTime(), 5.5);
    app.stepAt(5.75);
    EXPECT_EQ(app.delta(), 0.25);
    app.setZeroDelta(true);
    app.setZeroDelta(false);
    app.stepAt(6.0);
    EXPECT_EQ(app.delta(), 0.25);
}

TEST_F(ApplicationTest, SwitchCallsLeaveThenEnterWithTheNewIdCurrent)
{
    app.requestActivity(2, 0);
    EXPECT_EQ(app.stepAt(0.0), VelApplication::StepDrawn);
    EXPECT_EQ(log, (Log{"enter 2 current 2", "activity 2: activated first", "activity 2: render 0"}));

    log.clear();
    // On a switch, leaveActivity runs with the new id already current, then enterActivity runs.
    // The old activity is deactivated when the new one is made current, and the options reset to 0
    // afterwards.
    app.requestActivity(3, VelApplication::OptionLeavePrevious);
    app.stepAt(0.1);
    EXPECT_EQ(log, (Log{"leave 2 current 3", "enter 3 current 3", "activity 2: deactivated while current",
                        "activity 3: activated first", "activity 3: render 0"}));
    EXPECT_EQ(app.currentActivityId(), 3);
    EXPECT_EQ(app.options(), 0);

    log.clear();
    // Requesting the id that is already current leaves it pending in requestedActivityId.
    app.requestActivity(3, 0);  // already current: stays pending, no hooks
    app.stepAt(0.2);
    EXPECT_EQ(log, Log{"activity 3: render 0"});
    EXPECT_EQ(app.requestedActivityId(), 3);
}

TEST_F(ApplicationTest, BlankFrameComesBeforeTheSwitch)
{
    app.requestActivity(3, VelApplication::OptionLeavePrevious | VelApplication::OptionBlankFrame);
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    // The depth buffer is cleared to 0 and the clear depth set back to 1, so reading 1 proves the
    // blank frame cleared depth. The blank frame also clears colour to black, calls no hooks and
    // defers the switch to the next step.
    glClearDepth(0.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearDepth(1.0);
    EXPECT_EQ(app.stepAt(0.0), VelApplication::StepDrawn);
    EXPECT_EQ(pixel(), (std::vector<int>{0, 0, 0}));
    float depth = 0.0f;
    glReadPixels(1, 1, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_EQ(depth, 1.0f);  // depth cleared too
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(app.currentActivityId(), 0);
    EXPECT_TRUE(app.isRenderingEnabled());

    EXPECT_EQ(app.stepAt(0.1), VelApplication::StepDrawn);
    EXPECT_EQ(app.currentActivityId(), 3);
    EXPECT_EQ(pixel(), (std::vector<int>{0, 255, 0}));  // the activity's clear colour
    EXPECT_EQ(log.front(), "leave 0 current 3");
}

TEST_F(ApplicationTest, FinishIsOneShotAndSkipsEverything)
{
    app.requestActivity(1, 0);
    app.stepAt(0.0);
    ScriptedUpdater* u = new ScriptedUpdater(nullptr, {VelUpdater::AdvanceRunning});
    app.updateManager(true)->addUpdater(u, true);
    velRelease(u);

    log.clear();
    // finish makes the next step return StepFinished with no render and no updater run. It applies
    // once; the following step draws normally.
    app.finish();
    EXPECT_EQ(app.stepAt(0.1), VelApplication::StepFinished);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(u->steps.empty());
    EXPECT_EQ(app.stepAt(0.2), VelApplication::StepDrawn);
    EXPECT_EQ(log, Log{"activity 1: render 0"});
}

TEST_F(ApplicationTest, UpdateManagerRunsAfterTheActivityWithTheApplicationAsSender)
{
    struct SenderCheck : ScriptedUpdater {
        SenderCheck(Log* log, VelObject* expected) : log_(log), expected_(expected) {}
        int update(VelObject* sender, double dt) override
        {
            log_->push_back(sender == expected_ ? "app updater" : "wrong sender");
            return ScriptedUpdater::update(sender, dt);
        }
        Log* log_;
        VelObject* expected_;
    };
    // The application's manager runs after the activity's render, with the application as sender.
    // A finished updater is then dropped from the list.
    auto* u = new SenderCheck(&log, &app);
    app.updateManager(true)->addUpdater(u);
    velRelease(u);
    app.requestActivity(1, 0);
    app.stepAt(0.0);
    EXPECT_EQ(log, (Log{"enter 1 current 1", "activity 1: activated first", "activity 1: render 0",
                        "app updater"}));
    EXPECT_EQ(app.updateManager(false)->updaters().size(), 0u);  // finished and dropped

    app.releaseUpdateManager();
    EXPECT_EQ(app.updateManager(false), nullptr);
}

// Logs each run with the step it was given and which manager's owner sent it.
struct Tracer : ScriptedUpdater {
    // The script gives the values update returns in turn; a finished updater is destroyed, which
    // bumps deaths.
    Tracer(std::string name, Log* log, int* deaths, std::deque<int32_t> script)
        : ScriptedUpdater(deaths, std::move(script)), name_(std::move(name)), log_(log)
    {
    }
    int update(VelObject* sender, double dt) override
    {
        // Sender is classified by identity against the shared application and the current
        // activity.
        const char* from = sender == VelApplication::shared() ? "app"
                           : sender == VelActivity::current() ? "activity"
                                                              : "other";
        log_->push_back(name_ + " " + std::to_string(dt) + " from " + from);
        return ScriptedUpdater::update(sender, dt);
    }

private:
    std::string name_;
    Log* log_;
};

TEST_F(ApplicationTest, SteppedFramesRunTheActivityManagerThenTheApplicationManager)
{
    constexpr int32_t kRun = VelUpdater::AdvanceRunning;
    constexpr int32_t kDone = VelUpdater::AdvanceFinished;
    int deaths = 0;
    auto* activity = new LoggingActivity("act", &log);
    activity->setClearMask(VelActivity::FlagClearColor);
    activity->setClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    activity->skipNextRender();  // as fresh: the first frame is skipped
    activity->makeCurrent();
    velRelease(activity);

    auto* inActivity = new Tracer("activity updater", &log, &deaths, {kRun, kDone});
    auto* inApp = new Tracer("app updater", &log, &deaths, {kDone});
    auto* chained = new Tracer("chained", &log, &deaths, {kDone});
    inApp->addNextUpdater(chained);  // starts in the current activity's manager
    activity->updateManager(true)->addUpdater(inActivity);
    app.updateManager(true)->addUpdater(inApp);
    for (Tracer* u : {inActivity, inApp, chained})
        velRelease(u);
    log.clear();

    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Frame at 1.0: the activity skips its render and its manager, leaving the white framebuffer,
    // while the app's manager runs inApp with dt 1.0. inApp finishes and dies (deaths 1), and its
    // chained updater is handed on rather than run.
    EXPECT_EQ(app.stepAt(1.0), VelApplication::StepNothingDrawn);
    EXPECT_EQ(pixel(), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(log, (Log{"act: render 1", "app updater 1.000000 from app"}));
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(chained->retainCount(), 1);  // only the activity manager's pending entry

    log.clear();
    // Frame at 1.25: the activity's manager runs inActivity (still running) and chained with dt
    // 0.25 before the render. chained finishes (deaths 2), and the app's manager is now empty.
    EXPECT_EQ(app.stepAt(1.25), VelApplication::StepDrawn);
    EXPECT_EQ(pixel(), (std::vector<int>{0, 255, 0}));
    EXPECT_EQ(log, (Log{"activity updater 0.250000 from activity", "chained 0.250000 from activity",
                        "act: render 0"}));
    EXPECT_EQ(deaths, 2);
    EXPECT_TRUE(app.updateManager(false)->updaters().empty());

    // A blank frame rests the activity but not the application's manager.
    auto* late = new Tracer("late", &log, &deaths, {kRun});
    app.updateManager(false)->addUpdater(late);
    velRelease(late);
    app.setBlankFrame();
    log.clear();
    // dt is 1.5 − 1.25 = 0.25, and only the app's updater runs while the frame is drawn black.
    EXPECT_EQ(app.stepAt(1.5), VelApplication::StepDrawn);
    EXPECT_EQ(pixel(), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(log, Log{"late 0.250000 from app"});

    app.finish();
    log.clear();
    EXPECT_EQ(app.stepAt(1.75), VelApplication::StepFinished);
    EXPECT_TRUE(log.empty());
    // After the finished step, inActivity returns its second result and dies (deaths 3), then the
    // activity renders, and late runs from the app.
    EXPECT_EQ(app.stepAt(2.0), VelApplication::StepDrawn);
    EXPECT_EQ(log, (Log{"activity updater 0.250000 from activity", "act: render 0", "late 0.250000 from app"}));
    EXPECT_EQ(deaths, 3);

    // Releasing the manager destroys late, which is still running, giving 4.
    app.releaseUpdateManager();
    EXPECT_EQ(deaths, 4);
}

TEST_F(ApplicationTest, PointerEventsNeedAPointerStateAndAValidButton)
{
    struct Recording : LoggingActivity {
        using LoggingActivity::LoggingActivity;
        int8_t pointerDown(int32_t button, VelPointerState*) override
        {
            add("pointerDown " + std::to_string(button));
            return 1;
        }
        int8_t pointerMoved(VelPointerState*) override { return add("pointerMoved"), 1; }
    };
    auto* activity = new Recording("rec", &log);
    activity->makeCurrent();
    velRelease(activity);
    log.clear();

    const VelPoint2I at(3, 4);
    // Before start there is no pointer state: refused, the activity never hears.
    EXPECT_EQ(app.pointerDown(0, &at), -1);
    EXPECT_EQ(app.pointerMoved(&at), -1);
    EXPECT_EQ(app.pointerUp(0, &at), -1);
    EXPECT_EQ(app.pointerDragged(0, &at), -1);
    EXPECT_TRUE(log.empty());

    ASSERT_EQ(app.start(nullptr), 0);
    EXPECT_EQ(app.pointerDown(2, &at), -1);  // two records: the middle button is refused
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(app.pointerDown(1, &at), 1);
    EXPECT_EQ(app.pointerMoved(&at), 1);
    EXPECT_EQ(log, (Log{"rec: pointerDown 1", "rec: pointerMoved"}));
    // pointerDown records the button as pressed in the shared pointer state.
    EXPECT_EQ(app.pointerState()->isPressed(1), 1);
    EXPECT_EQ(app.pointerUp(1, &at), 0);  // the default activity answer: no root view

    VelActivity::setCurrent(nullptr);
    // With no current activity the event is accepted but answered 0.
    EXPECT_EQ(app.pointerDown(0, &at), 0);
}

TEST_F(ApplicationTest, PointerEventsReachTheRootViewThroughTheActivity)
{
    app.start(nullptr);
    auto* activity = new LoggingActivity("act", &log);
    auto* view = new FakeView;
    activity->useRootView(view);
    activity->makeCurrent();
    velRelease(view);
    velRelease(activity);
    const VelPoint2I at(7, 8);
    // The application writes the point into its pointer state and passes that same object through
    // the activity to the root view.
    EXPECT_EQ(app.pointerDragged(0, &at), 1);
    EXPECT_EQ(view->lastPointers, app.pointerState());
    EXPECT_EQ(app.pointerState()->lastX(), 7);
}

TEST_F(ApplicationTest, KeysGoToTheFocusedViewFirst)
{
    auto* activity = new LoggingActivity("act", &log);
    activity->makeCurrent();
    velRelease(activity);
    log.clear();
    VelRef<FakeView> focused = VelRef<FakeView>::adopt(new FakeView);
    VelViewNode::setFocusedNode(focused.get());
    VelKey key(32, 0, ' ', 0);

    // A nonzero answer from the focused view consumes the key. Otherwise the activity gets it and
    // its nonzero 3 comes back as 1, while the focused view is still asked first each time (4
    // calls). keyAux with no current activity returns 0.
    focused->keyResult = 1;
    EXPECT_EQ(app.keyDown(&key), 1);
    EXPECT_EQ(app.keyUp(&key), 1);
    EXPECT_TRUE(log.empty());  // consumed: the activity never sees it

    focused->keyResult = 0;
    activity->keyResult = 3;
    EXPECT_EQ(app.keyDown(&key), 1);
    activity->keyResult = 0;
    EXPECT_EQ(app.keyUp(&key), 0);
    EXPECT_EQ(log, (Log{"act: keyDown", "act: keyUp"}));
    EXPECT_EQ(focused->keyCalls, 4);

    VelActivity::setCurrent(nullptr);
    EXPECT_EQ(app.keyAux(&key), 0);
}

// A key that closes the focused view (its dialog held the last reference)
// must not leave the view deleted under its own key call.
TEST_F(ApplicationTest, TheFocusedViewOutlivesAKeyThatClosesIt)
{
    int deaths = 0;
    int deathsDuringKey = -1;
    auto* focused = new FakeView;
    focused->deaths = &deaths;
    focused->keyResult = 1;
    // The handler releases the only reference. deaths is still 0 inside it, so the application
    // holds the view for the call, and afterwards the focus slot is empty.
    focused->onInput = [&] {
        velRelease(focused);
        deathsDuringKey = deaths;
    };
    VelViewNode::setFocusedNode(focused);
    VelKey key(13, 0, '\r', 0);
    EXPECT_EQ(app.keyDown(&key), 1);
    EXPECT_EQ(deathsDuringKey, 0);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(VelViewNode::focusedNode(), nullptr);
}

TEST_F(ApplicationTest, DestructionCanDropTheFocusHolder)
{
    struct FocusApp : VelApplication {
        FocusApp() { holdFocus(); }
    };
    VelRef<FakeView> focused = VelRef<FakeView>::adopt(new FakeView);
    VelViewNode::setFocusedNode(focused.get());
    {
        TestApp plain(&log);
    }
    // Destroying an application that did not call holdFocus leaves the focused node in place; one
    // that did clears it.
    EXPECT_EQ(VelViewNode::focusedNode(), focused.get());
    {
        FocusApp holder;
    }
    EXPECT_EQ(VelViewNode::focusedNode(), nullptr);
    EXPECT_EQ(focused->weakRef()->count, 1);
}

TEST_F(ApplicationTest, WindowAndDisplayEventsAreForwarded)
{
    app.requestActivity(1, 0);
    app.stepAt(0.0);
    log.clear();
    // Window and display events go to the current activity; with none, nothing is logged and
    // windowDeactivated returns 0.
    app.windowActivated();
    app.displaySizeChanged(640, 480, 1, 800, 600, 2);
    EXPECT_EQ(log, (Log{"activity 1: windowActivated", "activity 1: size 640x480 800x600 1/2"}));
    VelActivity::setCurrent(nullptr);
    log.clear();
    EXPECT_EQ(app.windowDeactivated(), 0);
    app.displaySizeChanged(1, 1, 1, 2, 2, 1);
    EXPECT_TRUE(log.empty());
}

}  // namespace
