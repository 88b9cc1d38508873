/*
 * Tests VelCollisionSpheres. It holds an optional collision sphere and an optional bounding
 * sphere, and its flags decide which of the two it may keep. update derives each kept sphere from
 * the mesh's sphere, through an optional transform and a radius scale. The point, line, segment
 * and sphere tests all use activeSphere. activeSphere gives the bounding sphere when it exists and
 * otherwise the collision sphere.
 */
#include <gtest/gtest.h>

#include "math/VelCollisionSpheres.h"
#include "math/VelGLMatrix4x4.h"
#include "math/VelLine.h"

namespace {

constexpr uint8_t kBoth = VelCollisionSpheres::WantsCollisionSphere |
                          VelCollisionSpheres::WantsBoundingSphere;

TEST(VelCollisionSpheres, SetFlagsDropsUnwantedSpheres)
{
    // The bit outside the two want flags survives setFlags, as the expected flags show, while
    // dropping the bounding-sphere wish deletes that sphere.
    VelCollisionSpheres pair(kBoth | 0x40);
    const VelSphereF mesh(1, 0, 0, 2);
    pair.update(&mesh, &mesh, nullptr, 1.0f);
    ASSERT_NE(pair.boundingSphere(), nullptr);
    EXPECT_EQ(pair.activeSphere(), pair.boundingSphere());
    pair.setFlags(VelCollisionSpheres::WantsCollisionSphere);
    EXPECT_EQ(pair.boundingSphere(), nullptr);
    EXPECT_EQ(pair.activeSphere(), pair.collisionSphere());
    EXPECT_NE(pair.collisionSphere(), nullptr);
    EXPECT_EQ(pair.flags(), 0x41);
}

TEST(VelCollisionSpheres, UpdateFollowsTheMeshSpheres)
{
    VelGLMatrix4x4 transform;
    transform.setIdentity();
    double* m = transform.data();
    // The transform scales by 2 and translates by (1, 2, 3), with the translation stored in
    // elements 12 to 14.
    m[0] = m[5] = m[10] = 2.0;
    m[12] = 1;
    m[13] = 2;
    m[14] = 3;
    const VelSphereF meshCollision(1, 1, 1, 0.5f), meshBounding(0, 0, 0, 3);

    VelCollisionSpheres pair(kBoth);
    // The collision centre is (1, 1, 1) * 2 + (1, 2, 3) = (3, 4, 5), and its radius is 0.5 * 2 =
    // 1. The bounding centre is (0, 0, 0) moved to (1, 2, 3), and its radius is 3 * 2 = 6.
    pair.update(&meshCollision, &meshBounding, &transform, 2.0f);
    ASSERT_NE(pair.collisionSphere(), nullptr);
    EXPECT_TRUE(pair.collisionSphere()->center()->equals(VelPoint3F(3, 4, 5)));
    EXPECT_EQ(pair.collisionSphere()->radius(), 1.0f);
    EXPECT_TRUE(pair.boundingSphere()->center()->equals(VelPoint3F(1, 2, 3)));
    EXPECT_EQ(pair.boundingSphere()->radius(), 6.0f);

    // Without a transform the centre is copied.
    pair.update(&meshCollision, &meshBounding, nullptr, 1.0f);
    EXPECT_TRUE(pair.collisionSphere()->center()->equals(VelPoint3F(1, 1, 1)));

    // A mesh without a collision sphere removes the pair's, not the other.
    pair.update(nullptr, &meshBounding, nullptr, 1.0f);
    EXPECT_EQ(pair.collisionSphere(), nullptr);
    EXPECT_NE(pair.boundingSphere(), nullptr);

    // Unwanted spheres are not created.
    VelCollisionSpheres none;
    none.update(&meshCollision, &meshBounding, nullptr, 1.0f);
    EXPECT_EQ(none.activeSphere(), nullptr);
}

TEST(VelCollisionSpheres, CopyFrom)
{
    VelCollisionSpheres source(kBoth);
    const VelSphereF a(1, 2, 3, 4), b(5, 6, 7, 8);
    source.update(&a, &b, nullptr, 1.0f);

    // The copy gets its own sphere objects rather than the source's pointers, and it takes the
    // source's flags.
    VelCollisionSpheres copy(&source);
    ASSERT_NE(copy.collisionSphere(), nullptr);
    EXPECT_NE(copy.collisionSphere(), source.collisionSphere());
    EXPECT_EQ(copy.boundingSphere()->radius(), 8.0f);
    EXPECT_EQ(copy.flags(), kBoth);

    // Updated in place when present, deleted when the source has none.
    VelSphereF* kept = copy.collisionSphere();
    source.clearBoundingSphere();
    copy.copyFrom(&source);
    EXPECT_EQ(copy.collisionSphere(), kept);
    EXPECT_EQ(copy.boundingSphere(), nullptr);

    // Copying from null clears both spheres and the flags.
    copy.copyFrom(nullptr);
    EXPECT_EQ(copy.activeSphere(), nullptr);
    EXPECT_EQ(copy.flags(), 0);
}

TEST(VelCollisionSpheres, TestsUseTheActiveSphere)
{
    // With no active sphere, every test answers false.
    VelCollisionSpheres empty(kBoth);
    const VelPoint3F origin;
    const VelLine3F line(-5, 0, 0, 5, 0, 0);
    EXPECT_FALSE(empty.containsPoint(&origin));
    EXPECT_FALSE(empty.intersectsLine(&line));

    VelCollisionSpheres pair(VelCollisionSpheres::WantsCollisionSphere);
    const VelSphereF unit(0, 0, 0, 1);
    pair.update(&unit, nullptr, nullptr, 1.0f);
    EXPECT_TRUE(pair.containsPoint(&origin));
    EXPECT_TRUE(pair.intersectsLine(&line));
    EXPECT_TRUE(pair.intersectsSegment(&line));
    EXPECT_TRUE(pair.intersectsSphere(&unit));
    EXPECT_TRUE(pair.intersects(&pair));
    // Intersecting with a holder that has no sphere, or with null, is false.
    EXPECT_FALSE(pair.intersects(&empty));
    EXPECT_FALSE(pair.intersects(nullptr));
}

}  // namespace
