/*
 * Tests VelUpdater alone and through ScriptedUpdater. The advance result of each update decides
 * whether the value reaches the targets and whether the updater finishes. Finishing delivers the
 * final value, the optional end event and the finish callback in that order, then queues the
 * chained next updaters. Targets are slots that may die or be removed during delivery; such slots
 * are skipped, then compacted. Chains and createCallback updaters go to the current activity's
 * manager, or to the application's when no activity is current.
 */
#include <gtest/gtest.h>

#include "support/AppTestDoubles.h"
#include "app/VelApplication.h"
#include "app/VelEvent.h"
#include "app/VelObjectUpdateManager.h"
#include "core/VelRef.h"

namespace {

using apptest::Listener;
using apptest::LoggingActivity;
using apptest::Log;
using apptest::ScriptedUpdater;

constexpr int32_t kRun = VelUpdater::AdvanceRunning;
constexpr int32_t kDone = VelUpdater::AdvanceFinished;

// Two logging targets and a current activity whose manager receives chains
// and callback updaters; nothing current is left behind.
class UpdaterTest : public ::testing::Test {
protected:
    // The activity is made current for each test and cleared after it, so no test passes it on to
    // the next.
    void SetUp() override { VelActivity::setCurrent(activity.get()); }
    void TearDown() override { VelActivity::setCurrent(nullptr); }

    // Passing false returns the existing manager without making one, so a null result shows
    // nothing was ever queued to the activity.
    VelObjectUpdateManager* activityManager() { return activity->updateManager(false); }

