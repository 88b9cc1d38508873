/*
 * Tests Bezier paths: capacity and growth of the node store, setting and appending nodes, point
 * evaluation, and the table of lengths measured along the path. Most cases use straight paths
 * whose handles sit on their nodes, so positions and lengths follow plain distances along x. The
 * length table is filled only by updateAllLengths or updateLengths, and the last cases feed it
 * infinite coordinates and empty or tiny paths to show that segment lookup then gives index 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "anim/VelBezier3F.h"
#include "anim/VelCubicBezier.h"
#include "core/VelRef.h"

namespace {

// A straight path along x through the given coordinates, each node's
// handles on its own point.
VelRef<VelBezier3F> straight(std::initializer_list<float> xs)
{
    // Room for eight nodes, which is enough for every path these tests build without growing.
    auto path = VelRef<VelBezier3F>::adopt(new VelBezier3F(8));
    for (float x : xs) {
        const VelPoint3F p(x, 0.0f, 0.0f);
        EXPECT_EQ(path->appendNode(&p, &p), 0);
    }
    return path;
}

TEST(VelBezier, CapacityRules)
{
    VelBezier plain;
    // A path built with no argument starts with both capacity and growth at 200 and no length
    // table.
    EXPECT_EQ(plain.capacity(), 200u);
    EXPECT_EQ(plain.growth(), 200u);
    EXPECT_EQ(plain.lengths(), nullptr);
    EXPECT_EQ(plain.pathKind(), 2);
    EXPECT_EQ(plain.numDimensions(), 0);

    VelBezier one(1);
    EXPECT_EQ(one.capacity(), 0u);
    EXPECT_EQ(one.growth(), 0u);
    // init rejects 1 and accepts 5, which then sets both capacity and growth to 5.
    EXPECT_EQ(one.init(1), -1);
    EXPECT_EQ(one.init(5), 0);
    EXPECT_EQ(one.capacity(), 5u);
    EXPECT_EQ(one.growth(), 5u);
    one.releaseLengths();
    EXPECT_EQ(one.capacity(), 0u);
    EXPECT_EQ(one.growth(), 0u);

    // One node fits; the growth of 0 leaves no room for a second.
    VelBezier3F single(1);
    EXPECT_EQ(single.capacity(), 1u);
    EXPECT_EQ(single.growth(), 0u);
    EXPECT_EQ(single.numDimensions(), 3);
    const VelPoint3F p(1, 2, 3);
    EXPECT_EQ(single.appendNode(&p, nullptr), 0);
    EXPECT_EQ(single.appendNode(&p, nullptr), -2);
    EXPECT_EQ(single.count(), 1u);

    // Full paths grow by their step and keep their nodes.
    VelBezier3F grows(2);
    grows.appendNode(&p, nullptr);
    grows.appendNode(&p, &p);
    const VelPoint3F q(7, 8, 9);
    EXPECT_EQ(grows.appendNode(&q, nullptr), 0);
    // The third node finds the store full, so capacity grows by the step of 2 to 4 and the earlier
    // nodes are kept.
    EXPECT_EQ(grows.capacity(), 4u);
    EXPECT_TRUE(grows.node(1)->control2.equals(p));
    EXPECT_TRUE(grows.lastNode()->point.equals(q));
}

TEST(VelBezier3F, AppendAndSetNodes)
{
    VelBezier3F path(4);
    const VelPoint3F p(1, 2, 3);
    const VelPoint3F c(4, 5, 6);
    ASSERT_EQ(path.appendNode(&p, &c), 0);
    EXPECT_TRUE(path.node(0)->point.equals(p));
    EXPECT_TRUE(path.node(0)->control1.equals(c));
    // A single control argument is stored as both control1 and control2.
    EXPECT_TRUE(path.node(0)->control2.equals(c));
    ASSERT_EQ(path.appendNode(nullptr, nullptr), 0);
    EXPECT_TRUE(path.node(1)->point.isZero());
    EXPECT_TRUE(path.node(1)->control1.isZero());
    EXPECT_EQ(path.node(2), nullptr);

    path.setNode(1, &c, nullptr, &p);
    EXPECT_TRUE(path.node(1)->point.equals(c));
    EXPECT_TRUE(path.node(1)->control1.isZero());
    EXPECT_TRUE(path.node(1)->control2.equals(p));
    path.setNodeFrom(0, path.node(1));
    EXPECT_TRUE(path.node(0)->point.equals(c));
    // Index 2 lies past the two nodes, so setNode changes nothing and the count stays 2.
    path.setNode(2, &p, &p, &p);
    EXPECT_EQ(path.count(), 2u);

    path.clear();
    EXPECT_EQ(path.count(), 0u);
    EXPECT_EQ(path.capacity(), 0u);
    EXPECT_EQ(path.nodes(), nullptr);
}

TEST(VelBezier3F, Evaluate)
{
    auto path = straight({0, 10, 30});
    float out[3] = {-1, -1, -1};
    EXPECT_EQ(path->evaluate(0, out, 0.5f), 0);
    EXPECT_FLOAT_EQ(out[0], 5.0f);
    // Evaluating from the last node returns 1 and copies that node, here x = 30; an index past the
    // end returns -2 and null output returns -1.
    EXPECT_EQ(path->evaluate(2, out, 0.5f), 1);
    EXPECT_FLOAT_EQ(out[0], 30.0f);
    EXPECT_EQ(path->evaluate(3, out, 0.5f), -2);
    EXPECT_EQ(path->evaluate(0, nullptr, 0.5f), -1);
}

TEST(VelCubicBezier, NullControlsEaseAndNullEndCopies)
{
    const float p0[2] = {0, 2};
    const float p1[2] = {10, 2};
    float out[2] = {};
    // Controls on the ends: a straight line with cubic easing, not linear.
    EXPECT_EQ(evaluateCubicBezier(2, p0, nullptr, nullptr, p1, out, 0.25f), 0);
    // With both controls on their ends, x(t) = 3(1-t)t²·10 + t³·10; at t = 0.25 that is 1.40625 +
    // 0.15625 = 1.5625, not the linear 2.5.
    EXPECT_FLOAT_EQ(out[0], 1.5625f);
    EXPECT_FLOAT_EQ(out[1], 2.0f);
    // A null end point returns 1 and copies the start, so out[0] is 0.
    EXPECT_EQ(evaluateCubicBezier(2, p0, nullptr, nullptr, nullptr, out, 0.25f), 1);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_EQ(evaluateCubicBezier(0, p0, nullptr, nullptr, p1, out, 0.25f), -1);
    EXPECT_FLOAT_EQ(evaluateCubicBezier1D(0, 0, 10, 10, 0.5f), 5.0f);
}

TEST(VelBezier3F, MeasuresAndTablesLengths)
{
    auto path = straight({0, 10, 30});
    EXPECT_NEAR(path->measureSegment(0, 32), 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(path->measureSegment(2, 32), 0.0f);
    EXPECT_FLOAT_EQ(path->measureSegment(0, 0), 0.0f);
    // The table waits for updateLengths.
    EXPECT_FLOAT_EQ(path->totalLength(), 0.0f);
    ASSERT_EQ(path->updateAllLengths(), 0);
    // lengthAt gives the running length up to each node: 0, then 10, then 10 + 20 = 30.
    EXPECT_NEAR(path->lengthAt(0), 0.0f, 1e-6f);
    EXPECT_NEAR(path->lengthAt(1), 10.0f, 1e-4f);
    EXPECT_NEAR(path->lengthAt(2), 30.0f, 1e-4f);
    EXPECT_NEAR(path->segmentLength(1), 20.0f, 1e-4f);
    EXPECT_NEAR(path->segmentStart(1), 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(path->segmentLength(2), 0.0f);
    EXPECT_TRUE(path->isInSegment(1, 10.0f));
    EXPECT_EQ(path->segmentIndexAt(29.0f), 1u);
    // A distance at the very end of the path, 30, maps to the last segment, index 1, not to the
    // final node.
    EXPECT_EQ(path->segmentIndexAt(30.0f), 1u);

    // Appending or moving nodes leaves the table as it was; a partial
    // update remeasures its stretch and shifts what follows.
    const VelPoint3F far(60, 0, 0);
    path->appendNode(&far, &far);
    const VelPoint3F moved(20, 0, 0);
    path->setNode(1, &moved, &moved, &moved);
    EXPECT_NEAR(path->lengthAt(1), 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(path->lengthAt(3), 0.0f);
    ASSERT_EQ(path->updateLengths(1, 1), 0);
    // Node 1 moved from x = 10 to 20, so lengthAt(1) becomes 20 while lengthAt(2) stays 30,
    // because segment 1 shrank from 20 to 10.
    EXPECT_NEAR(path->lengthAt(1), 20.0f, 1e-4f);
    EXPECT_NEAR(path->lengthAt(2), 30.0f, 1e-4f);
    EXPECT_EQ(path->updateLengths(4, 1), -1);
    EXPECT_EQ(path->updateLengths(0, 0), -1);
}

TEST(VelBezier3F, MeasureWithHugeStepCountEnds)
{
    // 2^26 steps: t + dt stops changing below 1. Millions of float chords
    // add up with some rounding.
    auto path = straight({0, 10});
    EXPECT_NEAR(path->measureSegment(0, 1u << 26), 10.0f, 0.05f);
}

TEST(VelBezier3F, SegmentLookupWithOverflowedLengths)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto blown = straight({0, 1, inf, inf});
    blown->updateAllLengths();
    // The two infinite nodes make one segment infinite and the next inf - inf, which is NaN, so
    // the total is NaN.
    EXPECT_TRUE(std::isnan(blown->totalLength()));
    EXPECT_EQ(blown->segmentIndexAt(0.5f), 0u);
    EXPECT_EQ(blown->segmentIndexAt(nan), 0u);
    // Paths with zero, one and two nodes all give index 0 for negative, zero, inside, past-the-end
    // and NaN distances.
    for (auto path : {straight({}), straight({0}), straight({0, 10})}) {
        path->updateAllLengths();
        for (float d : {-1.0f, 0.0f, 5.0f, 100.0f, nan})
            EXPECT_EQ(path->segmentIndexAt(d), 0u) << path->count() << " nodes, d " << d;
    }
}

}  // namespace
