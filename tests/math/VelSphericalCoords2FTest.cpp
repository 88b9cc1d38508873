/*
 * Tests conversion between longitude and latitude in degrees and points on a sphere, great-circle
 * distance, plain component arithmetic, and a 2D triangle's point test. Longitude 0 lies on +X,
 * latitude 90 on +Y, and positive longitude turns toward -Z. Converting a point back depends only
 * on its direction, not its length.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "math/VelSphericalCoords2F.h"
#include "math/VelTriangle2F.h"

namespace {

TEST(VelSphericalCoords2F, UnitPoints)
{
    const struct {
        float lon, lat;
        VelPoint3F expected;
    } cases[] = {
        {0, 0, {1, 0, 0}}, {90, 0, {0, 0, -1}}, {0, 90, {0, 1, 0}}, {-90, 0, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        const VelPoint3F p = VelSphericalCoords2F(c.lon, c.lat).toUnitPoint();
        EXPECT_NEAR(p.x(), c.expected.x(), 1e-6f) << c.lon << "," << c.lat;
        EXPECT_NEAR(p.y(), c.expected.y(), 1e-6f);
        EXPECT_NEAR(p.z(), c.expected.z(), 1e-6f);
        VelSphericalCoords2F back;
        back.setFromPoint(&p);
        // The longitude comes back in (-270, 90]: compare it modulo a turn.
        if (c.lat != 90) {
            EXPECT_NEAR(std::remainder(back.longitude() - c.lon, 360.0f), 0.0f, 1e-4f);
        }
        EXPECT_NEAR(back.latitude(), c.lat, 1e-4f);
    }
    // toPoint scales the unit point by the radius, here 3.
    EXPECT_NEAR(VelSphericalCoords2F(0, 0).toPoint(3).x(), 3.0f, 1e-6f);
}

TEST(VelSphericalCoords2F, FromPoint)
{
    VelSphericalCoords2F c;
    const VelPoint3F back(0, 0, -1);
    c.setFromPoint(&back);
    EXPECT_FLOAT_EQ(c.longitude(), 90.0f);
    EXPECT_FLOAT_EQ(back.toSphericalCoords().longitude(), 90.0f);
    // Normalised (6, 4) rounds to a length just below its y: no NaN.
    const VelPoint3F steep(0, 1.0000001f, 0);
    c.setFromPoint(&steep);
    // A y slightly above 1 still yields exactly 90 degrees.
    EXPECT_FLOAT_EQ(c.latitude(), 90.0f);
    const VelPoint3F scaled(0, 5, 5);
    c.setFromPoint(&scaled);
    // (0, 5, 5) lies halfway between equator and pole whatever its length.
    EXPECT_FLOAT_EQ(c.latitude(), 45.0f);
    c.setFromPoint(nullptr);
    EXPECT_FLOAT_EQ(c.latitude(), 45.0f);
}

TEST(VelSphericalCoords2F, DistanceAndArithmetic)
{
    const VelSphericalCoords2F a(0, 0), b(90, 0);
    // The distance is the radius times the central angle: 90 degrees apart on a unit sphere gives
    // π/2.
    EXPECT_FLOAT_EQ(a.distanceTo(&b, 1.0f), float(M_PI / 2));
    EXPECT_EQ(b.distanceTo(&b, 1.0f), 0.0f);
    EXPECT_EQ(a.distanceTo(nullptr, 1.0f), 0.0f);
    // Equator to pole with radius 6371 is 6371 * π/2.
    EXPECT_FLOAT_EQ(a.distanceTo(0, 90, 6371.0f), float(6371.0 * M_PI / 2));

    VelSphericalCoords2F c(170, 80);
    c.add(20, 20);
    // No wrapping.
    EXPECT_TRUE(c.equals(190, 100));
    c.setNorthPole();
    EXPECT_TRUE(c.equals(0, 90));
    c.setZero();
    EXPECT_TRUE(c.isZero());
}

TEST(VelTriangle2F, ContainsPoint)
{
    const VelTriangle2F ccw(0, 0, 4, 0, 0, 4);
    const VelTriangle2F cw(0, 0, 0, 4, 4, 0);
    const struct {
        VelPoint2F p;
        bool inside;
    } cases[] = {{{1, 1}, true}, {{2, 2}, true}, {{3, 3}, false}, {{0, 0}, true}, {{-0.1f, 1}, false}};
    // Both windings give the same answers: a point on an edge, (2, 2), or on a vertex, (0, 0),
    // counts as inside, while (3, 3) beyond the hypotenuse x + y = 4 does not.
    for (const auto& c : cases) {
        EXPECT_EQ(ccw.containsPoint(&c.p), c.inside) << c.p.x() << "," << c.p.y();
        EXPECT_EQ(cw.containsPoint(&c.p), c.inside) << c.p.x() << "," << c.p.y();
    }
    EXPECT_FALSE(ccw.containsPoint(nullptr));
}

}  // namespace