    Log log;
    int deaths = 0;
    VelRef<LoggingActivity> activity = VelRef<LoggingActivity>::adopt(new LoggingActivity("act", nullptr));
    VelRef<Listener> a = VelRef<Listener>::adopt(new Listener("a", &log));
    VelRef<Listener> b = VelRef<Listener>::adopt(new Listener("b", &log));
};

TEST_F(UpdaterTest, AdvanceResultDecidesDeliveryAndState)
{
    const struct {
        int32_t advance;
        int state;
        bool delivered;
    } cases[] = {{0, 1, false}, {-1, 1, false}, {1, 1, true}, {4, 1, true}, {5, 1, true}, {6, 2, true}};
    // Advance values of 0 and below deliver nothing, and positive ones deliver property 12 index 3
    // to the target. Among these, only 6 ends the updater, with update returning 2 instead of 1.
    for (const auto& c : cases) {
        log.clear();
        ScriptedUpdater u(nullptr, {c.advance}, 12, 3);
        u.addTarget(a.get());
        EXPECT_EQ(u.update(nullptr, 0.1), c.state) << c.advance;
        EXPECT_EQ(log, c.delivered ? Log{"a 12/3"} : Log{}) << c.advance;
    }
}

TEST_F(UpdaterTest, TheBaseHasNothingToPause)
{
    ScriptedUpdater u(nullptr, {kRun});
    // setPaused returns 1, yet the base keeps no paused state.
    EXPECT_EQ(u.setPaused(true), 1);
    EXPECT_FALSE(u.isPaused());
}

TEST_F(UpdaterTest, SpeedScalesTheStep)
{
    ScriptedUpdater u(nullptr, {kRun});
    EXPECT_EQ(u.setSpeed(0.5f), &u);
    // The step is the elapsed time scaled by the speed: 0.04 times 0.5 is 0.02.
    u.update(nullptr, 0.04);
    ASSERT_EQ(u.steps.size(), 1u);
    EXPECT_FLOAT_EQ(u.steps[0], 0.02f);
}

TEST_F(UpdaterTest, FinishDeliversValueThenEndEventThenCallbackThenChain)
{
    auto* u = new ScriptedUpdater(&deaths, {kDone}, 7, 1);
    u->addTarget(a.get());
    u->addTarget(b.get());
    // setEndEvent returns the event it made, so its payload can be filled in here.
    VelEvent* event = u->setEndEvent(30, 5);
    ASSERT_NE(event, nullptr);
    const int8_t* flag = event->setData(int8_t(1));
    u->setFinishCallback(a.get(), &Listener::finished);
    auto* first = new ScriptedUpdater(&deaths, {kRun}, 8, 0);
    auto* second = new ScriptedUpdater(&deaths, {kRun}, 9, 0);
    first->addTarget(b.get());
    second->addTarget(b.get());
    // Both next updaters are retained by u, so the test's references can go at once.
    u->addNextUpdater(first);
    u->addNextUpdater(second);
    velRelease(first);
    velRelease(second);

    VelObjectUpdateManager* manager = activity->updateManager(true);
    manager->addUpdater(u);
    velRelease(u);
    manager->update(activity.get(), 0.1);
    // Every target hears the final value, then every target hears the end event, and only then
    // does the finish callback run, with code 0.
    EXPECT_EQ(log, (Log{"a 7/1", "b 7/1", "a 30/5", "b 30/5", "a callback 0"}));
    EXPECT_EQ(b->lastValue, flag);  // the event's payload is the value
    EXPECT_EQ(deaths, 1);  // finished and dropped: its chain lives on in the manager
    EXPECT_TRUE(manager->updaters().empty());

    log.clear();
    manager->update(activity.get(), 0.1);  // the chain runs from the next pass, in order
    EXPECT_EQ(log, (Log{"b 8/0", "b 9/0"}));
}

TEST_F(UpdaterTest, DeadOnlyTargetEndsSilently)
{
    auto* gone = new Listener("gone", &log);
    ScriptedUpdater u(nullptr, {kDone});
    u.addTarget(gone);
    u.setEndEvent(30, 0);
    u.setFinishCallback(a.get(), &Listener::finished);
    auto* next = new ScriptedUpdater(&deaths);
    u.addNextUpdater(next);
    velRelease(next);
    // Releasing gone leaves u with only a dead target.
    velRelease(gone);

    // With no live target the updater finishes without advancing, sends neither end event nor
    // callback, and starts no chain.
    EXPECT_EQ(u.update(nullptr, 0.1), 2);
    EXPECT_TRUE(u.steps.empty());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(activityManager(), nullptr);  // no chain was started
}

TEST_F(UpdaterTest, TargetDeletedByAnotherTargetMidDelivery)
{
    auto* victim = new Listener("victim", &log);
    // a's handler deletes victim, which sits between a and b in the target list.
    a->onMessage = [&](Listener*) { velRelease(victim); };
    ScriptedUpdater u(nullptr, {kRun, kDone});
    u.addTarget(a.get());
    u.addTarget(victim);
    u.addTarget(b.get());
    u.setEndEvent(30, 0);

    // The dead slot is skipped, so b still hears the value, and update returns 1 because the
    // script's first entry keeps running.
    EXPECT_EQ(u.update(nullptr, 0.1), 1);
    EXPECT_EQ(log, (Log{"a 0/0", "b 0/0"}));
    EXPECT_EQ(u.targetCount(), 3u);  // the dead slot waits for the next update
    EXPECT_EQ(u.targetAt(1), nullptr);

    // Clearing the handler keeps the second update from releasing victim again.
    a->onMessage = nullptr;
    log.clear();
    // The second update compacts the dead slot away, then the script finishes and the end event
    // reaches both live targets.
    EXPECT_EQ(u.update(nullptr, 0.1), 2);
    EXPECT_EQ(u.targetCount(), 2u);
    EXPECT_EQ(log, (Log{"a 0/0", "b 0/0", "a 30/0", "b 30/0"}));
}

TEST_F(UpdaterTest, ObjectsDyingDuringTheFinishAreSkipped)
{
    auto* victim = new Listener("victim", &log);
    auto* callbackObject = new Listener("cb", &log);
    // a kills victim on hearing the value; b kills the callback object on
    // hearing the end event.
    a->onMessage = [&](Listener* self) {
        self->onMessage = nullptr;
        velRelease(victim);
    };
    int heardByB = 0;
    b->onMessage = [&](Listener*) {
        // b's second message is the end event, so the callback object dies just before the finish
        // callback would run.
        if (++heardByB == 2)
            velRelease(callbackObject);
    };
    auto* u = new ScriptedUpdater(&deaths, {kDone});
    for (Listener* t : {a.get(), victim, b.get()})
        u->addTarget(t);
    u->setEndEvent(30, 0);
    u->setFinishCallback(callbackObject, &Listener::finished);
    auto* next = new ScriptedUpdater(&deaths, {kRun});
    u->addNextUpdater(next);
    velRelease(next);

    VelObjectUpdateManager* manager = activity->updateManager(true);
    manager->addUpdater(u);
    velRelease(u);
    // In this one update, victim dies before its turn and the callback object dies before its
    // call. Both are skipped, while the chain is still queued.
    manager->update(activity.get(), 0.1);
    b->onMessage = nullptr;
    EXPECT_EQ(log, (Log{"a 0/0", "b 0/0", "a 30/0", "b 30/0"}));  // no callback
    // Only u is deleted: next lives on in the manager.
    EXPECT_EQ(deaths, 1);
    manager->update(activity.get(), 0.1);
    EXPECT_EQ(manager->updaters(), std::vector<VelObject*>{next});  // the chain still started
}

TEST_F(UpdaterTest, HandlersRemovingTargetsDoNotBreakTheWalk)
{
    VelRef<Listener> c = VelRef<Listener>::adopt(new Listener("c", &log));
    VelObjectUpdateManager* manager = activity->updateManager(true);
    const struct {
        const char* what;
        std::function<void(VelUpdater*)> onA;
        Log expected;
        uint32_t slotsAfter;
    } cases[] = {
        {"manager removes a", [&](VelUpdater*) { manager->removeTarget(a.get(), false); },
         {"a 0/0", "b 0/0", "c 0/0"}, 2},
        {"manager removes b", [&](VelUpdater*) { manager->removeTarget(b.get(), false); }, {"a 0/0", "c 0/0"}, 2},
        {"updater drops all", [&](VelUpdater* u) { u->removeAllTargets(true); }, {"a 0/0"}, 0},
        {"updater drops b", [&](VelUpdater* u) { u->removeTarget(b.get(), true); }, {"a 0/0", "c 0/0"}, 2},
    };
    // Each case makes a fresh updater with targets a, b and c and changes them while a hears the
    // value. Targets removed later in the walk are skipped, removing a does not stop b and c, and
    // removeAllTargets ends delivery after a. slotsAfter is the target count once the update is
    // over.
    for (const auto& cs : cases) {
        log.clear();
        auto* u = new ScriptedUpdater(nullptr, {kRun});
        for (Listener* t : {a.get(), b.get(), c.get()})
            u->addTarget(t);
        a->onMessage = [&](Listener*) { cs.onA(u); };
        manager->addUpdater(u, true);
        manager->update(activity.get(), 0.1);
        a->onMessage = nullptr;
        EXPECT_EQ(log, cs.expected) << cs.what;
        EXPECT_EQ(u->targetCount(), cs.slotsAfter) << cs.what;
        // The immediate removal and the release drop both references before the next case.
        manager->removeUpdater(u, true);
        velRelease(u);
    }
}

TEST_F(UpdaterTest, TargetBookkeeping)
{
    ScriptedUpdater u(nullptr, {kRun});
    u.addTarget(a.get());
    u.addTarget(a.get());
    u.addTarget(nullptr);
    // A repeated target and a null target are ignored.
    EXPECT_EQ(u.targetCount(), 1u);
    // Removing a target that is not present returns 0, while a null target returns -1.
    EXPECT_EQ(u.removeTarget(b.get(), true), 0);
    EXPECT_EQ(u.removeTarget(nullptr, true), -1);
    EXPECT_EQ(u.indexOfTarget(nullptr), -1);
    u.addTarget(b.get());
    EXPECT_EQ(u.indexOfTarget(b.get()), 1);
    EXPECT_EQ(u.targetAt(5), nullptr);

    // removeAllTargets(false) only empties the slots. It returns 1 here and 0 once no live target
    // is left.
    EXPECT_EQ(u.removeAllTargets(false), 1);
    EXPECT_EQ(u.targetCount(), 2u);  // empty slots stay until the next update
    // With no live targets, the update finishes at once without stepping.
    EXPECT_EQ(u.update(nullptr, 0.1), 2);
    EXPECT_TRUE(u.steps.empty());
    EXPECT_EQ(u.removeAllTargets(false), 0);
}

TEST_F(UpdaterTest, PlainUpdaterFinishesAtOnceAndCallsBack)
{
    struct Catcher : VelObject {
        void got(int32_t code, VelUpdater* u)
        {
            this->code = code;
            from = u;
        }
        int32_t code = -1;
        VelUpdater* from = nullptr;
    } catcher;
    VelUpdater u;
    u.setFinishCallback(&catcher, &Catcher::got);
    // A bare VelUpdater finishes on its first update and calls the callback with code 0 and
    // itself.
    EXPECT_EQ(u.update(nullptr, 0.1), 2);
    EXPECT_EQ(catcher.code, 0);
    EXPECT_EQ(catcher.from, &u);
}

TEST_F(UpdaterTest, OwnerFilterIgnoresOtherSenders)
{
    VelObject owner, other;
    ScriptedUpdater u(nullptr, {kDone});
    u.addTarget(a.get());
    u.setOwner(&owner);
    // An update from a sender other than the owner returns 0 and does not step; the owner's update
    // runs the script to its finish.
    EXPECT_EQ(u.update(&other, 0.1), 0);
    EXPECT_TRUE(u.steps.empty());
    EXPECT_EQ(u.update(&owner, 0.1), 2);
}

TEST_F(UpdaterTest, CreateCallbackRunsInTheNextUpdateUnlessTheTargetDied)
{
    // createCallback queues an updater with b as its target and a's finished as its finish
    // callback in the current activity's manager. Nothing is heard until that manager's next
    // update.
    VelUpdater* u = VelUpdater::createCallback(b.get(), a.get(), static_cast<VelUpdater::FinishCallback>(
                                                                      &Listener::finished));
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->retainCount(), 1);  // the manager's
    EXPECT_TRUE(log.empty());
    activityManager()->update(activity.get(), 0.1);
    EXPECT_EQ(log, (Log{"b 0/0", "a callback 0"}));  // the (null) final value, then the call

