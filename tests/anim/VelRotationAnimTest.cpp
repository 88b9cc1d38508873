/*
 * Tests for rotation animations. A quaternion updater and transition turn a value about a fixed
 * axis from one angle to another, and an arc transition swings a point about the axis given by the
 * cross product of its two ends. For the arc, the duration equals the swept angle in radians and
 * the last constructor argument scales the point. The fixture's manager runs the updaters step by
 * step and records what reaches a four-value target.
 */
#include <gtest/gtest.h>

#include <vector>

#include "anim/VelPoint3FArcTrans.h"
#include "anim/VelQuaternion4FUpdater.h"
#include "AnimTestSupport.h"

namespace {

using animtest::RecordingTarget;
using Values = std::vector<float>;

constexpr float kPi = 3.14159265f;

// Converts a point to a vector so that EXPECT_EQ can compare all three coordinates and print them
// on failure.
Values xyz(const VelPoint3F& p)
{
    return {p.x(), p.y(), p.z()};
}

// Compares each coordinate within 1e-6, for values reached through sine and cosine.
void expectNear(const VelPoint3F& p, float x, float y, float z)
{
    EXPECT_NEAR(p.x(), x, 1e-6f);
    EXPECT_NEAR(p.y(), y, 1e-6f);
    EXPECT_NEAR(p.z(), z, 1e-6f);
}

struct RotationTest : animtest::ActivityTest {
    // Four values per delivery, one for each quaternion component.
    VelRef<RecordingTarget> target = VelRef<RecordingTarget>::adopt(new RecordingTarget(4));
};

TEST_F(RotationTest, AQuarterTurnHalfwayThroughAHalfTurn)
{
    const VelPoint3F z(0, 0, 1);
    // Duration 2 from angle 0 to pi, so the speed is (pi - 0) / 2.
    VelQuaternion4FUpdater* u = VelQuaternion4FUpdater::start(&z, target.get(), 2.0f, 0.0f, kPi);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->speed(), kPi / 2.0f);
    step(0.5);
    step(0.5);
    // After 1 second the angle is pi / 2 about z: (0, 0, sin(pi / 4), cos(pi / 4)), with the
    // scalar last.
    EXPECT_EQ(target->lastValues(), (Values{0.0f, 0.0f, 0.70710677f, 0.70710677f}));
    EXPECT_EQ(target->log.back().code, 28u);
}

TEST_F(RotationTest, EqualAnglesFinishAtOnce)
{
    const VelPoint3F x(1, 0, 0);
    // Start and end angles are both pi, so the first step finishes the rotation.
    VelQuaternion4FUpdater* u = VelQuaternion4FUpdater::start(&x, target.get(), 1.0f, kPi, kPi);
    ASSERT_NE(u, nullptr);
    step(0.1);
    EXPECT_FALSE(managerHolds(u));
    ASSERT_EQ(target->log.size(), 1u);
    // A half turn about x has the x component sin(pi / 2) = 1.
    EXPECT_NEAR(target->log[0].values[0], 1.0f, 1e-6f);
}

TEST(VelQuaternion4FTrans, RangeAndStopHere)
{
    const VelPoint3F z(0, 0, 1);
    // Axis z, one loop, no flags, angle 0 to 2; updating by 1 and calling stopHere makes 1 the end
    // angle with fraction 1.
    VelQuaternion4FTrans t(&z, 1, 0, 0.0f, 2.0f);
    t.update(1.0f);
    t.stopHere();
    EXPECT_EQ(t.to(), 1.0f);
    EXPECT_EQ(t.progress()->fraction(), 1.0f);
    VelQuaternion4F atOne;
    atOne.setAxisAngle(&z, 1.0f);
    EXPECT_TRUE(t.equals(atOne));

    // Equal new ends still set the value (unlike the one-value colour).
    t.setRange(0.5f, 0.5f);
    VelQuaternion4F expected;
    expected.setAxisAngle(&z, 0.5f);
    EXPECT_TRUE(t.equals(expected));

    VelQuaternion4FTrans copy;
    // copyFrom takes both the value and the axis.
    copy.copyFrom(&t);
    EXPECT_TRUE(copy.equals(t));
    EXPECT_EQ(copy.axis()->z(), 1.0f);
}

TEST(VelPoint3FArcTrans, AQuarterArc)
{
    const VelPoint3F from(1, 0, 0), to(0, 1, 0);
    // A quarter arc from +x to +y with factor 2: the axis is x cross y = +z, the duration is the
    // angle pi / 2, and the start value is 2 * (1, 0, 0).
    VelPoint3FArcTrans arc(&from, &to, false, 1, 0, 2.0f);
    EXPECT_EQ(xyz(*arc.axis()), (Values{0, 0, 1}));
    EXPECT_FLOAT_EQ(arc.duration(), kPi / 2.0f);
    EXPECT_EQ(xyz(arc), (Values{2, 0, 0}));
    arc.setPosition(kPi / 4.0f);
    // Halfway, the value is 2 * (cos 45 degrees, sin 45 degrees).
    expectNear(arc, 1.4142135f, 1.4142135f, 0.0f);
    // valueAfter gives the value a further pi / 4 ahead, here the far end (0, 2, 0), and does not
    // move the arc.
    expectNear(arc.valueAfter(kPi / 4.0f), 0.0f, 2.0f, 0.0f);
    arc.toEnd();
    EXPECT_EQ(xyz(arc), (Values{0, 2, 0}));
}

TEST(VelPoint3FArcTrans, AFullTurnEndsWhereItBegan)
{
    const VelPoint3F from(1, 0, 0), to(0, 1, 0);
    // With the full-turn flag, the duration is 2 pi and there is no end point; at pi the point is
    // opposite its start.
    VelPoint3FArcTrans turn(&from, &to, true, 1, 0, 1.0f);
    EXPECT_EQ(turn.duration(), 6.2831855f);
    EXPECT_EQ(turn.to(), nullptr);
    turn.setPosition(kPi);
    expectNear(turn, -1.0f, 0.0f, 0.0f);
    const float elsewhere[] = {0, 0, 5};
    turn.setRange(elsewhere, elsewhere);  // no end to move: nothing changes
    turn.jumpTo(elsewhere);
    // With no end to move, neither call changes the full-turn duration.
    EXPECT_EQ(turn.duration(), 6.2831855f);

    VelPoint3FArcTrans copy(&from, &to, false, 1, 0, 1.0f);
    // The copy takes the full-turn state, so it also loses its end point.
    copy.copyFrom(&turn);
    EXPECT_EQ(copy.to(), nullptr);
    turn.finish();
    copy.finish();
    EXPECT_EQ(xyz(turn), (Values{1, 0, 0}));
    EXPECT_EQ(xyz(copy), (Values{1, 0, 0}));
}

TEST(VelPoint3FArcTrans, OppositeEndsDoNotTurn)
{
    // Opposite ends have a zero cross product, so the axis is zero while the angle is still pi.
    const VelPoint3F from(1, 0, 0), to(-1, 0, 0);
    VelPoint3FArcTrans arc(&from, &to, false, 1, 0, 1.0f);
    EXPECT_TRUE(arc.axis()->isZero());
    EXPECT_FLOAT_EQ(arc.duration(), kPi);
    arc.update(1.0f);
    // Rotating about a zero axis leaves the point where it is until toEnd jumps to the end value.
    EXPECT_EQ(xyz(arc), (Values{1, 0, 0}));
    arc.toEnd();
    EXPECT_EQ(xyz(arc), (Values{-1, 0, 0}));
}

}  // namespace
