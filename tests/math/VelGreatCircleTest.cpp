/*
 * Tests the great-circle functions on longitude/latitude pairs in degrees; most have a
 * trigonometric form and a ByVectors form through unit vectors, both held to one answer. Distances
 * are the central angle in radians times the given radius; bearings are degrees clockwise from
 * north in 0..360; intermediate points take a fraction of the way. The last tests cover
 * pathIntersection's status codes and sweep a grid of inputs to check that a found crossing is
 * finite.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "math/VelGreatCircle.h"

namespace {

using Coords = VelSphericalCoords2F;

void expectCoords(const Coords& c, float lon, float lat, float tol = 1e-4f)
{
    EXPECT_NEAR(c.longitude(), lon, tol);
    EXPECT_NEAR(c.latitude(), lat, tol);
}

TEST(VelGreatCircle, Distances)
{
    const Coords a(0, 0), b(90, 0), north(0, 90);
    // A quarter turn on a unit sphere is π/2; from (90, 0) to the pole is also a quarter turn,
    // doubled by radius 2 to π; equal points give exactly 0.
    EXPECT_FLOAT_EQ(greatCircleDistance(&a, &b, 1.0f), float(M_PI / 2));
    EXPECT_NEAR(greatCircleDistanceByVectors(&a, &b, 1.0f), float(M_PI / 2), 1e-6f);
    EXPECT_NEAR(greatCircleDistance(&b, &north, 2.0f), float(M_PI), 1e-6f);
    EXPECT_EQ(greatCircleDistance(&a, &a, 1.0f), 0.0f);
}

TEST(VelGreatCircle, Bearings)
{
    const Coords origin(0, 0), north(0, 10), east(10, 0), west(-10, 0);
    const struct {
        Coords to;
        float bearing;
    } cases[] = {{north, 0}, {east, 90}, {west, 270}};
    for (const auto& c : cases) {
        // The vector forms get a looser 1e−3 tolerance; west reads 270, not −90.
        EXPECT_NEAR(initialBearing(&origin, &c.to), c.bearing, 1e-4f) << c.bearing;
        EXPECT_NEAR(initialBearingByVectors(&origin, &c.to), c.bearing, 1e-3f) << c.bearing;
    }
    // Along the equator the bearing on arrival is the bearing at the start.
    EXPECT_NEAR(finalBearing(&origin, &east), 90.0f, 1e-4f);
    EXPECT_NEAR(finalBearing(&origin, &north), 0.0f, 1e-4f);
}

TEST(VelGreatCircle, MidpointsAndIntermediatePoints)
{
    const Coords a(0, 0), b(90, 0), up(0, 90);
    Coords out;
    // Midway on the equator from 0 to 90 is (45, 0), from (0, 0) to the pole (0, 45); fraction
    // 0.25 gives 22.5.
    greatCircleMidpoint(&a, &b, &out);
    expectCoords(out, 45, 0);
    greatCircleMidpointByVectors(&a, &b, &out);
    expectCoords(out, 45, 0);
    greatCircleMidpoint(&a, &up, &out);
    expectCoords(out, 0, 45);
    greatCircleIntermediate(&a, &b, &out, 0.5f);
    expectCoords(out, 45, 0);
    greatCircleIntermediate(&a, &b, &out, 0.25f);
    expectCoords(out, 22.5f, 0);

    VelPoint3F direction;
    // The vector form also returns a direction vector, with z −1 at this midpoint.
    greatCircleInterpolateByVectors(&a, &b, &out, &direction, 0.5f);
    expectCoords(out, 45, 0);
    EXPECT_NEAR(direction.z(), -1.0f, 1e-6f);

    // Coinciding ends answer the start rather than NaN.
    const Coords p(12.5f, -33);
    greatCircleIntermediate(&p, &p, &out, 0.3f);
    EXPECT_TRUE(out.equals(p));
}

TEST(VelGreatCircle, PointAtBearing)
{
    const Coords start(0, 0);
    const struct {
        float distance, bearing;
        Coords expected;
    } cases[] = {
        {float(M_PI / 2), 90, {90, 0}},
        {float(M_PI / 4), 0, {0, 45}},
        {float(M_PI / 4), 180, {0, -45}},
        {float(M_PI / 2), 270, {-90, 0}},
    };
    for (const auto& c : cases) {
        Coords out, byVectors;
        pointAtBearing(&start, &out, c.distance, c.bearing, 1.0f);
        SCOPED_TRACE(c.bearing);
        expectCoords(out, c.expected.longitude(), c.expected.latitude());
        // The vector form is checked on latitude only, with null for its extra output.
        pointAtBearingByVectors(&start, &byVectors, nullptr, c.distance, c.bearing, 1.0f);
        EXPECT_NEAR(byVectors.latitude(), c.expected.latitude(), 1e-4f);
    }
    // Half a turn north over the pole: the arc sine's argument is clamped.
    Coords out;
    // π/2 north from the equator lands on the pole itself.
    pointAtBearing(&start, &out, float(M_PI / 2), 0, 1.0f);
    EXPECT_FALSE(std::isnan(out.latitude()));
    EXPECT_NEAR(out.latitude(), 90.0f, 1e-3f);
}

TEST(VelGreatCircle, Axes)
{
    const Coords origin(0, 0);
    const VelPoint3F x(1, 0, 0);
    for (float bearing : {0.0f, 90.0f, 30.0f}) {
        // Axes from coordinates (0, 0) must match axes from vector (1, 0, 0), so both forms place
        // (0, 0) at +x; bearing 0 gives an axis along +z.
        const VelPoint3F a = greatCircleAxis(&origin, bearing);
        const VelPoint3F b = greatCircleAxisByVector(&x, bearing);
        EXPECT_NEAR(a.x(), b.x(), 1e-6f) << bearing;
        EXPECT_NEAR(a.y(), b.y(), 1e-6f) << bearing;
        EXPECT_NEAR(a.z(), b.z(), 1e-6f) << bearing;
        // The pole is a right angle from the start.
        EXPECT_NEAR(a.dot(x), 0.0f, 1e-6f);
    }
    EXPECT_NEAR(greatCircleAxis(&origin, 0).z(), 1.0f, 1e-6f);
}

TEST(VelGreatCircle, PathIntersection)
{
    const struct {
        Coords a, b;
        float bearingA, bearingB;
        int result;
        Coords expected;
    } cases[] = {
        {{0, 0}, {10, 0}, 45, 315, VelPathIntersectionFound, {5, 4.981069f}},
        {{0, 10}, {20, 30}, 90, 180, VelPathIntersectionFound, {20, 9.408043f}},
        // On one meridian the arc cosine's argument rounds past 1.
        {{0, 0}, {0, 10}, 90, 90, VelPathIntersectionFound, {90, 0}},
        {{0, 0}, {0, 10}, 90, 270, VelPathIntersectionAmbiguous, {7, 7}},
        {{3, 4}, {3, 4}, 10, 20, VelPathIntersectionSamePoint, {7, 7}},
        // From a pole every bearing is the same path: no finite answer.
        {{0, -90}, {-180, -80}, 0, 90, VelPathIntersectionAmbiguous, {7, 7}},
        // Both along the equator: every point is shared.
        {{0, 0}, {10, 0}, 90, 270, VelPathIntersectionInfinite, {7, 7}},
    };
    for (const auto& c : cases) {
        // (7, 7) shows out untouched when no crossing is found; tolerance 2e−3.
        Coords out(7, 7);
        SCOPED_TRACE(testing::Message() << c.bearingA << " " << c.bearingB);
        EXPECT_EQ(pathIntersection(&c.a, &c.b, &out, c.bearingA, c.bearingB), c.result);
        expectCoords(out, c.expected.longitude(), c.expected.latitude(), 2e-3f);
    }
}

TEST(VelGreatCircle, PathIntersectionNeverFindsNaN)
{
    const float lats[] = {-90, -80, -45, 0, 30, 89.9f, 90};
    const float lons[] = {-180, 0, 45, 180};
    const float bearings[] = {0, 45, 90, 180, 270};
    // Sweeps 7 × 4 × 7 × 5 × 5 = 4900 combinations, both poles and the ±180 seam included; ASSERT
    // stops at the first failure and prints its inputs.
    for (float lat1 : lats)
        for (float lon2 : lons)
            for (float lat2 : lats)
                for (float b1 : bearings)
                    for (float b2 : bearings) {
                        const Coords a(0, lat1), b(lon2, lat2);
                        Coords out(7, 7);
                        const int r = pathIntersection(&a, &b, &out, b1, b2);
                        if (r == VelPathIntersectionFound) {
                            ASSERT_TRUE(std::isfinite(out.longitude()) && std::isfinite(out.latitude()))
                                << lat1 << " " << lon2 << "," << lat2 << " " << b1 << " " << b2;
                        } else {
                            ASSERT_TRUE(out.equals(7, 7));
                        }
                    }
}

}  // namespace
