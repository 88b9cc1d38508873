/*
 * Tests VelPick, which captures the GL matrices and viewport and then maps screen points, with y
 * counted from the top, to points, rays and hits on faces and objects. Every entry point answers a
 * negative code for null arguments, and most also do when no capture has been taken; pickFaces and
 * pickObject capture for themselves. PickTest uses a 90-degree perspective on the 64 x 64 context.
 * PickObjectTest draws a rotated bar through the scene fixture's camera and checks, pixel by
 * pixel, that picking agrees with what was rasterised. Several tests check that picking leaves the
 * modelview and projection as it found them, with or without a matrix stack.
 */
#include <gtest/gtest.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include <array>

#include "math/VelFace3F.h"
#include "math/VelProjection.h"
#include "math/VelRotation3F.h"
#include "scene/SceneTestUtil.h"
#include "scene/VelMatrixStack.h"
#include "scene/VelObject3D.h"
#include "scene/VelPick.h"
#include "support/GLTestContext.h"

namespace {

// A perspective down -z on the 64 x 64 fixture; near 1, far 100.
class PickTest : public veltest::GLTest {
protected:
    void SetUp() override
    {
        veltest::GLTest::SetUp();
        glMatrixMode(GL_PROJECTION);
        // A 90-degree field at aspect 1 makes the frustum at distance d span -d to d in x and y,
        // so the triangle at z -5 covers the middle of the window.
        gluPerspective(90.0, 1.0, 1.0, 100.0);
        glMatrixMode(GL_MODELVIEW);
    }
    void expectModelviewIdentity()
    {
        // A 4 x 4 identity has its ones at indices 0, 5, 10 and 15, exactly those where i % 5 is
        // 0.
        double m[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, m);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(m[i], i % 5 == 0 ? 1.0 : 0.0) << i;
    }

