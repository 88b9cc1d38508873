/*
 * Tests the sphere, box and cube volume types. It covers sphere intersection and containment
 * queries, deleting a sphere subclass through a base pointer, and box and cube sizes with their
 * setters and half extents. It also draws a debug sphere in a GL test context and reads the pixels
 * back.
 */
#include <gtest/gtest.h>
#include <GL/gl.h>

#include "math/VelLine.h"
#include "math/VelVolumes.h"
#include "support/GLTestContext.h"

namespace {

// Counts deletions through the base class.
struct CountedSphere : VelSphereF {
    // Keeps a pointer to a counter owned by the test, and the destructor increments it.
    // DeletedThroughTheBase can then see that the derived destructor ran when the object was
    // deleted through a VelSphereF pointer.
    explicit CountedSphere(int* deleted) : deleted_(deleted) {}
    ~CountedSphere() override { ++*deleted_; }
    int* deleted_;
};

TEST(VelSphereF, IntersectionTests)
{
    const VelSphereF unit(0, 0, 0, 1);
    // With radius 1 each, centres 2 apart touch at exactly one point and count as intersecting,
    // while 2.01 apart leaves a 0.01 gap and does not.
    const VelSphereF touching(2, 0, 0, 1), apart(2.01f, 0, 0, 1);
    EXPECT_TRUE(unit.intersectsSphere(&touching));
    EXPECT_FALSE(unit.intersectsSphere(&apart));
    EXPECT_FALSE(unit.intersectsSphere(nullptr));
    // The line runs along y = 0.5, which is within radius 1 of the origin, so the infinite line
    // meets the sphere. Its two points lie at x = 5 and x = 6, far past x = 1, so the segment
    // between them does not.
    const VelLine3F beside(5, 0.5f, 0, 6, 0.5f, 0);
    EXPECT_TRUE(unit.intersectsLine(&beside));
    EXPECT_FALSE(unit.intersectsSegment(&beside));
    const VelPoint3F onSurface(0, 1, 0);
    EXPECT_TRUE(unit.containsPoint(&onSurface));
    const VelPoint3F dir(0, 0, 5);
    // The expected result (0, 0, 2) is direction (0, 0, 5) scaled to the radius 2, without the
    // centre (1, 1, 1) added.
    EXPECT_TRUE(VelSphereF(1, 1, 1, 2).surfaceOffset(&dir).equals(VelPoint3F(0, 0, 2)));
}

TEST(VelSphereF, DeletedThroughTheBase)
{
    int deleted = 0;
    VelSphereF* s = new CountedSphere(&deleted);
    delete s;
    EXPECT_EQ(deleted, 1);
}

TEST(VelVolumes, BoxAndCubeSizes)
{
    const VelBox3F box;
    EXPECT_TRUE(box.size().equals(VelPoint3F(2, 2, 2)));
    // Read as corners (0, 1, 2) and (3, 5, 2), the box spans 3 by 4 in x and y, and both z values
    // are 2, so its depth is 0.
    const VelBox3F flat(0, 1, 2, 3, 5, 2);
    EXPECT_TRUE(flat.size2D().equals(3, 4));
    EXPECT_EQ(flat.size().z(), 0.0f);

    VelCube3F cube;
    EXPECT_TRUE(cube.size().equals(VelSize3F(1, 1, 1)));
    cube.setSize(4, 6, 8);
    // setSize(4, 6, 8) gives a height of 6, so the half height is 3; setDepth(1) then gives a half
    // depth of 0.5.
    EXPECT_EQ(cube.halfHeight(), 3.0f);
    cube.setDepth(1);
    EXPECT_EQ(cube.halfDepth(), 0.5f);
    const VelSize3F half(1, 2, 3);
    // Half extents of (1, 2, 3) give a width of twice 1, that is 2.
    const VelCube3F around(VelPoint3F(1, 1, 1), &half);
    EXPECT_EQ(around.width(), 2.0f);
    // With a null half size, the cube keeps a half width of 0.5, matching the default unit cube.
    EXPECT_EQ(VelCube3F(VelPoint3F(), nullptr).halfWidth(), 0.5f);
}

class VelSphereFDraw : public veltest::GLTest {
};

TEST_F(VelSphereFDraw, DebugSphereSitsAtTheCentre)
{
    const VelSphereF s(0.5f, 0, 0, 0.3f);
    s.drawDebug();
    glDisableClientState(GL_VERTEX_ARRAY);
    unsigned char rgba[4];
    bool rim = false;
    // The outline crosses the row y = 0 at x = 0.8: window column 57.
    for (int x = 56; x <= 58; ++x)
        for (int y = 31; y <= 32; ++y) {
            veltest::readPixel(x, y, rgba);
            // Any red in the 3 by 2 block around column 57 counts, so the rim passes even if
            // rasterisation puts it one pixel to either side.
            rim = rim || rgba[0];
        }
    EXPECT_TRUE(rim);
    // Nothing around the origin.
    veltest::readPixel(20, 32, rgba);
    EXPECT_EQ(rgba[0], 0);
    double m[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, m);
    // Element 12 of the column-major modelview matrix is its x translation. A value of 0 shows
    // that drawDebug did not leave the 0.5 offset applied.
    EXPECT_EQ(m[12], 0.0);
}

}  // namespace
