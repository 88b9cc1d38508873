/*
 * Tests point updaters, which move a target's values between two points through a transition whose
 * duration is the distance between the ends. Updaters started in the fixture's manager advance
 * through step; one started in its own manager advances only with that manager's update.
 * RecordingTarget logs each delivery with its code and index. The VelPointTrans tests use
 * transitions directly: ping-pong ends, range changes, read-ahead values, copy, restart and jump.
 */
#include <gtest/gtest.h>

#include <vector>

#include "anim/VelPointUpdaters.h"
#include "AnimTestSupport.h"

namespace {

using animtest::RecordingTarget;
using Values = std::vector<float>;

Values xyz(const VelPoint3F& p)
{
    return {p.x(), p.y(), p.z()};
}

Values xy(const VelPoint2F& p)
{
    return {p.x(), p.y()};
}

struct PointUpdatersTest : animtest::ActivityTest {
    VelRef<RecordingTarget> target = VelRef<RecordingTarget>::adopt(new RecordingTarget(3));
};

TEST_F(PointUpdatersTest, AThreeDPointCoversItsDistanceInItsSeconds)
{
    // The distance from (0,0,0) to (3,4,0) is 5, so with 2 seconds the speed is 2.5 per second.
    VelPoint3FUpdater* u = VelPoint3FUpdater::start(21, {0, 0, 0}, {3, 4, 0}, target.get(), 2.0f);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->transition()->duration(), 5.0f);
    EXPECT_EQ(u->speed(), 2.5f);
    for (int i = 0; i < 4; ++i)
        step(0.25);
    // Four steps of 0.25 make one second, covering 2.5 of 5, which is the halfway point (1.5, 2,
    // 0).
    EXPECT_EQ(target->lastValues(), (Values{1.5f, 2.0f, 0.0f}));
    EXPECT_EQ(target->log.back().code, 21u);
    EXPECT_EQ(target->log.back().index, 0u);
}

TEST_F(PointUpdatersTest, EqualEndsDeliverOnceAndFinish)
{
    target->read = animtest::floats(1);
    VelPoint1FUpdater* u = VelPoint1FUpdater::start(44, target.get(), 1.0f, 5.0f, 5.0f);
    ASSERT_NE(u, nullptr);
    step(0.25);
    step(0.25);
    // With equal ends, one delivery of 5 is made and the updater leaves the manager.
    ASSERT_EQ(target->log.size(), 1u);
    EXPECT_EQ(target->log[0].code, 44u);
    EXPECT_EQ(target->log[0].values, Values{5.0f});
    EXPECT_FALSE(managerHolds(u));
}

TEST_F(PointUpdatersTest, StartInAGivenManager)
{
    VelRef<VelObjectUpdateManager> own = VelRef<VelObjectUpdateManager>::adopt(new VelObjectUpdateManager);
    VelPoint3FUpdater* u =
        VelPoint3FUpdater::startInManager(own.get(), 3, {0, 0, 0}, {1, 0, 0}, target.get(), 1, 0, nullptr, nullptr, 1.0f);
    ASSERT_NE(u, nullptr);
    step(0.5);
    // The fixture's step does not drive an updater held by another manager.
    EXPECT_TRUE(target->log.empty());
    own->update(nullptr, 0.5);
    // Half a second at 1 second for a distance of 1 gives the halfway point.
    EXPECT_EQ(target->lastValues(), (Values{0.5f, 0.0f, 0.0f}));
}

TEST(VelPointTrans, PingPongRunsEndOnAlternateEnds)
{
    const std::pair<uint16_t, float> cases[] = {{1, 4.0f}, {2, 1.0f}, {3, 4.0f}};
    for (const auto& [loops, end] : cases) {
        VelPoint1FTrans t(loops, VelProgress::FlagPingPong, 1.0f, 4.0f);
        int n = 0;
        // 6 is the finishing code; the cap of 100 ends the loop if that never comes. Each loop is
        // one leg, so odd counts stop at 4 and even ones back at 1.
        while (t.update(0.75f) != 6 && n < 100)
            ++n;
        EXPECT_EQ(t.value(), end) << loops;
    }
}

TEST(VelPointTrans, OneValueRangeFollowsEqualEnds)
{
    VelPoint1FTrans t(1, 0, 0.8f, 0.0f);
    t.setRange(0.3f, 0.3f);
    EXPECT_EQ(t.value(), 0.3f);
}

TEST(VelPointTrans, FutureValuesLeaveTheTransitionAlone)
{
    const VelPoint2F from(0, 0), to(3, 4);
    VelPoint2FTrans t(&from, &to);
    // Distance 2.5 of 5 gives (1.5, 2), while the position and value stay at the start.
    EXPECT_EQ(xy(t.valueAt(2.5f)), (Values{1.5f, 2.0f}));
    EXPECT_EQ(t.progress()->position(), 0.0f);
    EXPECT_EQ(xy(t), (Values{0.0f, 0.0f}));

    // A ping-pong bounce landing exactly on the far end: a copy of the
    // progress keeps its direction and counter, so the next second runs back.
    const VelPoint2F far(4, 0);
    VelPoint2FTrans pp(&from, &far, 2, VelProgress::FlagPingPong);
    // The step reaches the far end exactly and returns 4, not the finishing 6.
    EXPECT_EQ(pp.update(4.0f), 4);
    EXPECT_EQ(xy(pp.valueAfter(1.0f)), (Values{3.0f, 0.0f}));
    EXPECT_EQ(pp.progress()->loopCounter(), 1);
}

TEST(VelPointTrans, RangeStopHereRestartAndCopy)
{
    const VelPoint3F from(0, 0, 0), to(0, 0, 2);
    VelPoint3FTrans t(&from, &to, 1, 0);
    t.update(1.0f);
    const VelPoint3F newTo(0, 0, 4);
    t.setRange(nullptr, &newTo);  // from the current value (0, 0, 1)
    // The new range runs from (0,0,1) to (0,0,4), so it is 3 long.
    EXPECT_EQ(t.duration(), 3.0f);
    // The value 2.5 lies halfway along the new range, the same fraction 0.5 reached before.
    EXPECT_EQ(xyz(t), (Values{0.0f, 0.0f, 2.5f}));

    t.stopHere();
    EXPECT_EQ(xyz(*t.to()), (Values{0.0f, 0.0f, 2.5f}));
    // stopHere makes the current value the end, and the delta is 2.5 - 1.
    EXPECT_EQ(t.delta()->z(), 1.5f);

    const float a[] = {1, 1, 1}, b[] = {3, 1, 1};
    t.restart(a, b);
    EXPECT_EQ(t.duration(), 2.0f);
    // The range is 2 long, so a step of 1 reaches halfway and returns 1, still running.
    EXPECT_EQ(t.update(1.0f), 1);
    EXPECT_EQ(xyz(t), (Values{2.0f, 1.0f, 1.0f}));

    VelPoint3FTrans copy;
    copy.copyFrom(&t);
    EXPECT_EQ(xyz(copy), xyz(t));
    // The copy carries the position, so one more step ends it with 6.
    EXPECT_EQ(copy.update(1.0f), 6);
    EXPECT_EQ(xyz(copy), (Values{3.0f, 1.0f, 1.0f}));

    // A null target gives zero duration, and the value stays where it was.
    t.jumpTo(nullptr);
    EXPECT_EQ(t.duration(), 0.0f);
    t.update(0.1f);
    EXPECT_TRUE(t.progress()->isFinished());
    EXPECT_EQ(xyz(t), (Values{2.0f, 1.0f, 1.0f}));
}

}  // namespace
