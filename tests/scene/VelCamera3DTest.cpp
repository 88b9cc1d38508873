/*
 * Tests VelCamera3D on a 64 x 64 display through the GL test fixture. It covers feature flags that
 * allocate target, up and frustum objects, and creation of the current camera. It also checks the
 * perspective projection and view matrix read back from GL, and the stale flags that gate frustum
 * refreshes. The rest covers numeric property codes, copying, and the position and rotation moves.
 * TearDown releases the current stack and camera and restores the fixture's display size, so later
 * suites start from the same state.
 */
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <array>

#include "app/VelDevice.h"
#include "scene/VelCamera3D.h"
#include "scene/VelMatrixStack.h"
#include "support/GLTestContext.h"

namespace {

std::array<double, 16> glMatrix(GLenum which)
{
    std::array<double, 16> m{};
    glGetDoublev(which, m.data());
    return m;
}

void expectIdentity(const std::array<double, 16>& m)
{
    // A column-major identity has ones at indices 0, 5, 10 and 15, exactly those with i % 5 == 0.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(m[i], i % 5 == 0 ? 1.0 : 0.0, 1e-12) << "element " << i;
}

// Row r, column c of a GL column-major matrix.
double at(const double* m, int r, int c)
{
    // Column-major storage puts column c at offset c * 4, so m[12], m[13] and m[14] hold the
    // translation.
    return m[c * 4 + r];
}

class Camera3DTest : public veltest::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        VelDevice::instance()->setDisplaySize(64, 64);
    }
    void TearDown() override
    {
        VelMatrixStack::releaseCurrent();
        VelCamera::releaseCurrent();
        VelDevice::instance()->setDisplaySize(veltest::kGLWindowSize, veltest::kGLWindowSize);
    }
};

TEST_F(Camera3DTest, NewCamerasHaveTheirDefaultsAndFeatures)
{
    VelCamera3D plain;
    // A camera built without flags has no up, target or frustum objects; fovY starts at 0 while
    // the clip planes default to 1 and 100.
    EXPECT_EQ(plain.is3D(), 1);
    EXPECT_EQ(plain.nearClipPlane(), 1.0f);
    EXPECT_EQ(plain.farClipPlane(), 100.0f);
    EXPECT_EQ(plain.fovY(), 0.0f);
    EXPECT_EQ(plain.up(), nullptr);
    EXPECT_EQ(plain.target(), nullptr);
    EXPECT_EQ(plain.viewFrustum(), nullptr);

    // 0x1F turns on every feature checked here; disableFeatures(3) then drops only the two frusta
    // and clears their bits.
    VelCamera3D all(0x1F);
    ASSERT_NE(all.target(), nullptr);
    ASSERT_NE(all.up(), nullptr);
    EXPECT_TRUE(all.target()->equals(VelPoint3F(0, 0, 0)));
    EXPECT_TRUE(all.up()->equals(VelPoint3F(0, 1, 0)));
    EXPECT_NE(all.viewFrustum(), nullptr);
    EXPECT_NE(all.cameraFrustum(), nullptr);
    all.disableFeatures(3);
    EXPECT_EQ(all.viewFrustum(), nullptr);
    EXPECT_EQ(all.cameraFrustum(), nullptr);
    EXPECT_EQ(all.flags() & 3, 0);
}

TEST_F(Camera3DTest, CreateCurrentOfKindOneMakesALookAtCamera)
{
    VelCamera* cam = VelCamera::createCurrent(VelCamera::Kind3D, VelCamera::FlagLookAt);
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->is3D(), 1);
    ASSERT_NE(cam->target(), nullptr);
    ASSERT_NE(cam->up(), nullptr);
    EXPECT_TRUE(cam->target()->equals(VelPoint3F(0, 0, 0)));
    EXPECT_TRUE(cam->up()->equals(VelPoint3F(0, 1, 0)));
    EXPECT_EQ(cam->retainCount(), 1);
    VelCamera::releaseCurrent();
    // releaseCurrent empties the slot; current() then builds a new camera from the kind stored by
    // createCurrent.
    EXPECT_EQ(VelCamera::current()->is3D(), 1);  // the stored default kind
}

