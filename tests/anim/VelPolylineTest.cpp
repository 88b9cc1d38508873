/*
 * Tests for the polyline containers: the base VelPolyline's capacity and growth rules, and
 * VelPolyline2F's point storage. They also cover the optional tables that keep cumulative lengths,
 * segment angles and bounds. Appending updates the tables at once, while translate, scale and
 * setPoint leave them stale until updateTables is called for the changed range. segmentIndexAt
 * maps a distance along the line to the segment that contains it, including clamped, empty and
 * non-finite cases.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "anim/VelPolyline2F.h"
#include "core/VelRef.h"

namespace {

// Builds a polyline with the given capacity and table flags and appends every point, expecting
// each append to succeed; by default only bounds are tracked.
VelRef<VelPolyline2F> makeLine(const std::vector<VelPoint2F>& points, uint8_t flags = VelPolyline::TableBounds,
                               uint32_t capacity = 8)
{
    auto line = VelRef<VelPolyline2F>::adopt(new VelPolyline2F(capacity, flags));
    for (const VelPoint2F& p : points)
        EXPECT_EQ(line->appendPoint(&p), 0);
    return line;
}

// Asserts that bounds exist before reading them, so a missing table fails the check instead of
// dereferencing null.
void expectBounds(const VelPolyline2F& line, float x, float y, float w, float h)
{
    ASSERT_NE(line.bounds(), nullptr);
    EXPECT_FLOAT_EQ(line.bounds()->x(), x);
    EXPECT_FLOAT_EQ(line.bounds()->y(), y);
    EXPECT_FLOAT_EQ(line.bounds()->width(), w);
    EXPECT_FLOAT_EQ(line.bounds()->height(), h);
}

TEST(VelPolyline, CapacityRules)
{
    // A default base polyline reserves 200 points and grows by 200, keeps no length table and has
    // no coordinates of its own.
    VelPolyline plain;
    EXPECT_EQ(plain.capacity(), 200u);
    EXPECT_EQ(plain.growth(), 200u);
    EXPECT_EQ(plain.lengths(), nullptr);
    EXPECT_EQ(plain.pathKind(), 1);
    EXPECT_EQ(plain.numDimensions(), 0);
    EXPECT_EQ(plain.reservedOperation(), -1);

    VelPolyline tiny;
    // A capacity of 1 is refused and leaves capacity and growth at 0; a capacity of 4 with the
    // length table gets 4 zeroed entries and no angle table.
    EXPECT_EQ(tiny.init(1, 0), -1);
    EXPECT_EQ(tiny.capacity(), 0u);
    EXPECT_EQ(tiny.growth(), 0u);
    EXPECT_EQ(tiny.init(4, VelPolyline::TableLengths), 0);
    ASSERT_NE(tiny.lengths(), nullptr);
    EXPECT_EQ(tiny.lengths()[3], 0.0f);
    EXPECT_EQ(tiny.angles(), nullptr);

    // Full polylines grow by their growth step and keep their points.
    auto line = makeLine({{0, 0}, {1, 0}}, 0, 2);
    EXPECT_EQ(line->capacity(), 2u);
    EXPECT_EQ(line->appendPoint(2, 0), 0);
    // The third point overflows capacity 2, so storage grows by 2 to 4 and the earlier points are
    // copied over.
    EXPECT_EQ(line->capacity(), 4u);
    EXPECT_TRUE(line->point(1)->equals(1.0f, 0.0f));
    // The total length is 2 for (0,0), (1,0), (2,0) even though no length table was asked for.
    EXPECT_FLOAT_EQ(line->totalLength(), 2.0f);
    // No growth step leaves no room: refused, nothing written.
    line->setGrowth(0);
    // This append fills the fourth and last slot, so the next one finds no room and no growth
    // step.
    line->appendPoint(3, 0);
    EXPECT_EQ(line->appendPoint(4, 0), -2);
    EXPECT_EQ(line->count(), 4u);
    EXPECT_EQ(line->appendPoint(nullptr), -1);
}

TEST(VelPolyline2F, AppendKeepsTablesAndBounds)
{
    // Segment 0 is the 3-4-5 triangle (length 5) and segment 1 runs straight up by 6, so the
    // cumulative lengths are 0, 5 and 11.
    auto line = makeLine({{0, 0}, {3, 4}, {3, 10}});
    EXPECT_EQ(line->numDimensions(), 2);
    EXPECT_EQ(line->tableFlags(), 7);
    EXPECT_FLOAT_EQ(line->lengthAt(0), 0.0f);
    EXPECT_FLOAT_EQ(line->lengthAt(1), 5.0f);
    EXPECT_FLOAT_EQ(line->lengthAt(2), 11.0f);
    EXPECT_FLOAT_EQ(line->totalLength(), 11.0f);
    // Angles are in degrees: atan2(4, 3) is about 53.13, the upward segment is 90, and the last
    // point has no outgoing segment, so it reads 0.
    EXPECT_NEAR(line->angleAt(0), 53.13f, 1e-2f);
    EXPECT_FLOAT_EQ(line->angleAt(1), 90.0f);
    EXPECT_FLOAT_EQ(line->angleAt(2), 0.0f);
    // Segment i starts at lengthAt(i) and spans lengthAt(i + 1) - lengthAt(i); the last point and
    // out-of-range indexes give 0.
    EXPECT_FLOAT_EQ(line->segmentStart(1), 5.0f);
    EXPECT_FLOAT_EQ(line->segmentLength(1), 6.0f);
    EXPECT_FLOAT_EQ(line->segmentLength(2), 0.0f);
    EXPECT_FLOAT_EQ(line->segmentLength(UINT32_MAX), 0.0f);
    // A segment includes its start distance (5) and excludes its end (11).
    EXPECT_TRUE(line->isInSegment(1, 5.0f));
    EXPECT_FALSE(line->isInSegment(1, 11.0f));
    EXPECT_EQ(line->segmentCount(), 2u);
    VelPoint2F v;
    // The segment vector is end minus start, (3, 10) - (3, 4) = (0, 6); past the last segment
    // there is none, so the call answers -1.
    EXPECT_EQ(line->segmentVector(1, &v), 0);
    EXPECT_TRUE(v.equals(0.0f, 6.0f));
    EXPECT_EQ(line->segmentVector(2, &v), -1);
    expectBounds(*line, 0, 0, 3, 10);
}

TEST(VelPolyline2F, OnePointHasNoSegment)
{
    // One point with length and angle tables but no bounds table.
    auto line = makeLine({{4, 5}}, VelPolyline::TableLengths | VelPolyline::TableAngles);
    EXPECT_EQ(line->updateAllTables(), 0);
    EXPECT_FLOAT_EQ(line->lengths()[0], 0.0f);
    EXPECT_FLOAT_EQ(line->totalLength(), 0.0f);
    EXPECT_FLOAT_EQ(line->angleAt(0), 0.0f);
    EXPECT_EQ(line->segmentCount(), 0u);
    EXPECT_EQ(line->segmentIndexAt(3.0f), 0u);
    EXPECT_EQ(line->bounds(), nullptr);
    // Both range updates are refused with -1 on this one-point line.
    EXPECT_EQ(line->updateTables(1, 1), -1);
    EXPECT_EQ(line->updateTables(0, 0), -1);
}

TEST(VelPolyline2F, TablesWaitForUpdateAfterMoves)
{
    auto line = makeLine({{0, 0}, {3, 4}, {3, 10}});
    const VelPoint2F offset(1, 1);
    // Translating moves the points, but the bounds still show the old rectangle until the table is
    // updated.
    line->translate(&offset);
    EXPECT_TRUE(line->point(0)->equals(1.0f, 1.0f));
    expectBounds(*line, 0, 0, 3, 10);
    // Recomputing bounds over every point picks up the (1, 1) shift.
    EXPECT_EQ(line->updateTables(VelPolyline::TableBounds, 0, line->count()), 0);
    expectBounds(*line, 1, 1, 3, 10);

    const VelPoint2F factors(2, 1);
    // After the translate, scaling x by 2 gives (2, 1), (8, 5), (8, 11); setPoint then moves the
    // first point to (0, 1). The tables still hold the old values.
    line->scale(&factors);
    line->setPoint(0, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(line->totalLength(), 11.0f);
    EXPECT_NEAR(line->angleAt(0), 53.13f, 1e-2f);
    // Only the changed stretch is remeasured; later entries shift with it.
    EXPECT_EQ(line->updateTables(VelPolyline::TableLengths | VelPolyline::TableAngles, 0, 1), 0);
    // Segment 0 now runs from (0, 1) to (8, 5), a length of sqrt(64 + 16); segment 1 keeps its 6;
    // the angle is atan2(4, 8), about 26.565.
    EXPECT_FLOAT_EQ(line->lengthAt(1), std::sqrt(8.0f * 8.0f + 4.0f * 4.0f));
    EXPECT_FLOAT_EQ(line->totalLength(), std::sqrt(80.0f) + 6.0f);
    EXPECT_NEAR(line->angleAt(0), 26.565f, 1e-3f);
}

// Points along x so that the lengths are the coordinates.
VelRef<VelPolyline2F> alongX(const std::vector<float>& xs)
{
    std::vector<VelPoint2F> points;
    for (float x : xs)
        points.emplace_back(x, 0.0f);
    return makeLine(points, 0, 8);
}

TEST(VelPolyline2F, SegmentIndexAt)
{
    // The table pairs x coordinates with a distance and the expected segment. Boundaries belong to
    // the later segment (10 maps to 1), distances past either end clamp to the first or last
    // segment (-5 to 0, 100 to 3), and fewer than two points give 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        std::vector<float> xs;
        float d;
        uint32_t segment;
    } cases[] = {
        {{}, 5.0f, 0},
        {{0}, 5.0f, 0},
        {{0, 10}, 5.0f, 0},
        {{0, 10}, 20.0f, 0},
        {{0, 10, 20, 30, 40}, 0.0f, 0},
        {{0, 10, 20, 30, 40}, -5.0f, 0},
        {{0, 10, 20, 30, 40}, 5.0f, 0},
        {{0, 10, 20, 30, 40}, 10.0f, 1},
        {{0, 10, 20, 30, 40}, 15.0f, 1},
        {{0, 10, 20, 30, 40}, 25.0f, 2},
        {{0, 10, 20, 30, 40}, 39.9f, 3},
        {{0, 10, 20, 30, 40}, 40.0f, 3},
        {{0, 10, 20, 30, 40}, 100.0f, 3},
        {{0, 10, 20, 30, 40}, nan, 0},
        // The guess falls short (scan up) or overshoots (scan down).
        {{0, 1, 2, 3, 40}, 2.5f, 2},
        {{0, 1, 2, 3, 40}, 30.0f, 3},
        {{0, 37, 38, 39, 40}, 38.5f, 2},
        {{0, 37, 38, 39, 40}, 1.0f, 0},
        // Overflowed coordinates: an infinite total still guesses 0 and
        // scans; a NaN total or distance leaves no guess.
        {{0, 1, inf}, 0.5f, 0},
        {{0, 1, inf}, 5.0f, 1},
        {{0, 1, inf}, nan, 0},
        {{0, 1, inf, inf}, 5.0f, 0},
    };
    // Each case builds a fresh line, and a failure reports its point count and distance.
    for (const auto& c : cases) {
        auto line = alongX(c.xs);
        EXPECT_EQ(line->segmentIndexAt(c.d), c.segment) << c.xs.size() << " points, d " << c.d;
    }
    // The segment from inf to inf has dx = inf - inf = NaN, so the total length is NaN as well.
    EXPECT_TRUE(std::isnan(alongX({0, 1, inf, inf})->totalLength()));
}

TEST(VelPolyline2F, ReserveAndClearEmptyEverything)
{
    auto line = makeLine({{0, 0}, {3, 4}});
    // reserve drops every point and sets the new capacity, but the bounds object is kept.
    EXPECT_EQ(line->reserve(3), 0);
    EXPECT_EQ(line->count(), 0u);
    EXPECT_EQ(line->capacity(), 3u);
    ASSERT_NE(line->bounds(), nullptr);
    // clear frees the storage: no capacity, no point array, no bounds and no last point.
    line->clear();
    EXPECT_EQ(line->capacity(), 0u);
    EXPECT_EQ(line->points(), nullptr);
    EXPECT_EQ(line->bounds(), nullptr);
    EXPECT_EQ(line->lastPoint(), nullptr);
    // The growth step still lets a cleared polyline take points.
    EXPECT_EQ(line->appendPoint(1, 2), 0);
    // The growth step of 8, from makeLine's capacity, still applies after clear.
    EXPECT_EQ(line->capacity(), 8u);
}

}  // namespace