    VelPick pick_;
    // A triangle around the view axis, 5 units in front of the camera.
    VelFace3F face_{VelPoint3F(-1.0f, -1.0f, -5.0f), VelPoint3F(1.0f, -1.0f, -5.0f), VelPoint3F(0.0f, 1.0f, -5.0f)};
};

TEST_F(PickTest, NothingWorksBeforeACapture)
{
    // On the 64-pixel window, screen y 31 is window row 32 (64 - 1 - 31), the centre row.
    const VelPoint2F screen(32.0f, 31.0f);
    VelPoint3F a, b;
    EXPECT_EQ(pick_.isValid(), 0);
    EXPECT_EQ(pick_.unprojectAtDepth(&screen, &a, -10.0f), -1);
    EXPECT_EQ(pick_.project(&a, &b), -1);
    EXPECT_EQ(pick_.pickRay(&a, &b, &screen), -1);
    // With every argument given but no capture, hitPointOnFace answers -2 rather than -1.
    EXPECT_EQ(pick_.hitPointOnFace(&face_, &screen, &a), -2);
    EXPECT_EQ(pick_.pickFaces(nullptr, 0, nullptr, nullptr, nullptr, &screen), -1);
    VelFace3F* none = nullptr;
    // pickFaces takes its own capture, so even with no faces it answers 0 and leaves the pick
    // valid.
    EXPECT_EQ(pick_.pickFaces(&none, 0, nullptr, nullptr, nullptr, &screen), 0);
    EXPECT_EQ(pick_.isValid(), 1);
}

TEST_F(PickTest, NullArgumentsAnswerMinusOne)
{
    // Once captured, each null pointer still answers -1.
    pick_.capture();
    const VelPoint2F screen(32.0f, 31.0f);
    VelPoint3F a, b;
    EXPECT_EQ(pick_.unprojectAtDepth(nullptr, &a, -1.0f), -1);
    EXPECT_EQ(pick_.unprojectAtDepth(&screen, nullptr, -1.0f), -1);
    EXPECT_EQ(pick_.project(nullptr, &b), -1);
    EXPECT_EQ(pick_.pickRay(nullptr, &b, &screen), -1);
    EXPECT_EQ(pick_.pickRay(&a, &b, nullptr), -1);
    EXPECT_EQ(pick_.hitPointOnFace(nullptr, &screen, &a), -1);
    EXPECT_EQ(pick_.hitPointOnFace(&face_, nullptr, &a), -1);
    EXPECT_EQ(pick_.hitPointOnFace(&face_, &screen, nullptr), -1);
}

TEST_F(PickTest, LetterboxedViewportConvertsScreenY)
{
    glViewport(0, 60, 1920, 1080);
    // The capture keeps this offset 1920 x 1080 viewport; setting the viewport back below shows
    // the stored copy is used.
    pick_.capture();
    glViewport(0, 0, 64, 64);
    double x = 0, y = 0, z = 0;
    // The reference point is unprojected with the captured matrices at window depth 1.0, the far
    // plane, at window y 599.
    ASSERT_TRUE(unprojectGL(960.0, 599.0, 1.0, pick_.modelview(), pick_.projection(), pick_.viewport(), &x, &y, &z));
    VelPoint3F out;
    const VelPoint2F screen(960.0f, 600.0f);
    // unprojectAtDepth is given the reference point's z and must land on the same x and y, so
    // screen y 600 is read as window y 599 under this viewport.
    ASSERT_EQ(pick_.unprojectAtDepth(&screen, &out, float(z)), 0);
    EXPECT_NEAR(out.x(), x, 1e-4);
    EXPECT_NEAR(out.y(), y, 1e-4);

    // A point that lands at window y 599 is at screen y 601.
    ASSERT_TRUE(unprojectGL(700.0, 599.0, 0.5, pick_.modelview(), pick_.projection(), pick_.viewport(), &x, &y, &z));
    const VelPoint3F p{float(x), float(y), float(z)};
    ASSERT_EQ(pick_.project(&p, &out), 0);
    EXPECT_NEAR(out.x(), 700.0f, 0.01f);
    EXPECT_NEAR(out.y(), 601.0f, 0.01f);
}

TEST_F(PickTest, UnprojectsAlongTheLineThroughTheFarPoint)
{
    pick_.capture();
    const VelPoint2F centre(32.0f, 31.0f);  // window (32, 32): the view axis
    VelPoint3F out;
    // On the view axis, the point at z -10 has x and y of 0, and z comes out exactly as given
    // rather than computed.
    ASSERT_EQ(pick_.unprojectAtDepth(&centre, &out, -10.0f), 0);
    EXPECT_NEAR(out.x(), 0.0f, 1e-5f);
    EXPECT_NEAR(out.y(), 0.0f, 1e-5f);
    EXPECT_EQ(out.z(), -10.0f);

    VelPoint3F origin, direction;
    // The ray starts on the near plane at z -1 and its direction reaches the far plane, so its z
    // length is 1 - 100 = -99; it is not normalised.
    ASSERT_EQ(pick_.pickRay(&origin, &direction, &centre), 0);
    EXPECT_NEAR(origin.z(), -1.0f, 1e-4f);
    EXPECT_NEAR(direction.z(), -99.0f, 1e-2f);
}

TEST_F(PickTest, FacesUnderATransform)
{
    // The null entry is skipped; only face_ can be hit.
    VelFace3F* faces[] = {nullptr, &face_};
    const struct {
        VelPoint2F screen;
        bool moved;
        int expected;
    } cases[] = {
        {{32.0f, 31.0f}, false, 1},
        {{2.0f, 2.0f}, false, 0},
        {{32.0f, 31.0f}, true, 0},
    };
    // Shifted 10 units right at depth 5, the triangle lies past the frustum edge at x 5, so the
    // centre ray misses it.
    const VelPoint3F away(10.0f, 0.0f, 0.0f);
    for (bool withStack : {false, true}) {
        // The second pass repeats every case with a current matrix stack, which is released after
        // each pass.
        if (withStack)
            VelMatrixStack::createCurrent(0);
        for (const auto& c : cases) {
            EXPECT_EQ(pick_.pickFaces(faces, 2, c.moved ? &away : nullptr, nullptr, nullptr, &c.screen),
                      c.expected);
            // Each pick pushes its transform and must restore the modelview to identity.
            expectModelviewIdentity();
        }
        VelMatrixStack::releaseCurrent();
    }
    // Rotated half a turn about y the triangle is behind the camera; the
    // infinite line still crosses it.
    const VelPoint3F turn(0.0f, 180.0f, 0.0f);
    const VelPoint2F centre(32.0f, 31.0f);
    EXPECT_EQ(pick_.pickFaces(faces, 2, nullptr, &turn, nullptr, &centre), 1);
}

TEST_F(PickTest, HitPointOnAFace)
{
    pick_.capture();
    const VelPoint2F centre(32.0f, 31.0f);
    VelPoint3F hit(7.0f, 7.0f, 7.0f);
    // The centre ray meets the triangle's plane z -5 at x 0; the hit point overwrites the 7s
    // placed there first.
    ASSERT_EQ(pick_.hitPointOnFace(&face_, &centre, &hit), 1);
    EXPECT_NEAR(hit.x(), 0.0f, 1e-3f);
    EXPECT_NEAR(hit.z(), -5.0f, 1e-3f);
    const VelPoint2F corner(1.0f, 1.0f);
    // Screen (1, 1) is window row 62 near the top-left corner, about 4.8 units left and 4.7 up at
    // the triangle's depth, well outside it.
    EXPECT_EQ(pick_.hitPointOnFace(&face_, &corner, &hit), 0);
}


// The scene fixture's camera: the object is drawn as a part draws it, then
// picked under the view that drawing left on the modelview.
class PickObjectTest : public veltest::SceneGLTest {
protected:
    // The unit quad is stretched to 1.2 in x and squashed to 0.2 in y, then turned by Euler angles
    // and by an object rotation about the unit axis (0, 0.6, 0.8).
    void SetUp() override
    {
        veltest::SceneGLTest::SetUp();
        // A thin bar, so a pick with the wrong rotation misses it.
        bar_ = VelRef<VelObject3D>::adopt(new VelObject3D);
        auto mesh = veltest::makeQuad(1.0f);
        VelPoint3F* v = mesh->vertices();
        for (uint32_t i = 0; i < 4; ++i)
            v[i].set(v[i].x() * 1.2f, v[i].y() * 0.2f, 0.0f);
        bar_->setMesh(mesh.get());
        bar_->setFaceVisibility(true, true);
        bar_->setPositionXYZ(0.2f, -0.1f, 0.0f);
        bar_->setRotationXYZ(10.0f, 20.0f, 30.0f);
        bar_->setRotationObjectEnabled(true);
        const VelPoint3F axis(0.0f, 0.6f, 0.8f);
        bar_->rotationObject()->set(&axis, 0.9f);
    }
    void drawFrame()
    {
        // Order matters: projection, then the bar's own transform, then the view matrix, which is
        // left on the modelview for picking, then rendering and reading back.
        clearFrame();
        camera_->applyProjection();
        bar_->updateWithParent(nullptr, nullptr, nullptr, 0.0f);
        camera_->applyViewMatrix();
        bar_->renderWithChildren();
        glReadPixels(0, 0, veltest::kGLWindowSize, veltest::kGLWindowSize, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels_.data());
    }
    // glReadPixels fills rows from the bottom, so y here is a window row; only the red byte of
    // each RGBA pixel is tested.
    bool lit(int x, int y) const { return pixels_[size_t(y * veltest::kGLWindowSize + x) * 4] > 0; }
    // Lit or clear like all eight neighbours: away from the rasterised edge.
    bool settled(int x, int y) const
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (lit(x + dx, y + dy) != lit(x, y))
                    return false;
        return true;
    }
    // The screen point (y from the top) at the centre of pixel (x, y).
    static VelPoint2F screenOf(int x, int y)
    {
        // Screen y becomes size - 1.5 - y; the pick reads window y as size - 1 - screen y, giving
        // back y + 0.5, the pixel's centre.
        return VelPoint2F(float(x) + 0.5f, float(veltest::kGLWindowSize - 1 - y) - 0.5f);
    }