struct ProjectionCase {
    float width, height;
    float portrait;
    double m0, m5;
};

TEST_F(Camera3DTest, ProjectionUsesThePortraitFieldOfViewUnlessWide)
{
    // Large viewports: matrices are read back, nothing is drawn.
    const ProjectionCase cases[] = {
        {1920, 1080, 72.73435f, 1.3579951, 2.4142136},
        {1080, 1920, 72.73435f, 2.4142136, 1.3579951},
        {500, 500, 45.0f, 2.4142136, 2.4142136},
    };
    // For 45°, cot 22.5° ≈ 2.4142136. Landscape 1920 x 1080 keeps 45° vertical, so m5 = 2.4142 and
    // m0 = m5 ÷ (16/9) ≈ 1.3580. The portrait display uses the widened 2·atan(tan 22.5° × 16/9) ≈
    // 72.73° vertical, so the two values swap. The square display keeps 45° on both axes.
    for (const ProjectionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        VelDevice::instance()->setDisplaySize(c.width, c.height);
        VelCamera3D camera;
        camera.setClipPlanes(1, 100);
        camera.setFovY(45);
        // fovYPortrait is 72.73° for both 16:9 orientations and 45° for the square display.
        EXPECT_NEAR(camera.fovYPortrait(), c.portrait, 1e-4);
        camera.applyProjection();
        EXPECT_EQ(camera.projectionMode(), VelCamera::ProjectionPerspective);
        const auto p = glMatrix(GL_PROJECTION_MATRIX);
        EXPECT_NEAR(p[0], c.m0, 1e-6);
        EXPECT_NEAR(p[5], c.m5, 1e-6);
        // With near 1 and far 100, p[10] = -(100 + 1) ÷ (100 − 1) ≈ -1.0202 and p[14] = -2 × 100 ×
        // 1 ÷ 99 ≈ -2.0202. p[11] = -1 sets up the perspective divide.
        EXPECT_NEAR(p[10], -1.0202020, 1e-6);
        EXPECT_EQ(p[11], -1.0);
        EXPECT_NEAR(p[14], -2.0202020, 1e-6);
        // applyProjection leaves the GL modelview at identity; the view is held in the camera
        // instead.
        expectIdentity(glMatrix(GL_MODELVIEW_MATRIX));
    }
}

