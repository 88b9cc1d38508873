/*
 * Checks the colour helpers that set the current OpenGL colour. The colour is read back with
 * glGetFloatv inside a test GL context. Each case first sets a marker colour, so a helper that
 * sets nothing leaves the marker visible.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>

#include "support/GLTestContext.h"
#include "math/VelColor4F.h"
#include "math/VelColorByte.h"
#include "math/VelColorFloat.h"

namespace {

class VelColorGL : public veltest::GLTest {
protected:
    // A colour no case produces, so "nothing set" is visible. Its alpha is 1
    // because Mesa's glColor3 keeps the previous alpha instead of setting 1.
    static void setMarker() { glColor4f(0.125f, 0.125f, 0.125f, 1.0f); }
    void SetUp() override
    {
        veltest::GLTest::SetUp();
        setMarker();
    }
    static void expectCurrent(float r, float g, float b, float a)
    {
        float c[4];
        glGetFloatv(GL_CURRENT_COLOR, c);
        EXPECT_NEAR(c[0], r, 1e-6f);
        EXPECT_NEAR(c[1], g, 1e-6f);
        EXPECT_NEAR(c[2], b, 1e-6f);
        EXPECT_NEAR(c[3], a, 1e-6f);
    }
};

TEST_F(VelColorGL, SetGLColorByCount)
{
    const float v[] = {0.25f, 0.5f, 0.75f, 0.5f};
    struct Case { const float* values; int count; bool alphaOnly; float expect[4]; };
    // A count of 4 sets RGBA, and 3 sets RGB with alpha 1. A count of 1 sets a grey, or with
    // alphaOnly, white with that alpha. Counts of 2, 0 or below, and a null array set nothing.
    const Case cases[] = {
        {v, 4, false, {0.25f, 0.5f, 0.75f, 0.5f}},
        {v, 3, false, {0.25f, 0.5f, 0.75f, 1.0f}},
        {v, 1, false, {0.25f, 0.25f, 0.25f, 1.0f}},
        {v, 1, true, {1.0f, 1.0f, 1.0f, 0.25f}},
        {v, 2, false, {0.125f, 0.125f, 0.125f, 1.0f}},
        {v, 0, false, {0.125f, 0.125f, 0.125f, 1.0f}},
        {v, -3, true, {0.125f, 0.125f, 0.125f, 1.0f}},
        {nullptr, 4, false, {0.125f, 0.125f, 0.125f, 1.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << " alphaOnly " << c.alphaOnly);
        setMarker();
        setGLColor(c.values, c.count, c.alphaOnly);
        expectCurrent(c.expect[0], c.expect[1], c.expect[2], c.expect[3]);
    }
}

TEST_F(VelColorGL, ApplyGLOfEachForm)
{
    VelColor1F(0.5f).applyGL();
    expectCurrent(0.5f, 0.5f, 0.5f, 1.0f);
    // Bytes are divided by 255: 51 gives 0.2 and 102 gives 0.4.
    VelColor2UB(51, 102).applyGL();
    expectCurrent(0.2f, 0.2f, 0.2f, 0.4f);
    // The marker resets alpha to 1 first, so the RGB-only colour below is not checked against the
    // 0.4 alpha left by the previous case.
    setMarker();
    VelColor3UB(255, 0, 51).applyGL();
    expectCurrent(1.0f, 0.0f, 0.2f, 1.0f);
    VelColor4F(0.1f, 0.2f, 0.3f, 0.4f).applyGL();
    expectCurrent(0.1f, 0.2f, 0.3f, 0.4f);
}

// A factor below 1 multiplies alpha, so 0.8 * 0.5 = 0.4, while factors of 1 or more leave it
// unchanged.
TEST_F(VelColorGL, AlphaFactorOnlyScalesBelowOne)
{
    const VelColor4F c(0.1f, 0.2f, 0.3f, 0.8f);
    c.applyGL(0.5f);
    expectCurrent(0.1f, 0.2f, 0.3f, 0.4f);
    c.applyGL(2.0f);
    expectCurrent(0.1f, 0.2f, 0.3f, 0.8f);
    c.applyGL(1.0f);
    expectCurrent(0.1f, 0.2f, 0.3f, 0.8f);
}

}  // namespace