    VelRef<VelObject3D> bar_;
    std::array<unsigned char, veltest::kGLWindowSize * veltest::kGLWindowSize * 4> pixels_{};
    VelPick pick_;
};

TEST_F(PickObjectTest, PickingAgreesWithDrawing)
{
    drawFrame();
    const auto modelview = veltest::glMatrixNow(GL_MODELVIEW_MATRIX);
    const auto projection = veltest::glMatrixNow(GL_PROJECTION_MATRIX);
    int on = 0, off = 0, nearOff = 0;
    // Starting two pixels in keeps every read, up to two away by the checks below, inside the
    // buffer.
    for (int y = 2; y < veltest::kGLWindowSize - 2; ++y) {
        for (int x = 2; x < veltest::kGLWindowSize - 2; ++x) {
            // Pixels on the rasterised edge can round either way, so only settled ones are
            // compared.
            if (!settled(x, y))
                continue;
            const VelPoint2F screen = screenOf(x, y);
            // The first disagreement stops the test and prints the pixel.
            ASSERT_EQ(pick_.pickObject(bar_.get(), &screen), lit(x, y) ? 1 : 0) << x << "," << y;
            if (lit(x, y))
                ++on;
            else if (++off && (lit(x - 2, y) || lit(x + 2, y) || lit(x, y - 2) || lit(x, y + 2)))
                ++nearOff;
        }
    }
    // The bar shows, and clear pixels right beside it were tested too.
    EXPECT_GT(on, 20);
    EXPECT_GT(nearOff, 20);
    EXPECT_GT(off, 1000);
    // After hundreds of picks both matrices must equal those drawing left.
    EXPECT_EQ(veltest::glMatrixNow(GL_MODELVIEW_MATRIX), modelview);
    EXPECT_EQ(veltest::glMatrixNow(GL_PROJECTION_MATRIX), projection);
}

