/*
 * Tests for size transitions and updaters, which move a 2D or 3D size from one value to another
 * over a duration equal to the length of the change. They also test the time updater, which either
 * counts down and delivers the remaining time to its targets or calls a member callback once its
 * time has run out. The fixture's manager steps the updaters and drops each one when it finishes;
 * the recording target logs what it receives.
 */
#include <gtest/gtest.h>

#include <vector>

#include "anim/VelSizeUpdaters.h"
#include "anim/VelTimeUpdater.h"
#include "AnimTestSupport.h"

namespace {

using animtest::RecordingTarget;
using apptest::Listener;
using apptest::Log;
using Values = std::vector<float>;

struct SizeAndTimeTest : animtest::ActivityTest {
    // Two values per delivery: width and height.
    VelRef<RecordingTarget> target = VelRef<RecordingTarget>::adopt(new RecordingTarget(2));
};

TEST_F(SizeAndTimeTest, ASizeCoversTheLengthOfItsChange)
{
    // The change (30, 40) has length 50, which becomes the transition's duration.
    VelSize2FUpdater* u = VelSize2FUpdater::start({10, 10}, {40, 50}, target.get(), 5.0f);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->transition()->duration(), 50.0f);
    EXPECT_EQ(u->speed(), 10.0f);
    for (int i = 0; i < 5; ++i)
        step(0.5);
    // Five steps of 0.5 at speed 10 cover 25 of 50, so each side is halfway: (10 + 15, 10 + 20).
    EXPECT_EQ(target->lastValues(), (Values{25.0f, 30.0f}));
    EXPECT_EQ(target->log.back().code, 4u);
}

TEST(VelSizeTrans, EverySideIsWrittenOnEveryMove)
{
    const VelSize2F from(10, 20), to(30, 20);
    // The change (20, 0) gives a duration of 20, and update(5) reaches fraction 0.25.
    VelSize2FTrans t(&from, &to, 1, 0);
    t.setHeight(99.0f);
    t.update(5.0f);
    EXPECT_EQ(t.width(), 15.0f);
    // The height set by hand is overwritten with the interpolated 20, since every side is written
    // on each move.
    EXPECT_EQ(t.height(), 20.0f);

    const VelSize3F a(0, 0, 0), b(2, 3, 6);
    // The change (2, 3, 6) has length sqrt(4 + 9 + 36) = 7.
    VelSize3FTrans s(&a, &b, 1, 0);
    EXPECT_EQ(s.duration(), 7.0f);
    s.update(3.5f);
    // Halfway at 3.5, stopHere makes the current size (1, 1.5, 3) the new end, so the delta's z is
    // 3 - 0.
    s.stopHere();
    EXPECT_EQ(s.to()->depth(), 3.0f);
    EXPECT_EQ(s.delta()->z(), 3.0f);
    // A null end keeps the current end, and the kept fraction of 1 leaves the value there.
    s.setRange(&b, nullptr);
    EXPECT_EQ(s.width(), 1.0f);  // fraction 1 kept: still at the end
}

TEST_F(SizeAndTimeTest, ACountdownDeliversTheRemainingTime)
{
    target->read = animtest::floats(1);
    // A 2 second countdown: each 0.5 step delivers the time left, and the last delivery of 0 ends
    // the updater.
    VelTimeUpdater* u = VelTimeUpdater::start(target.get(), 2.0f);
    ASSERT_NE(u, nullptr);
    for (int i = 0; i < 4; ++i)
        step(0.5);
    std::vector<float> values;
    for (const auto& d : target->log)
        values.push_back(d.values[0]);
    EXPECT_EQ(values, (Values{1.5f, 1.0f, 0.5f, 0.0f}));
    EXPECT_EQ(target->log.back().code, 15u);
    EXPECT_FALSE(managerHolds(u));
}

TEST_F(SizeAndTimeTest, CallAfterCallsOnceAfterItsTime)
{
    Log log;
    VelRef<Listener> waiter = VelRef<Listener>::adopt(new Listener("waiter", &log));
    // The time is 1 second, so 0.25 + 0.5 passes without a call and the third step reaches 1.0 and
    // calls once.
    VelTimeUpdater* u = VelTimeUpdater::callAfter(waiter.get(), static_cast<VelUpdater::FinishCallback>(&Listener::finished), 1.0f);
    ASSERT_NE(u, nullptr);
    step(0.25);
    step(0.5);
    EXPECT_TRUE(log.empty());
    step(0.25);
    EXPECT_EQ(log, Log{"waiter callback 0"});
    EXPECT_FALSE(managerHolds(u));
    step(1.0);
    // The finished updater has left the manager, so later steps call nothing.
    EXPECT_EQ(log.size(), 1u);
}

TEST(VelTimeUpdater, DurationSetsTheSpeed)
{
    VelTimeUpdater two(2.0f);
    // Speed is the constructor's time divided by the duration: 2 / 0.5 = 4; a zero duration leaves
    // the speed unchanged.
    two.setDuration(0.5f);
    EXPECT_EQ(two.speed(), 4.0f);
    two.setDuration(0.0f);
    EXPECT_EQ(two.speed(), 2.0f);
    VelTimeUpdater zero;
    zero.setDuration(1.0f);
    EXPECT_EQ(zero.speed(), 1.0f);  // not 0: such a timer would never fire
}

TEST(VelTimeUpdater, ResetAndPause)
{
    RecordingTarget target(1);
    VelTimeUpdater u(2.0f);
    u.addTarget(&target);
    // One update delivers one value; reset restores the full 2 seconds without delivering.
    u.update(nullptr, 0.5);
    u.reset();
    EXPECT_EQ(target.log.size(), 1u);
    EXPECT_EQ(u.remaining(), 2.0f);
    EXPECT_EQ(u.setPaused(true), 0);
    EXPECT_EQ(u.setPaused(true), 1);
    // Paused, the update delivers nothing, so the log stays at one entry.
    u.update(nullptr, 0.5);
    EXPECT_EQ(target.log.size(), 1u);
    EXPECT_EQ(u.setPaused(false), 0);
}

}  // namespace
