#include <gtest/gtest.h>
#include <GL/gl.h>
#include <GL/glu.h>

#include "math/VelFace3F.h"
#include "math/VelProjection.h"
#include "scene/VelMatrixStack.h"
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
        gluPerspective(90.0, 1.0, 1.0, 100.0);
        glMatrixMode(GL_MODELVIEW);
    }
    void expectModelviewIdentity()
    {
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
    const VelPoint2F screen(32.0f, 31.0f);
    VelPoint3F a, b;
    EXPECT_EQ(pick_.isValid(), 0);
    EXPECT_EQ(pick_.unprojectAtDepth(&screen, &a, -10.0f), -1);
    EXPECT_EQ(pick_.project(&a, &b), -1);
    EXPECT_EQ(pick_.pickRay(&a, &b, &screen), -1);
    EXPECT_EQ(pick_.hitPointOnFace(&face_, &screen, &a), -2);
    EXPECT_EQ(pick_.pickFaces(nullptr, 0, nullptr, nullptr, nullptr, &screen), -1);
    VelFace3F* none = nullptr;
    EXPECT_EQ(pick_.pickFaces(&none, 0, nullptr, nullptr, nullptr, &screen), 0);
    EXPECT_EQ(pick_.isValid(), 1);
}

TEST_F(PickTest, NullArgumentsAnswerMinusOne)
{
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
    pick_.capture();
    glViewport(0, 0, 64, 64);
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(unprojectGL(960.0, 599.0, 1.0, pick_.modelview(), pick_.projection(), pick_.viewport(), &x, &y, &z));
    VelPoint3F out;
    const VelPoint2F screen(960.0f, 600.0f);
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
    ASSERT_EQ(pick_.unprojectAtDepth(&centre, &out, -10.0f), 0);
    EXPECT_NEAR(out.x(), 0.0f, 1e-5f);
    EXPECT_NEAR(out.y(), 0.0f, 1e-5f);
    EXPECT_EQ(out.z(), -10.0f);

    VelPoint3F origin, direction;
    ASSERT_EQ(pick_.pickRay(&origin, &direction, &centre), 0);
    EXPECT_NEAR(origin.z(), -1.0f, 1e-4f);
    EXPECT_NEAR(direction.z(), -99.0f, 1e-2f);
}

TEST_F(PickTest, FacesUnderATransform)
{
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
    const VelPoint3F away(10.0f, 0.0f, 0.0f);
    for (bool withStack : {false, true}) {
        if (withStack)
            VelMatrixStack::createCurrent(0);
        for (const auto& c : cases) {
            EXPECT_EQ(pick_.pickFaces(faces, 2, c.moved ? &away : nullptr, nullptr, nullptr, &c.screen),
                      c.expected);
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
    ASSERT_EQ(pick_.hitPointOnFace(&face_, &centre, &hit), 1);
    EXPECT_NEAR(hit.x(), 0.0f, 1e-3f);
    EXPECT_NEAR(hit.z(), -5.0f, 1e-3f);
    const VelPoint2F corner(1.0f, 1.0f);
    EXPECT_EQ(pick_.hitPointOnFace(&face_, &corner, &hit), 0);
}

}  // namespace
