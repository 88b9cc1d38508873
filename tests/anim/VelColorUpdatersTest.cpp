/*
 * Tests the colour fades: one-value, three- and four-component and multi-colour updaters, and the
 * transitions they drive. Updaters made by start() join the current activity's manager; the
 * fixture steps that manager by hand while a recording target logs each value sent. The transition
 * cases call update directly with elapsed time. The cases fix how speed follows the largest
 * component difference, what update returns while a fade runs and when it ends, and how reset,
 * restart, pause and re-ranging affect a fade in progress.
 */
#include <gtest/gtest.h>

#include <vector>

#include "anim/VelColorUpdaters.h"
#include "app/VelApplication.h"
#include "AnimTestSupport.h"

namespace {

using animtest::RecordingTarget;
using Values = std::vector<float>;

struct ColorUpdatersTest : animtest::ActivityTest {
    // Steps the manager until nothing holds the updater (at most n steps).
    int runToEnd(const VelObject* updater, double dt, int n = 100)
    {
        int steps = 0;
        // do-while, so at least one step runs even when the updater is already gone; the count
        // returned includes the step that removed it.
        do {
            step(dt);
            ++steps;
        } while (managerHolds(updater) && steps < n);
        return steps;
    }
    std::vector<float> firstValues(const RecordingTarget& t)
    {
        std::vector<float> v;
        // Reads only the first float of each delivery, which is enough for the one-value target.
        for (const auto& d : t.log)
            v.push_back(d.values[0]);
        return v;
    }
    VelRef<RecordingTarget> target = VelRef<RecordingTarget>::adopt(new RecordingTarget(1));
};

TEST_F(ColorUpdatersTest, OneValueFadeEndsExactlyOnItsEnd)
{
    VelColor1FUpdater* u = VelColor1FUpdater::start(14, 255, target.get(), 2.0f, 1.0f, 0.0f);
    ASSERT_NE(u, nullptr);
    // A change of 1.0 over 2 seconds gives speed 0.5, so each 0.5 s step takes 0.25 off the value:
    // 0.75, 0.5, 0.25 and then 0 on the fourth step.
    EXPECT_EQ(u->speed(), 0.5f);
    // The first pass adds it and advances it at once.
    EXPECT_EQ(runToEnd(u, 0.5), 4);
    EXPECT_EQ(firstValues(*target), (Values{0.75f, 0.5f, 0.25f, 0.0f}));
    for (const auto& d : target->log) {
        EXPECT_EQ(d.code, 14u);
        EXPECT_EQ(d.index, 255u);
    }
}

TEST_F(ColorUpdatersTest, EqualEndsFinishAtOnceDeliveringTheStart)
{
    VelColor1FUpdater* u = VelColor1FUpdater::start(13, 0, target.get(), 3.0f, 0.4f, 0.4f);
    ASSERT_NE(u, nullptr);
    // With equal ends the speed is 1 rather than 0, and the first step ends the fade and delivers
    // 0.4.
    EXPECT_EQ(u->speed(), 1.0f);
    EXPECT_EQ(runToEnd(u, 0.25), 1);
    EXPECT_EQ(firstValues(*target), (Values{0.4f}));
}

TEST_F(ColorUpdatersTest, SpeedCoversTheLargestComponentDifference)
{
    VelColor4F opaque(1, 1, 1, 1), clear(1, 1, 1, 0);
    VelColor4FUpdater fade(0, &opaque, &clear, 4.0f);
    EXPECT_EQ(fade.speed(), 0.25f);

    VelColor3F black(0, 0, 0), warm(1.0f, 0.5f, 0.25f);
    VelColor3FUpdater u(2, &black, &warm, 2.0f);
    // The largest difference is red, 1 over 2 seconds, so speed is 0.5 on a unit duration; one
    // second covers half, putting green at 0.25 of its 0.5, and the next update returns 2 with
    // every component on its end.
    EXPECT_EQ(u.transition()->duration(), 1.0f);
    u.update(nullptr, 1.0);
    EXPECT_EQ(u.transition()->components()[1], 0.25f);
    EXPECT_EQ(u.update(nullptr, 1.0), 2);
    EXPECT_EQ(u.transition()->red(), 1.0f);
    EXPECT_EQ(u.transition()->green(), 0.5f);
    EXPECT_EQ(u.transition()->blue(), 0.25f);
}

TEST(VelColor1FTrans, RangeStopHereAndEnds)
{
    VelColor1FTrans t(1, 0, 0.0f, 1.0f);
    t.update(0.5f);
    t.setRange(0.0f, 2.0f);
    // setRange keeps the fraction already covered: half of the new 0-to-2 range puts the value at
    // 1.0, and the duration follows the range width.
    EXPECT_EQ(t.value(), 1.0f);
    EXPECT_EQ(t.duration(), 2.0f);

    VelColor1FTrans s(1, 0, 0.0f, 1.0f);
    s.update(0.25f);
    s.stopHere();
    EXPECT_EQ(s.to(), 0.25f);
    EXPECT_EQ(s.progress()->fraction(), 1.0f);
    s.toEnd();
    EXPECT_EQ(s.value(), 0.25f);

    // A finished fade re-ranged onto equal ends stays on them.
    VelColor1FTrans done(1, 0, 0.0f, 1.0f);
    // An update that reaches the end returns 6; re-ranging the finished fade onto equal ends puts
    // its value on them.
    EXPECT_EQ(done.update(1.0f), 6);
    done.setRange(1.0f, 1.0f);
    EXPECT_EQ(done.value(), 1.0f);
    VelColor1FTrans other(1, 0, 0.8f, 0.0f);
    other.setRange(0.3f, 0.3f);
    EXPECT_EQ(other.value(), 0.3f);
}

TEST_F(ColorUpdatersTest, ResetDeliversTheStartAtOnce)
{
    VelColor1FUpdater* u = VelColor1FUpdater::start(9, 0, target.get(), 1.0f, 0.0f, 1.0f);
    step(0.5);
    u->reset();
    // The half-way value 0.5 comes from the step; reset then sends the start value 0.0 at once,
    // without another step.
    EXPECT_EQ(firstValues(*target), (Values{0.5f, 0.0f}));
}

TEST(VelColor3FTrans, RestartReArmsAFinishedTransition)
{
    VelColor3F black(0, 0, 0), white(1, 1, 1);
    VelColor3FTrans t(&black, &white, 1, 0);
    EXPECT_EQ(t.update(2.0f), 6);
    EXPECT_EQ(t.update(0.5f), 0);
    const float grey[] = {0.5f, 0.5f, 0.5f};
    t.restart(grey, nullptr);
    EXPECT_EQ(t.progress()->loopCounter(), 0);
    EXPECT_EQ(t.red(), 0.5f);
    // After restart from grey the fade runs again, returning 1 while under way, and a quarter step
    // moves red from 0.5 to 0.75.
    EXPECT_EQ(t.update(0.25f), 1);
    EXPECT_EQ(t.red(), 0.75f);
    t.jumpTo(nullptr);
    EXPECT_EQ(t.duration(), 0.0f);
    EXPECT_EQ(t.to()->red(), 0.75f);
}

TEST_F(ColorUpdatersTest, PausedUpdatersStayAndDeliverNothing)
{
    VelColor1FUpdater* u = VelColor1FUpdater::start(9, 0, target.get(), 1.0f, 0.0f, 1.0f);
    // setPaused returns 0 when the state changes and 1 when it was already in that state.
    EXPECT_EQ(u->setPaused(true), 0);
    EXPECT_EQ(u->setPaused(true), 1);
    EXPECT_TRUE(u->isPaused());
    step(0.5);
    step(0.5);
    EXPECT_TRUE(managerHolds(u));
    EXPECT_TRUE(target->log.empty());
    EXPECT_EQ(u->setPaused(false), 0);
    step(0.5);
    EXPECT_EQ(firstValues(*target), (Values{0.5f}));
}

TEST(VelColor4FTrans, AComponentWithEqualEndsKeepsAnOutsideValue)
{
    VelColor4F from(0, 0.5f, 0, 1), to(1, 0.5f, 0, 1);
    VelColor4FTrans t(&from, &to, 1, 0);
    t.setGreen(0.9f);
    t.update(0.5f);
    EXPECT_EQ(t.red(), 0.5f);
    // Red moves half way, but green, whose two ends are equal, keeps the 0.9 set from outside.
    EXPECT_EQ(t.green(), 0.9f);
}

TEST_F(ColorUpdatersTest, AMultiFadeOfItsOwnColourTakesItsSeconds)
{
    VelColorMulti4F from, to;
    from.setRGBA(1, 1, 1, 1);
    to.setRGBA(1, 1, 1, 0);
    from.setColorAt(0, 0.5f, 0.5f, 0.5f, 1.0f);
    to.setColorAt(0, 0.5f, 0.5f, 0.5f, 1.0f);
    VelColorMulti4FUpdater u(&from, &to, 2.0f);
    EXPECT_EQ(u.speed(), 0.5f);
    EXPECT_EQ(u.update(nullptr, 1.0), 1);
    EXPECT_EQ(u.transition()->alpha(), 0.5f);
    EXPECT_EQ(u.update(nullptr, 1.0), 2);
    EXPECT_EQ(u.transition()->alpha(), 0.0f);

    // Sub-colours move too.
    to.setColorAt(0, 1.0f, 0.5f, 0.5f, 1.0f);
    VelColorMulti4FTrans t(&from, &to, 1, 0);
    // A quarter step: the sub-colour's red covers a quarter of its 0.5 difference, reaching 0.625,
    // as alpha drops to 0.75.
    t.update(0.25f);
    EXPECT_EQ(t.colorAt(0)->red(), 0.625f);  // the own alpha sets the distance
    EXPECT_EQ(t.alpha(), 0.75f);
}

TEST_F(ColorUpdatersTest, WithoutAnActivityTheApplicationsManagerTakesIt)
{
    VelActivity::setCurrent(nullptr);
    // With neither an activity nor an application, start finds no manager and returns null.
    EXPECT_EQ(VelColor1FUpdater::start(9, 0, target.get(), 1.0f, 0.0f, 1.0f), nullptr);
    {
        VelApplication app;
        VelColor1FUpdater* u = VelColor1FUpdater::start(9, 0, target.get(), 1.0f, 0.0f, 1.0f);
        ASSERT_NE(u, nullptr);
        ASSERT_NE(app.updateManager(false), nullptr);
        app.updateManager(false)->update(nullptr, 0.5);
        EXPECT_GE(app.updateManager(false)->indexOfUpdater(u), 0);
        EXPECT_EQ(firstValues(*target), (Values{0.5f}));
    }
}

}  // namespace