TEST_F(Camera3DTest, ViewIsCapturedAndTheModelviewLeftAtIdentity)
{
    // Capturing the view must work both with a current matrix stack and without one.
    for (bool withStack : {true, false}) {
        SCOPED_TRACE(withStack ? "with a current stack" : "without a stack");
        if (withStack)
            VelMatrixStack::createCurrent(VelMatrixStack::SaveModelview);
        else
            VelMatrixStack::releaseCurrent();
        VelCamera3D camera;
        camera.setFovY(45);
        camera.setPositionXYZ(1, 2, 3);
        camera.setRotationXYZ(90, 0, 90);
        camera.applyProjection();
        expectIdentity(glMatrix(GL_MODELVIEW_MATRIX));
        const double* v = camera.viewMatrix()->data();
        // Rotation (90, 0, 90) makes row 0 pick y, row 1 pick z and row 2 pick x. The last column
        // is minus the rotated position; for example, row 0 gives -(0·1 + 1·2 + 0·3) = -2.
        const double rows[4][4] = {{0, 1, 0, -2}, {0, 0, 1, -3}, {1, 0, 0, -1}, {0, 0, 0, 1}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(at(v, r, c), rows[r][c], 1e-6) << r << "," << c;
        // applyViewMatrix loads exactly the captured matrix into GL.
        camera.applyViewMatrix();
        const auto applied = glMatrix(GL_MODELVIEW_MATRIX);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(applied[i], v[i], 1e-12);
    }
}

TEST_F(Camera3DTest, FrustaAreRefreshedOnlyWhenStale)
{
    VelCamera3D camera(VelCamera::FlagProjectionFrustum | VelCamera::FlagViewFrustum);
    const uint16_t stale = VelCamera::FlagProjectionFrustumStale | VelCamera::FlagViewFrustumStale;
    EXPECT_EQ(camera.flags() & stale, 0);
    // Changing a clip plane marks both frusta stale; applyProjection refreshes them and clears
    // both bits.
    camera.setFarClipPlane(50);
    EXPECT_EQ(camera.flags() & stale, stale);
    camera.applyProjection();
    EXPECT_EQ(camera.flags() & stale, 0);
    // A refreshed near plane has a non-zero distance term at index 3.
    EXPECT_NE(camera.viewFrustum()->plane(VelFrustum::Near)[3], 0.0f);

    // A display resize reaches the frusta through the fitted viewport.
    VelDevice::instance()->setDisplaySize(64, 32);
    // The display went from 64 x 64 to 64 x 32, so fitting changes the viewport and marks both
    // frusta stale.
    camera.fitToDisplay();
    EXPECT_EQ(camera.flags() & stale, stale);
    camera.applyProjection();
    camera.fitToDisplay();  // same size: nothing stale
    EXPECT_EQ(camera.flags() & stale, 0);

    // With the view matrix disabled, applyViewMatrix leaves the GL modelview exactly as the test
    // set it. The view frustum also stays stale after applyProjection because it is never
    // refreshed.
    camera.disableViewMatrix();
    camera.setPositionX(5);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1, 2, 3);
    const auto before = glMatrix(GL_MODELVIEW_MATRIX);
    camera.applyViewMatrix();
    EXPECT_EQ(glMatrix(GL_MODELVIEW_MATRIX), before);
    camera.applyProjection();
    EXPECT_NE(camera.flags() & VelCamera::FlagViewFrustumStale, 0);  // never updated
}

TEST_F(Camera3DTest, PropertyCodesReachTheSetters)
{
    VelCamera3D camera;
    const float sixty = 60.0f;
    // Property code 36 sets fovY from a float; on the square display the portrait value equals it.
    camera.handleMessage(nullptr, 36, 0, &sixty);
    EXPECT_EQ(camera.fovY(), 60.0f);
    EXPECT_FLOAT_EQ(camera.fovYPortrait(), 60.0f);  // square display
    camera.handleMessage(nullptr, 40, 0, &sixty);
    EXPECT_EQ(camera.fovY(), 60.0f);

    const VelPoint2F xy(4, 5);
    // Code 20 sets the x and y of the position from a VelPoint2F and code 19 sets its z. Code 25
    // sets the whole rotation and code 23 sets its y alone.
    camera.handleMessage(nullptr, 20, 0, &xy);
    const float z = 6;
    camera.handleMessage(nullptr, 19, 0, &z);
    EXPECT_TRUE(camera.position()->equals(VelPoint3F(4, 5, 6)));
    const VelPoint3F rot(1, 2, 3);
    camera.handleMessage(nullptr, 25, 0, &rot);
    const float ry = 9;
    camera.handleMessage(nullptr, 23, 0, &ry);
    EXPECT_TRUE(camera.rotation()->equals(VelPoint3F(1, 9, 3)));
    // Code 21 with a null value leaves the position unchanged.
    camera.handleMessage(nullptr, 21, 0, nullptr);
    EXPECT_TRUE(camera.position()->equals(VelPoint3F(4, 5, 6)));
}