    log.clear();
    auto* doomed = new Listener("doomed", &log);
    // When its target dies first, the queued updater finishes silently and leaves the list.
    ASSERT_NE(VelUpdater::createCallback(doomed, a.get(), static_cast<VelUpdater::FinishCallback>(
                                                              &Listener::finished)),
              nullptr);
    velRelease(doomed);
    activityManager()->update(activity.get(), 0.1);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(activityManager()->updaters().empty());
}

TEST_F(UpdaterTest, WithoutActivityTheApplicationManagerTakesOver)
{
    // With no current activity, the chain started by u's finish and later createCallback updaters
    // go to the live VelApplication's manager.
    VelActivity::setCurrent(nullptr);
    {
        VelApplication app;
        auto* u = new ScriptedUpdater(&deaths, {kDone});
        auto* next = new ScriptedUpdater(&deaths, {kRun});
        u->addNextUpdater(next);
        velRelease(next);
        EXPECT_EQ(u->update(nullptr, 0.1), 2);
        ASSERT_NE(app.updateManager(false), nullptr);
        app.updateManager(false)->update(&app, 0.1);
        EXPECT_EQ(app.updateManager(false)->updaters(), std::vector<VelObject*>{next});
        velRelease(u);

        ASSERT_NE(VelUpdater::createCallback(a.get()), nullptr);
        EXPECT_EQ(app.updateManager(false)->updaters().size(), 1u);  // pending until the next update
    }
    // Leaving the scope destroys the application, so no shared application remains.
    EXPECT_EQ(VelApplication::shared(), nullptr);
    // Nothing can hold it: released at once, and null.
    EXPECT_EQ(VelUpdater::createCallback(a.get()), nullptr);
}

