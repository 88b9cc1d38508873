/*
 * Tests locators that walk along a path by distance: VelBezierLocator binds only Bezier paths and
 * VelPolylineLocator only polylines. Binding retains the path, and the locator's duration is the
 * path's total length. setPosition or update selects a segment, which evaluateAtLocator or
 * pointAtLocator then read to produce a point. The helpers build straight paths, so the expected
 * positions follow from plain distances.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "anim/VelBezier3F.h"
#include "anim/VelBezierLocator.h"
#include "anim/VelPolyline2F.h"
#include "anim/VelPolylineLocator.h"
#include "core/VelRef.h"

namespace {

VelRef<VelBezier3F> straightBezier(std::initializer_list<float> xs)
{
    // Each node sits at (x, 0, 0) with its control on the node itself, so every segment is a
    // straight line as long as the gap between consecutive xs.
    auto path = VelRef<VelBezier3F>::adopt(new VelBezier3F(8));
    for (float x : xs) {
        const VelPoint3F p(x, 0.0f, 0.0f);
        path->appendNode(&p, &p);
    }
    // Computes the segment lengths that the locator durations below rely on.
    path->updateAllLengths();
    return path;
}

VelRef<VelPolyline2F> polyline(std::initializer_list<VelPoint2F> points)
{
    auto line = VelRef<VelPolyline2F>::adopt(new VelPolyline2F(8, 0));
    for (const VelPoint2F& p : points)
        line->appendPoint(&p);
    return line;
}

TEST(VelPathLocator, BaseTakesNoPath)
{
    // The plain base locator reports no path support and refuses any path with -1.
    VelPathLocator base;
    auto path = straightBezier({0, 10});
    EXPECT_FALSE(base.isPathLocator());
    EXPECT_EQ(base.setPath(path.get()), -1);
}

TEST(VelBezierLocator, HoldsOnlyBezierPaths)
{
    auto path = straightBezier({0, 10, 30});
    auto line = polyline({{0, 0}, {1, 1}});
    VelBezierLocator locator(path.get());
    EXPECT_TRUE(locator.isPathLocator());
    // Two references: the test's and the locator's.
    EXPECT_EQ(path->retainCount(), 2);
    // A path of the wrong kind is refused with -1, and the path already held stays.
    EXPECT_EQ(locator.setPath(line.get()), -1);
    EXPECT_EQ(locator.path(), path.get());
    // Rebinding the same path returns 1 without taking another reference.
    EXPECT_EQ(locator.setPath(path.get()), 1);
    EXPECT_EQ(path->retainCount(), 2);
    EXPECT_NEAR(locator.duration(), 30.0f, 1e-4f);
    // The duration follows the path length (10 + 20), so setting it has no effect here.
    locator.setDuration(5.0f);
    EXPECT_NEAR(locator.duration(), 30.0f, 1e-4f);

    // Unbinding returns 0 and drops the locator's reference; unbinding again is harmless.
    EXPECT_EQ(locator.setPath(nullptr), 0);
    EXPECT_EQ(locator.path(), nullptr);
    EXPECT_EQ(path->retainCount(), 1);
    EXPECT_EQ(locator.setPath(nullptr), 0);

    // Without a path the duration is 0: any move jumps to the end and,
    // with one loop, finishes.
    EXPECT_FLOAT_EQ(locator.duration(), 0.0f);
    EXPECT_EQ(locator.setPosition(5.0f), VelProgress::StateFinished);
    EXPECT_FLOAT_EQ(locator.position(), 0.0f);
    EXPECT_FLOAT_EQ(locator.fraction(), 1.0f);
}

TEST(VelBezierLocator, EvaluatesWithinItsSegment)
{
    // Four equal segments: halfway along the last is the segment's own
    // midpoint, whatever share of the whole path that is.
    auto path = straightBezier({0, 10, 20, 30, 40});
    // One loop and no flags.
    VelBezierLocator locator(path.get(), 1, 0);
    float out[3] = {};
    // Segment 3 covers distance 30 to 40, so 35 is its midpoint and evaluates to x 35.
    EXPECT_EQ(locator.setPosition(35.0f), VelProgress::StateRunning);
    EXPECT_EQ(locator.segmentIndex(), 3u);
    EXPECT_EQ(path->evaluateAtLocator(&locator, out), 0);
    EXPECT_NEAR(out[0], 35.0f, 1e-3f);

    auto three = straightBezier({0, 10, 30});
    EXPECT_EQ(locator.setPath(three.get()), 1);
    // Segments are 10 and 20 long; distance 20 lies in segment 1 (10 to 30), 10 into its 20, which
    // is x 20.
    EXPECT_EQ(locator.setPosition(20.0f), VelProgress::StateRunning);
    EXPECT_EQ(locator.segmentIndex(), 1u);
    EXPECT_EQ(three->evaluateAtLocator(&locator, out), 0);
    EXPECT_NEAR(out[0], 20.0f, 1e-3f);

    // At the end the index is 2, one past the last segment; evaluating there returns 1 and gives
    // the final point, x 30.
    locator.toEnd();
    EXPECT_EQ(locator.segmentIndex(), 2u);
    EXPECT_EQ(three->evaluateAtLocator(&locator, out), 1);
    EXPECT_FLOAT_EQ(out[0], 30.0f);
    EXPECT_EQ(three->evaluateAtLocator(nullptr, out), -1);
    EXPECT_EQ(three->evaluateAtLocator(&locator, nullptr), -1);

    locator.reset();
    EXPECT_EQ(locator.segmentIndex(), 0u);
    EXPECT_FLOAT_EQ(locator.position(), 0.0f);
}

TEST(VelBezierLocator, FinishedLocatorReportsFinishedAgain)
{
    auto path = straightBezier({0, 10, 30});
    VelBezierLocator locator(path.get(), 1, 0);
    // 12 is past the first segment's 10, so the locator is in segment 1.
    EXPECT_EQ(locator.update(12.0f), VelProgress::StateRunning);
    EXPECT_EQ(locator.segmentIndex(), 1u);
    // The position is capped at the total length, 30, and one loop finishes.
    EXPECT_EQ(locator.update(40.0f), VelProgress::StateFinished);
    EXPECT_NEAR(locator.position(), 30.0f, 1e-4f);
    EXPECT_EQ(locator.update(1.0f), VelProgress::StateFinished);
    EXPECT_NEAR(locator.position(), 30.0f, 1e-4f);
    // A zero step reports no state, and so does a paused locator whatever the step.
    EXPECT_EQ(locator.update(0.0f), VelProgress::StateNone);
    locator.pause();
    EXPECT_EQ(locator.update(1.0f), VelProgress::StateNone);

    // Reversed play walks back.
    VelBezierLocator back(path.get(), 1, VelProgress::FlagReversed);
    back.setPosition(25.0f);
    // Reversed, a step of 20 takes position 25 back to 5, inside segment 0.
    EXPECT_EQ(back.update(20.0f), VelProgress::StateRunning);
    EXPECT_NEAR(back.position(), 5.0f, 1e-4f);
    EXPECT_EQ(back.segmentIndex(), 0u);
}

TEST(VelBezierLocator, CopiesStateSegmentAndPath)
{
    auto path = straightBezier({0, 10, 30});
    VelBezierLocator source(path.get(), 3, VelProgress::FlagPingPong);
    source.setPosition(20.0f);
    auto other = straightBezier({0, 5});
    VelBezierLocator copy(other.get());
    // The copy takes the source's path, dropping its own, so the counts become 3 for path (test,
    // source, copy) and 1 for other.
    copy.copyLocatorFrom(&source);
    EXPECT_EQ(copy.path(), path.get());
    EXPECT_EQ(other->retainCount(), 1);
    EXPECT_EQ(path->retainCount(), 3);
    EXPECT_EQ(copy.segmentIndex(), 1u);
    EXPECT_FLOAT_EQ(copy.position(), 20.0f);
    EXPECT_EQ(copy.loops(), 3);
    EXPECT_TRUE(copy.isPingPong());
    // Copying from itself keeps the reference count unchanged, and a null source leaves the copy
    // as it was.
    copy.copyLocatorFrom(&copy);
    EXPECT_EQ(path->retainCount(), 3);
    copy.copyLocatorFrom(nullptr);
    EXPECT_EQ(copy.path(), path.get());

    VelBezierLocator empty;
    // A pathless source clears the copy's path and releases its reference.
    copy.copyLocatorFrom(&empty);
    EXPECT_EQ(copy.path(), nullptr);
    EXPECT_EQ(path->retainCount(), 2);
}

TEST(VelPolylineLocator, HoldsOnlyPolylines)
{
    auto line = polyline({{0, 0}, {3, 4}, {3, 10}});
    auto bezier = straightBezier({0, 10});
    VelPolylineLocator locator;
    EXPECT_EQ(locator.setPath(bezier.get()), -1);
    EXPECT_EQ(locator.setPath(line.get()), 1);
    EXPECT_EQ(locator.setPath(line.get()), 1);
    EXPECT_EQ(locator.path(), line.get());
    EXPECT_EQ(line->retainCount(), 2);
    // Segment lengths are 5 (the 3-4-5 triangle) and 6, which total 11.
    EXPECT_FLOAT_EQ(locator.duration(), 11.0f);
}

TEST(VelPolylineLocator, PointsAlongThePolyline)
{
    auto line = polyline({{0, 0}, {3, 4}, {3, 10}});
    VelPolylineLocator locator(line.get(), 1, 0);
    const struct {
        float d;
        VelPoint2F expected;
        uint32_t segment;
    } cases[] = {
        {8.0f, {3, 7}, 1},
        {2.5f, {1.5f, 2}, 0},
        {5.0f, {3, 4}, 1},
        {0.0f, {0, 0}, 0},
        {11.0f, {3, 10}, 1},
    };
    for (const auto& c : cases) {
        locator.setPosition(c.d);
        EXPECT_EQ(locator.segmentIndex(), c.segment) << c.d;
        VelPoint2F out;
        EXPECT_EQ(line->pointAtLocator(&locator, &out), 0) << c.d;
        EXPECT_FLOAT_EQ(out.x(), c.expected.x()) << c.d;
        EXPECT_FLOAT_EQ(out.y(), c.expected.y()) << c.d;
    }
    // Beyond the end (a locator from a longer polyline): the last point.
    locator.setPosition(8.0f);
    auto shorter = polyline({{0, 0}, {3, 4}});
    VelPoint2F out;
    EXPECT_EQ(shorter->pointAtLocator(&locator, &out), 0);
    EXPECT_TRUE(out.equals(3.0f, 4.0f));
    EXPECT_EQ(line->pointAtLocator(nullptr, &out), -1);
    EXPECT_EQ(line->pointAtLocator(&locator, nullptr), -1);
}

TEST(VelPolylineLocator, StaleLocatorGetsAFinitePoint)
{
    auto line = polyline({{0, 0}, {10, 0}, {20, 0}, {30, 0}});
    VelPolylineLocator locator(line.get(), 1, 0);
    locator.setPosition(15.0f);
    ASSERT_EQ(locator.segmentIndex(), 1u);
    // Segment 1 collapses under the locator: no direction, its start point.
    line->setPoint(2, 10.0f, 0.0f);
    // Lengths must be recomputed after editing points.
    line->updateAllTables();
    VelPoint2F out(-1, -1);
    EXPECT_EQ(line->pointAtLocator(&locator, &out), 0);
    EXPECT_TRUE(out.equals(10.0f, 0.0f));

    // A segment that no longer holds the position.
    locator.setSegmentIndex(2);
    line->setPoint(2, 20.0f, 0.0f);
    line->updateAllTables();
    EXPECT_EQ(line->pointAtLocator(&locator, &out), -2);

    // Nothing to point at.
    line->clear();
    EXPECT_EQ(line->pointAtLocator(&locator, &out), -2);
}

}  // namespace
