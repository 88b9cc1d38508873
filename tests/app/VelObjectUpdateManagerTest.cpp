/*
 * Tests VelObjectUpdateManager's two kinds of request. Immediate adds and removals change the
 * active list at once. Deferred ones are queued with a retain and applied at the next update,
 * before that update walks the active list in addition order. Finished updaters leave the list
 * without stopping the walk, and owner-filtered updaters only run for their owner. Stop and
 * removeTarget calls empty updaters' targets so that a following update drops them.
 * ScriptedUpdater counts deletions in the fixture's deaths, and reference counts are checked
 * throughout.
 */
#include <gtest/gtest.h>

#include "support/AppTestDoubles.h"
#include "app/VelObjectUpdateManager.h"
#include "core/VelRef.h"

namespace {

using apptest::Listener;
using apptest::Log;
using apptest::ScriptedUpdater;

constexpr int32_t kRun = VelUpdater::AdvanceRunning;

// An update manager and a way to make updaters that count their deaths.
class UpdateManagerTest : public ::testing::Test {
protected:
    // Each updater starts with one reference, held by the caller, and follows its script of
    // advance results. Property and index are what the stop operations select on.
    ScriptedUpdater* make(std::deque<int32_t> script = {kRun}, uint16_t property = 0, int32_t index = 0)
    {
        return new ScriptedUpdater(&deaths, std::move(script), property, index);
    }