TEST_F(Camera3DTest, CopyOfALookAtCameraProjectsWithItsTarget)
{
    VelCamera3D source(VelCamera::FlagLookAt);
    source.setName("eye");
    source.setFovY(45);
    source.setPositionXYZ(0, 0, 10);
    source.setTargetXYZ(0, 0, 0);
    VelCamera3D dest;
    // A non-exact copy (false) names the destination after the source plus " copy" and allocates
    // its target and up.
    source.copyTo3D(false, &dest);
    EXPECT_STREQ(dest.name(), "eye copy");
    ASSERT_NE(dest.target(), nullptr);
    ASSERT_NE(dest.up(), nullptr);
    dest.applyProjection();
    source.applyProjection();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(dest.viewMatrix()->data()[i], source.viewMatrix()->data()[i], 1e-12);
    // An eye at z = 10 looking at the origin puts -10 in the translation's z, index 14.
    EXPECT_NEAR(dest.viewMatrix()->data()[14], -10.0, 1e-9);

    // A copied flags word without the vectors: the Euler path, no crash.
    VelCamera3D bare;
    bare.setPositionXYZ(0, 0, 10);
    VelCamera plainSource(VelCamera::FlagLookAt);
    // plainSource is a plain VelCamera, so copyTo carries the LookAt flag to bare without a target
    // or up. applyProjection then builds the view from the Euler angles and still finds a z
    // translation of -10.
    plainSource.copyTo(true, &bare);
    EXPECT_EQ(bare.target(), nullptr);
    bare.applyProjection();
    EXPECT_NEAR(bare.viewMatrix()->data()[14], -10.0, 1e-9);
}

TEST_F(Camera3DTest, MovingPointsAnswerMinusOneWithoutTheirFeature)
{
    VelCamera3D camera;
    // Without the move features, each advance or seek answers -1 and isMoveFinished reports 1.
    EXPECT_EQ(camera.advancePositionMove(false, 0.1f), -1);
    EXPECT_EQ(camera.seekPositionMove(true, 0.5f), -1);
    EXPECT_EQ(camera.advanceRotationMove(true, 0.1f), -1);
    EXPECT_EQ(camera.seekRotationMove(false, 0.5f), -1);
    EXPECT_EQ(camera.isMoveFinished(), 1);
}

TEST_F(Camera3DTest, MovingPointsCarryThePositionAndRotation)
{
    VelCamera3D camera(VelCamera::FlagPositionMove | VelCamera::FlagRotationMove | VelCamera::FlagViewFrustum);
    const VelPoint3F from(0, 0, 0), to(0, 0, 10);
    camera.setPositionMove(&from, &to);
    EXPECT_EQ(camera.isMoveFinished(), 0);
    // Advancing by 4 along 0 → 10 moves z to 4 and marks the view frustum stale.
    EXPECT_GT(camera.advancePositionMove(false, 4.0f), 0);
    EXPECT_TRUE(camera.position()->equals(VelPoint3F(0, 0, 4)));
    EXPECT_NE(camera.flags() & VelCamera::FlagViewFrustumStale, 0);
    // A seek with true takes a fraction: 0.5 of the way from 0 to 10 is 5.
    EXPECT_GT(camera.seekPositionMove(true, 0.5f), 0);
    EXPECT_TRUE(camera.position()->equals(VelPoint3F(0, 0, 5)));
    // Advancing past the end stops at the target, z = 10.
    camera.advancePositionMove(false, 20.0f);
    EXPECT_TRUE(camera.position()->equals(VelPoint3F(0, 0, 10)));

    const VelPoint3F r0(0, 0, 0), r1(90, 0, 0);
    camera.setRotationMove(&r0, &r1);
    // A seek with false takes an absolute amount: 45 along the 0 → 90 x rotation.
    EXPECT_GT(camera.seekRotationMove(false, 45.0f), 0);
    EXPECT_TRUE(camera.rotation()->equals(VelPoint3F(45, 0, 0)));

    VelCamera3D copy;
    // An exact copy carries the rotation move together with its progress.
    camera.copyTo3D(true, &copy);
    ASSERT_NE(copy.rotationMove(), nullptr);
    EXPECT_EQ(copy.rotationMove()->progress()->position(), camera.rotationMove()->progress()->position());
    // Disabling the feature removes the position move, so later calls answer -1 again.
    camera.disableFeatures(VelCamera::FlagPositionMove);
    EXPECT_EQ(camera.advancePositionMove(true, 1.0f), -1);
}

}  // namespace