TEST_F(PickObjectTest, MatricesSurviveAStackThatDoesNotSaveTheModelview)
{
    drawFrame();
    // This stack saves only the projection, yet picking must still give the modelview back.
    VelMatrixStack::createCurrent(VelMatrixStack::SaveProjection);
    const auto modelview = veltest::glMatrixNow(GL_MODELVIEW_MATRIX);
    const VelPoint2F centre = screenOf(32, 32);
    // Any non-negative answer will do; the test is about the matrices.
    EXPECT_GE(pick_.pickObject(bar_.get(), &centre), 0);
    VelFace3F* faces[] = {nullptr};
    const VelPoint3F away(10.0f, 0.0f, 0.0f);
    EXPECT_EQ(pick_.pickFaces(faces, 1, &away, nullptr, nullptr, &centre), 0);
    EXPECT_EQ(veltest::glMatrixNow(GL_MODELVIEW_MATRIX), modelview);
    // The current stack is switched to one that saves the modelview before the test ends.
    VelMatrixStack::createCurrent(VelMatrixStack::SaveModelview);
}

TEST_F(PickObjectTest, OnlyTheObjectsOwnTransformIsApplied)
{
    // The child is drawn one unit right of the centre (about 15 pixels);
    // the pick places it at the centre.
    auto parent = VelRef<VelObject3D>::adopt(new VelObject3D);
    parent->setPositionXYZ(1.0f, 0.0f, 0.0f);
    auto child = VelRef<VelObject3D>::adopt(new VelObject3D);
    child->setMesh(veltest::makeQuad(0.5f).get());
    parent->addChild(child.get());
    drawFrame();
    parent->updateWithParent(nullptr, nullptr, nullptr, 0.0f);
    // Pixel columns 30 and 47 lie 17 apart, close to the one unit the parent shifts the child.
    const VelPoint2F centre = screenOf(30, 34), drawn = screenOf(47, 34);
    EXPECT_EQ(pick_.pickObject(child.get(), &centre), 1);
    EXPECT_EQ(pick_.pickObject(child.get(), &drawn), 0);
}

TEST_F(PickObjectTest, Codes)
{
    drawFrame();
    VelObject3D bare;
    bare.setRotationXYZ(0.0f, 0.0f, 45.0f);
    const VelPoint2F centre = screenOf(32, 32);
    EXPECT_EQ(pick_.pickObject(nullptr, &centre), -1);
    EXPECT_EQ(pick_.pickObject(bar_.get(), nullptr), -1);
    // Null arguments are refused before any capture is taken, so the pick stays invalid.
    EXPECT_EQ(pick_.isValid(), 0);
    // An object with no mesh answers -2.
    EXPECT_EQ(pick_.pickObject(&bare, &centre), -2);
    // A triangle whose corners are not in the mesh cannot be produced.
    bar_->mesh()->triangles()[1].set(0, 2, 9);
    const VelPoint2F corner = screenOf(1, 1);
    // Triangle 1 is made to name vertex 9 of a four-vertex mesh, which answers -4; the capture had
    // been taken by then.
    EXPECT_EQ(pick_.pickObject(bar_.get(), &corner), -4);
    EXPECT_EQ(pick_.isValid(), 1);
}

}  // namespace
