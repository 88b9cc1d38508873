/*
 * Tests VelFrustum, which reads six planes from the current GL projection and modelview matrices
 * in updateFromGL and classifies points, spheres and boxes against them. Containment calls report
 * a failing plane through an out parameter, kNoPlane when none fails. Signed plane distances are
 * positive inside. Most cases use identity matrices, giving planes x, y, z = ±1, or a square
 * 90-degree perspective from z = −1 to −10.
 */
#include <gtest/gtest.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "math/VelFrustum.h"
#include "math/VelGLMatrix4x4.h"
#include "math/VelVolumes.h"
#include "support/GLTestContext.h"

namespace {

// The fixture leaves both matrices at the identity: planes x, y, z = +-1.
class VelFrustumTest : public veltest::GLTest {
protected:
    void perspective()
    {
        glMatrixMode(GL_PROJECTION);
        gluPerspective(90, 1, 1, 10);
        glMatrixMode(GL_MODELVIEW);
        // Planes come from GL only here, so the matrices must be set first.
        frustum_.updateFromGL();
    }
    VelFrustum frustum_;
};

TEST_F(VelFrustumTest, StartsWithZeroPlanes)
{
    // Before any update all 24 plane coefficients are zero.
    for (uint32_t i = 0; i < 6; ++i)
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(frustum_.plane(i)[k], 0.0f);
}

TEST_F(VelFrustumTest, PointsAndSpheresUnderIdentityMatrices)
{
    frustum_.updateFromGL();
    // A point exactly on a plane is outside: z = 1 fails Far, z = −1 Near. A sphere at x = 1.2
    // with radius 0.5 reaches 0.7 and is inside; with 0.1 it stays beyond x = 1 and fails Right.
    const struct {
        VelPoint3F p;
        float radius;
        bool inside;
        uint8_t failing;
    } cases[] = {
        {{0, 0, 0}, 0, true, VelFrustum::kNoPlane},
        {{0, 0, 1}, 0, false, VelFrustum::Far},
        {{0, 0, -1}, 0, false, VelFrustum::Near},
        {{0, 1.5f, 0}, 0, false, VelFrustum::Top},
        {{1.2f, 0, 0}, 0.5f, true, VelFrustum::kNoPlane},
        {{1.2f, 0, 0}, 0.1f, false, VelFrustum::Right},
        {{-1.5f, 0, 0}, 0.5f, false, VelFrustum::Left},
    };
    for (const auto& c : cases) {
        // 77 marks that each call overwrites failing.
        uint8_t failing = 77;
        SCOPED_TRACE(testing::Message() << c.p.x() << "," << c.p.y() << "," << c.p.z());
        if (c.radius == 0) {
            EXPECT_EQ(frustum_.containsPoint(&c.p, &failing), c.inside);
            EXPECT_EQ(frustum_.containsPoint(c.p.x(), c.p.y(), c.p.z()), c.inside);
        } else {
            const VelSphereF sphere(&c.p, c.radius);
            EXPECT_EQ(frustum_.containsSphere(&sphere, &failing), c.inside);
            EXPECT_EQ(frustum_.containsSphere(&c.p, c.radius), c.inside);
        }
        EXPECT_EQ(failing, c.failing);
    }
    // A null sphere is rejected; the Right distance at x = 0.25 is 1 − 0.25 = 0.75.
    EXPECT_FALSE(frustum_.containsSphere(static_cast<const VelSphereF*>(nullptr)));
    EXPECT_FLOAT_EQ(frustum_.planeDistance(VelFrustum::Right, 0.25f, 0, 0), 0.75f);
}

TEST_F(VelFrustumTest, PerspectivePlanes)
{
    perspective();
    // The near plane is z = −1 and the far z = −10, so (0, 0, −5) is 4 and 5 from them, and
    // 5/sqrt(2) from the side plane x = −z.
    const float nearPoint[3] = {0, 0, -5};
    EXPECT_FLOAT_EQ(frustum_.planeDistance(nearPoint, VelFrustum::Near), 4.0f);
    EXPECT_FLOAT_EQ(frustum_.planeDistance(VelFrustum::Far, 0, 0, -5), 5.0f);
    // The side planes lean at 45 degrees: unit normals.
    EXPECT_FLOAT_EQ(frustum_.planeDistance(VelFrustum::Right, 0, 0, -5), 5.0f / std::sqrt(2.0f));
    const struct {
        VelPoint3F p;
        uint8_t failing;
    } cases[] = {
        {{0, 0, -5}, VelFrustum::kNoPlane},
        {{0, 0, -0.5f}, VelFrustum::Near},
        {{0, 0, -11}, VelFrustum::Far},
        {{6, 0, -5}, VelFrustum::Right},
        {{0, -6, -5}, VelFrustum::Bottom},
    };
    // z = −0.5 lies before the near plane and −11 past the far; at z = −5 the sides are ±5, so x =
    // 6 fails Right and y = −6 Bottom.
    for (const auto& c : cases) {
        uint8_t failing = 77;
        frustum_.containsPoint(&c.p, &failing);
        EXPECT_EQ(failing, c.failing) << c.p.x() << "," << c.p.y() << "," << c.p.z();
    }
    VelGLMatrix4x4 object;
    object.setIdentity();
    object.translationData()[2] = -5;
    // Measured from the matrix translation, here (0, 0, −5).
    EXPECT_FLOAT_EQ(frustum_.objectDistance(&object, VelFrustum::Near), 4.0f);

    VelFrustum copy;
    // copyTo copies the planes; a null destination is expected to be ignored.
    frustum_.copyTo(&copy);
    EXPECT_EQ(copy.planeDistance(VelFrustum::Near, 0, 0, -5), 4.0f);
    frustum_.copyTo(nullptr);
}

TEST_F(VelFrustumTest, BoxesAreRejectedOnlyWhollyOutsideOnePlane)
{
    perspective();
    // A box is rejected only when all its corners lie outside one plane, so boxes enclosing or
    // crossing the frustum with no corner inside are accepted.
    const struct {
        VelPoint3F min, max;
        bool accepted;
    } cases[] = {
        // Enclosing the whole frustum (and the camera): no corner inside.
        {{-20, -20, -20}, {20, 20, 20}, true},
        {{-1, -1, -6}, {1, 1, -4}, true},
        // Crossing the frustum sideways without a corner inside.
        {{-20, -0.1f, -5.1f}, {20, 0.1f, -4.9f}, true},
        {{-1, -1, -30}, {1, 1, -12}, false},
        {{-1, -1, 2}, {1, 1, 3}, false},
        {{10, -1, -6}, {12, 1, -4}, false},
    };
    for (const auto& c : cases) {
        // The two-argument form offsets the box by the point: zero must agree, and (0, 0, −20)
        // moves −6..−4 to −26..−24, past the far plane.
        const VelBox3F box(c.min, c.max);
        EXPECT_EQ(frustum_.containsBox(&box), c.accepted) << c.min.z() << ".." << c.max.z();
        const VelPoint3F zero;
        EXPECT_EQ(frustum_.containsBox(&zero, &box), c.accepted);
    }
    const VelPoint3F offset(0, 0, -20);
    const VelBox3F near(VelPoint3F(-1, -1, -6), VelPoint3F(1, 1, -4));
    EXPECT_FALSE(frustum_.containsBox(&offset, &near));
    // Centred at z = −5 the cube is inside; at z = 5 it is behind the near plane.
    const VelCube3F cube(0, 0, -5, 0.5f, 0.5f, 0.5f);
    EXPECT_TRUE(frustum_.containsBox(&cube));
    const VelCube3F behind(0, 0, 5, 0.5f, 0.5f, 0.5f);
    EXPECT_FALSE(frustum_.containsBox(&behind));
}

TEST_F(VelFrustumTest, AllZeroProjectionAcceptsEverything)
{
    glMatrixMode(GL_PROJECTION);
    const double zeros[16] = {};
    glLoadMatrixd(zeros);
    glMatrixMode(GL_MODELVIEW);
    // An all-zero projection yields NaN coefficients; comparisons with NaN are false, so no plane
    // rejects and every query accepts.
    frustum_.updateFromGL();
    EXPECT_TRUE(std::isnan(frustum_.plane(0)[0]));
    uint8_t failing = 77;
    EXPECT_TRUE(frustum_.containsPoint(5, 5, 5, &failing));
    EXPECT_EQ(failing, VelFrustum::kNoPlane);
    EXPECT_TRUE(frustum_.containsSphere(100, 0, 0, 1));
    EXPECT_TRUE(frustum_.isInFrontOfPlane(3, 1, 2, 3));
    const VelBox3F box;
    EXPECT_TRUE(frustum_.containsBox(&box));
}

}  // namespace
