/*
 * Exercises VelFace3F, a triangle whose normal, plane distance, centroid and radius are computed
 * on first request and recorded in flags. Setting a corner clears every derived flag, while
 * moveAlongNormal keeps them, so a cached plane distance stays stale until invalidatePlane. Line,
 * segment and triangle intersection and the planes through the edges are checked on the unit right
 * triangle in z = 0.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "math/VelFace3F.h"

namespace {

// The unit right triangle in the z = 0 plane, counter-clockwise from +Z.
VelFace3F unitFace()
{
    return VelFace3F(VelPoint3F(0, 0, 0), VelPoint3F(1, 0, 0), VelPoint3F(0, 1, 0));
}

TEST(VelFace3F, DerivedValuesAreComputedOnDemand)
{
    VelFace3F f = unitFace();
    // Only the corners are known until a derived value is requested.
    EXPECT_EQ(f.flags(), VelFace3F::CornersSet);
    // Counter-clockwise corners seen from +Z give normal (0, 0, 1); the plane passes the origin,
    // so d is 0 and a point at z = 2 lies 2 above.
    EXPECT_TRUE(f.normal()->equals(VelPoint3F(0, 0, 1)));
    EXPECT_EQ(f.planeDistance(), 0.0f);
    const VelPoint3F above(0, 0, 2);
    EXPECT_EQ(f.signedDistance(&above), 2.0f);
    EXPECT_EQ(f.flags(), VelFace3F::CornersSet | VelFace3F::NormalValid | VelFace3F::PlaneValid);
    // Centroid (1/3, 1/3, 0); to corner (1, 0, 0) the distance is sqrt(4/9 + 1/9) = sqrt(5)/3.
    EXPECT_FLOAT_EQ(f.centroid()->x(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(f.radius(), std::sqrt(5.0f) / 3.0f);

    // A corner change makes everything stale; a bad index changes nothing.
    f.setPoint(2, 0, 2, 0);
    EXPECT_EQ(f.flags(), VelFace3F::CornersSet);
    f.normal();
    // Index 3 is out of range: setPoint ignores it, so the recomputed normal stays valid and
    // point(3) is null; a default face has no corners.
    f.setPoint(3, 9, 9, 9);
    EXPECT_EQ(f.flags(), VelFace3F::CornersSet | VelFace3F::NormalValid);
    EXPECT_EQ(f.point(3), nullptr);
    EXPECT_EQ(f.pointY(2), 2.0f);
    EXPECT_EQ(VelFace3F().point(0), nullptr);
}

TEST(VelFace3F, FlipTurnsTheNormal)
{
    VelFace3F f = unitFace();
    f.normal();
    // flip swaps corners 1 and 2, and the next normal request gives −Z although +Z was cached.
    f.flip();
    EXPECT_TRUE(f.point(1)->equals(VelPoint3F(0, 1, 0)));
    EXPECT_TRUE(f.point(2)->equals(VelPoint3F(1, 0, 0)));
    EXPECT_TRUE(f.normal()->equals(VelPoint3F(0, 0, -1)));
}

TEST(VelFace3F, LinesAndSegmentsAgainstTheTriangle)
{
    const struct {
        VelPoint3F a, b;
        bool plane, segment, line;
        VelPoint3F hit;
    } cases[] = {
        {{0.25f, 0.25f, 1}, {0.25f, 0.25f, -1}, true, true, true, {0.25f, 0.25f, 0}},
        // Both ends on one side: the segment misses, the line hits.
        {{0.25f, 0.25f, 1}, {0.25f, 0.25f, 0.5f}, true, false, true, {0.25f, 0.25f, 0}},
        // Through the plane outside the triangle.
        {{2, 2, 1}, {2, 2, -1}, true, false, false, {2, 2, 0}},
        // Exactly on an edge is no hit.
        {{0.5f, 0, 1}, {0.5f, 0, -1}, true, false, false, {0.5f, 0, 0}},
        // Parallel to the plane never hits.
        {{0.2f, 0.2f, 0}, {0.3f, 0.2f, 0.0005f}, false, false, false, {9, 9, 9}},
    };
    // intersectLine treats a–b as an infinite line and reports a plane hit even outside the
    // triangle; segmentHitsTriangle also needs the ends on opposite sides; edge hits don't count,
    // misses leave the output point unchanged, and a null output is accepted. The last case rises
    // 0.0005 over 0.1 yet counts as parallel.
    for (const auto& c : cases) {
        VelFace3F f = unitFace();
        VelPoint3F planeHit(9, 9, 9), segmentHit(9, 9, 9), lineHit(9, 9, 9);
        SCOPED_TRACE(testing::Message() << c.a.x() << "," << c.a.y() << "," << c.a.z());
        EXPECT_EQ(f.intersectLine(&c.a, &c.b, &planeHit), c.plane);
        EXPECT_TRUE(planeHit.equals(c.hit));
        EXPECT_EQ(f.segmentHitsTriangle(&c.a, &c.b, &segmentHit), c.segment);
        EXPECT_TRUE(segmentHit.equals(c.segment ? c.hit : VelPoint3F(9, 9, 9)));
        EXPECT_EQ(f.lineHitsTriangle(&c.a, &c.b, &lineHit), c.line);
        EXPECT_TRUE(lineHit.equals(c.line ? c.hit : VelPoint3F(9, 9, 9)));
        EXPECT_EQ(f.lineHitsTriangle(&c.a, &c.b, nullptr), c.line);
    }
}

TEST(VelFace3F, EdgePlanesFaceOutward)
{
    VelFace3F f = unitFace();
    VelFace3F edge;
    // edgePlane returns 0 on success and −1 for equal or out-of-range indices or coinciding
    // points; for edge 0–1 the inside has positive signed distance.
    ASSERT_EQ(f.edgePlane(&edge, 0, 1), 0);
    const VelPoint3F inside(0.25f, 0.25f, 0), outside(0.25f, -1, 0);
    EXPECT_GT(edge.signedDistance(&inside), 0.0f);
    EXPECT_LT(edge.signedDistance(&outside), 0.0f);
    EXPECT_EQ(f.edgePlane(&edge, 1, 1), -1);
    EXPECT_EQ(f.edgePlane(&edge, 0, 3), -1);
    const VelPoint3F a(1, 0, 0);
    EXPECT_EQ(f.edgePlaneThrough(&edge, &a, &a), -1);
    VelPoint3F n;
    float d = 0;
    // Edge 1–2 lies on x + y = 1; (0.25, 0.25) is |0.5 − 1| / sqrt(2) = sqrt(0.125) from it,
    // positive on the inside, so n is unit length.
    ASSERT_EQ(f.edgePlaneNormal(&n, &d, 1u, 2u), 0);
    EXPECT_FLOAT_EQ(n.x() * 0.25f + n.y() * 0.25f + d, std::sqrt(0.125f));
}

TEST(VelFace3F, TriangleOverlap)
{
    VelFace3F f = unitFace();
    const VelPoint3F piercing[3] = {{0.2f, 0.2f, -1}, {0.3f, 0.2f, 1}, {0.2f, 0.3f, 1}};
    const VelPoint3F above[3] = {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
    const VelPoint3F beside[3] = {{5, 5, -1}, {6, 5, 1}, {5, 6, 1}};
    // piercing crosses z = 0 inside the triangle, above lies wholly in z = 1, beside crosses z = 0
    // far away.
    EXPECT_TRUE(f.intersectsTriangle(piercing));
    EXPECT_FALSE(f.intersectsTriangle(above));
    EXPECT_FALSE(f.intersectsTriangle(beside));
}

TEST(VelFace3F, CopyComputesTheSourceNormal)
{
    VelFace3F source = unitFace();
    // Copying from a pointer computes the source's normal first, so both share its flags; a null
    // source gives a face with no flags.
    const VelFace3F copy(&source);
    EXPECT_TRUE(source.flags() & VelFace3F::NormalValid);
    EXPECT_EQ(copy.flags(), source.flags());
    EXPECT_TRUE(copy.point(2)->equals(VelPoint3F(0, 1, 0)));
    EXPECT_EQ(VelFace3F(static_cast<VelFace3F*>(nullptr)).flags(), 0);
}

TEST(VelFace3F, MovingKeepsTheDerivedValues)
{
    VelFace3F f = unitFace();
    f.planeDistance();
    // Corner 0 moves from z = 0 to 2.
    f.moveAlongNormal(2.0f);
    EXPECT_EQ(f.pointZ(0), 2.0f);
    // The plane distance is not recomputed: the flags did not change.
    EXPECT_EQ(f.planeDistance(), 0.0f);
    // Recomputed, the plane with normal +Z through z = 2 satisfies n·p + d = 0, so d = −2.
    f.invalidatePlane();
    EXPECT_EQ(f.planeDistance(), -2.0f);
}

}  // namespace