TEST_F(UpdaterTest, StopHelpersReachTheCurrentManager)
{
    VelObjectUpdateManager* manager = activity->updateManager(true);
    VelRef<ScriptedUpdater> u = VelRef<ScriptedUpdater>::adopt(new ScriptedUpdater(nullptr, {kRun}, 14, 2));
    VelRef<ScriptedUpdater> v = VelRef<ScriptedUpdater>::adopt(new ScriptedUpdater(nullptr, {kRun}, 14, 3));
    u->addTarget(a.get());
    v->addTarget(a.get());
    manager->addUpdater(u.get(), true);
    manager->addUpdater(v.get(), true);
    // stopInCurrentActivity matches property, index and target, so only u loses a.
    // stopPropertyInCurrentActivity then matches any index and stops v too.
    VelUpdater::stopInCurrentActivity(14, 2, a.get());
    EXPECT_EQ(u->liveTargetCount(), 0u);
    EXPECT_EQ(v->liveTargetCount(), 1u);
    VelUpdater::stopPropertyInCurrentActivity(14, a.get());
    EXPECT_EQ(v->liveTargetCount(), 0u);
}

TEST_F(UpdaterTest, TagRecursiveReachesTheWholeChain)
{
    VelUpdater u;
    auto* next = new VelUpdater;
    auto* nextNext = new VelUpdater;
    next->addNextUpdater(nextNext);
    u.addNextUpdater(next);
    velRelease(next);
    velRelease(nextNext);
    // The tag reaches u, next, and nextNext through next's own chain.
    u.setTagRecursive(42);
    EXPECT_EQ(u.tag(), 42);
    EXPECT_EQ(nextNext->tag(), 42);
}

}  // namespace