    // adopt takes over the new manager's initial reference, so reset() in the destruction test is
    // what deletes it.
    VelRef<VelObjectUpdateManager> manager = VelRef<VelObjectUpdateManager>::adopt(new VelObjectUpdateManager);
    int deaths = 0;
};

TEST_F(UpdateManagerTest, DeferredAddRunsNextUpdateAndFinishedIsReleased)
{
    ScriptedUpdater* u = make({VelUpdater::AdvanceFinished});
    manager->addUpdater(u);
    manager->addUpdater(u);  // twice before one update: one entry
    // One reference is the caller's, and each of the two deferred adds holds another. Until the
    // update the updater is only pending, so it has no index.
    EXPECT_EQ(u->retainCount(), 3);
    EXPECT_EQ(manager->indexOfUpdater(u), -1);
    velRelease(u);  // the caller lets go
    // The update merges the duplicate adds into one entry and runs the updater once. When it
    // finishes, both queued references go, which deletes it.
    EXPECT_EQ(manager->update(nullptr, 0.1), 1);
    EXPECT_EQ(deaths, 1);  // ran once, finished, deleted
    EXPECT_TRUE(manager->updaters().empty());
}

TEST_F(UpdateManagerTest, RunsInAdditionOrderAndKeepsNonFinished)
{
    Log log;
    VelRef<ScriptedUpdater> a = VelRef<ScriptedUpdater>::adopt(make({kRun}));
    VelRef<ScriptedUpdater> b = VelRef<ScriptedUpdater>::adopt(make({VelUpdater::AdvanceFinished}));
    VelRef<ScriptedUpdater> c = VelRef<ScriptedUpdater>::adopt(make({kRun}));
    manager->addUpdater(a.get(), true);
    manager->addUpdater(b.get(), true);
    manager->addUpdater(c.get(), true);
    manager->addUpdater(a.get(), true);  // already active: nothing
    // An immediate add of an updater already active takes no second reference: 2 is the test's
    // reference plus the manager's.
    EXPECT_EQ(a->retainCount(), 2);
    manager->update(nullptr, 0.5);
    EXPECT_EQ(manager->updaters(), (std::vector<VelObject*>{a.get(), c.get()}));
    EXPECT_EQ(b->retainCount(), 1);  // the manager's reference went with it
    EXPECT_EQ(c->steps, std::vector<float>{0.5f});  // the entry after the finished one still ran
}

TEST_F(UpdateManagerTest, RemovalsApplyBeforeAdditions)
{
    VelRef<ScriptedUpdater> u = VelRef<ScriptedUpdater>::adopt(make());

    // remove then add before one update: active
    manager->removeUpdater(u.get());
    manager->addUpdater(u.get());
    manager->update(nullptr, 0.1);
    EXPECT_EQ(manager->indexOfUpdater(u.get()), 0);
    EXPECT_EQ(u->retainCount(), 2);

    // add then remove before one update: inactive, and no reference left behind
    VelRef<ScriptedUpdater> v = VelRef<ScriptedUpdater>::adopt(make());
    manager->addUpdater(v.get());
    manager->removeUpdater(v.get());
    manager->update(nullptr, 0.1);
    EXPECT_EQ(manager->indexOfUpdater(v.get()), -1);
    EXPECT_TRUE(v->steps.empty());
    EXPECT_EQ(v->retainCount(), 1);

    // removal of an updater that is not active only costs a retain and a release
    manager->removeUpdater(v.get());
    EXPECT_EQ(v->retainCount(), 2);
    manager->update(nullptr, 0.1);
    EXPECT_EQ(v->retainCount(), 1);
}

TEST_F(UpdateManagerTest, DeferredRemovalDropsEveryActiveEntry)
{
    VelRef<ScriptedUpdater> u = VelRef<ScriptedUpdater>::adopt(make());
    manager->addUpdater(u.get(), true);
    // During the update the deferred add is dropped because u is already active, so the list holds
    // u once and the manager one reference.
    manager->addUpdater(u.get());  // already active: the pending add is dropped
    manager->update(nullptr, 0.1);
    ASSERT_EQ(manager->updaters().size(), 1u);
    EXPECT_EQ(u->retainCount(), 2);

    // A deferred removal takes out every active entry of the updater and releases the manager's
    // reference.
    manager->removeUpdater(u.get());
    manager->update(nullptr, 0.1);
    EXPECT_TRUE(manager->updaters().empty());
    EXPECT_EQ(u->retainCount(), 1);
}

TEST_F(UpdateManagerTest, ImmediateRequestsFromInsideTheUpdateAreDeferred)
{
    Log log;
    // The caller's reference to running is released before the update, so the manager's becomes
    // its last.
    auto* target = new Listener("t", &log);
    ScriptedUpdater* running = make({kRun});
    running->addTarget(target);
    ScriptedUpdater* newcomer = make({kRun});
    // The target, hearing the value, removes the running updater and adds
    // another one, both "immediately".
    target->onMessage = [&](Listener*) {
        // Clearing the handler first limits the requests to the first value heard.
        target->onMessage = nullptr;
        manager->removeUpdater(running, true);
        manager->addUpdater(newcomer, true);
    };
    manager->addUpdater(running, true);
    velRelease(running);
    manager->update(nullptr, 0.1);
    EXPECT_EQ(deaths, 0);  // the running updater was not deleted under the walk
    EXPECT_EQ(manager->indexOfUpdater(running), 0);
    EXPECT_TRUE(newcomer->steps.empty());  // nor did the newcomer join the walk

    // The second update applies both queued requests before walking: running loses its last
    // reference and is deleted, and newcomer joins and advances once.
    manager->update(nullptr, 0.1);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(manager->updaters(), std::vector<VelObject*>{newcomer});
    EXPECT_EQ(newcomer->steps.size(), 1u);
    velRelease(newcomer);
    velRelease(target);
}

TEST_F(UpdateManagerTest, OwnerFilteredUpdaterStaysForever)
{
    VelObject other;
    VelRef<ScriptedUpdater> u = VelRef<ScriptedUpdater>::adopt(make({VelUpdater::AdvanceFinished}));
    // With an owner set, updates from any other sender, including null, skip the updater, so its
    // finishing script is reached only when the owner sends.
    u->setOwner(&other);
    manager->addUpdater(u.get(), true);
    for (int i = 0; i < 3; ++i)
        manager->update(nullptr, 0.1);
    EXPECT_EQ(manager->indexOfUpdater(u.get()), 0);
    EXPECT_TRUE(u->steps.empty());
    manager->update(&other, 0.1);
    EXPECT_EQ(manager->indexOfUpdater(u.get()), -1);
}

TEST_F(UpdateManagerTest, StopOperationsSelectByPropertyIndexAndTarget)
{
    Log log;
    VelRef<Listener> a = VelRef<Listener>::adopt(new Listener("a", &log));
    VelRef<Listener> b = VelRef<Listener>::adopt(new Listener("b", &log));
    struct Case {
        const char* what;
        std::function<void(VelObjectUpdateManager*)> stop;
        std::vector<bool> stopped;  // alpha/0 on a, alpha/1 on a, alpha/0 on b, colour/0 on a+b
    } cases[] = {
        {"stopUpdaters", [](VelObjectUpdateManager* m) { m->stopUpdaters(14, 0); }, {true, false, true, false}},
        {"stopUpdatersOfTarget",
         [&](VelObjectUpdateManager* m) { m->stopUpdatersOfTarget(14, 0, a.get()); },
         {true, false, false, false}},
        {"stopPropertyUpdatersOfTarget",
         [&](VelObjectUpdateManager* m) { m->stopPropertyUpdatersOfTarget(14, a.get()); },
         {true, true, false, false}},
    };
    // Each case gets a fresh manager with the same four updaters. stopUpdaters matches property
    // and index on any target, stopUpdatersOfTarget also needs the target, and
    // stopPropertyUpdatersOfTarget matches every index of the property on that target.
    for (const Case& c : cases) {
        VelRef<VelObjectUpdateManager> m = VelRef<VelObjectUpdateManager>::adopt(new VelObjectUpdateManager);
        Log callbacks;
        Listener callbackObject("cb", &callbacks);
        std::vector<ScriptedUpdater*> us = {make({kRun}, 14, 0), make({kRun}, 14, 1), make({kRun}, 14, 0),
                                           make({kRun}, 9, 0)};
        us[0]->addTarget(a.get());
        us[1]->addTarget(a.get());
        us[2]->addTarget(b.get());
        us[3]->addTarget(a.get());
        us[3]->addTarget(b.get());
        for (ScriptedUpdater* u : us) {
            // Every updater has an end event and a finish callback, so a stopped updater that
            // still sent them would show up in the logs.
            u->setEndEvent(30, 0);
            u->setFinishCallback(&callbackObject, &Listener::finished);
            m->addUpdater(u, true);
        }
        c.stop(m.get());
        // Clearing after the stop leaves only what the update delivers to be checked for the end
        // event's 30/ prefix.
        log.clear();
        // A stopped updater has no live targets left, and the following update removes it from the
        // list.
        for (size_t i = 0; i < us.size(); ++i)
            EXPECT_EQ(us[i]->liveTargetCount() == 0, c.stopped[i]) << c.what << " " << i;
        m->update(nullptr, 0.1);
        for (size_t i = 0; i < us.size(); ++i)
            EXPECT_EQ(m->indexOfUpdater(us[i]) < 0, c.stopped[i]) << c.what << " " << i;
        EXPECT_TRUE(callbacks.empty()) << c.what;  // stopped updaters finish silently
        for (const std::string& entry : log)
            EXPECT_EQ(entry.find("30/"), std::string::npos) << c.what;
        // These release the references from make; each case's manager releases its own when m goes
        // out of scope.
        for (ScriptedUpdater* u : us)
            velRelease(u);
    }
}

TEST_F(UpdateManagerTest, RemoveTargetDropsOnlyUpdatersLeftWithoutTargets)
{
    Log log;
    VelRef<Listener> a = VelRef<Listener>::adopt(new Listener("a", &log));
    VelRef<Listener> b = VelRef<Listener>::adopt(new Listener("b", &log));
    VelRef<ScriptedUpdater> both = VelRef<ScriptedUpdater>::adopt(make());
    VelRef<ScriptedUpdater> onlyA = VelRef<ScriptedUpdater>::adopt(make());
    VelRef<ScriptedUpdater> onlyB = VelRef<ScriptedUpdater>::adopt(make());
    both->addTarget(a.get());
    both->addTarget(b.get());
    onlyA->addTarget(a.get());
    onlyB->addTarget(b.get());
    for (auto* u : {both.get(), onlyA.get(), onlyB.get()})
        manager->addUpdater(u, true);

    // With true, updaters left with no targets are dropped at the next update, while both keeps b
    // in its one remaining slot.
    manager->removeTarget(a.get(), true);
    EXPECT_EQ(both->targetCount(), 1u);
    EXPECT_EQ(both->targetAt(0), b.get());
    EXPECT_EQ(onlyA->targetCount(), 0u);
    manager->update(nullptr, 0.1);
    EXPECT_EQ(manager->updaters(), (std::vector<VelObject*>{both.get(), onlyB.get()}));

    manager->removeTarget(b.get(), false);  // emptied but kept: runs on as a timer
    manager->update(nullptr, 0.1);
    EXPECT_EQ(manager->updaters().size(), 2u);
}

TEST_F(UpdateManagerTest, DestructionReleasesEveryList)
{
    ScriptedUpdater* active = make();
    ScriptedUpdater* pending = make();
    ScriptedUpdater* removing = make();
    manager->addUpdater(active, true);
    manager->addUpdater(pending);
    manager->removeUpdater(removing);
    // After the callers' releases, each updater is held only by the manager's active list,
    // pending-add list or pending-removal list, so deleting the manager must release all three.
    for (auto* u : {active, pending, removing})
        velRelease(u);
    EXPECT_EQ(deaths, 0);
    manager.reset();
    EXPECT_EQ(deaths, 3);
}

}  // namespace
