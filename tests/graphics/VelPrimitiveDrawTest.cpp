/*
 * Checks the primitive drawing calls against a live GL context: each test sets GL state, draws
 * through VelPrimitiveDraw, reads pixels back, and inspects the client state and matrix left
 * behind. The fixture gives every test a 2-D camera with a pixel projection over the whole window.
 * Its TearDown switches the vertex and colour arrays off, so one test's client state cannot carry
 * into the next. Pixel reads go through pixelFromTop, which turns top-origin rows into the
 * bottom-origin rows that readPixel takes.
 */
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <array>

#include "app/VelDevice.h"
#include "math/VelColor4F.h"
#include "scene/VelCamera.h"
#include "support/GLTestContext.h"
#include "graphics/VelBlendMode.h"
#include "graphics/VelDrawStyle.h"
#include "graphics/VelPrimitiveDraw.h"

namespace {

using Pixel = std::array<int, 4>;

// The pixel at (x, y) measured from the top of the window.
Pixel pixelFromTop(int x, int y)
{
    unsigned char rgba[4];
    // readPixel counts rows from the bottom, so row y from the top is kGLWindowSize - 1 - y.
    veltest::readPixel(x, veltest::kGLWindowSize - 1 - y, rgba);
    return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

void expectNear(const Pixel& got, const Pixel& want, const char* where)
{
    // Only red, green and blue are compared, each within 3, so the alpha given in expected pixels
    // is never checked and rounding in interpolated colours passes.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], 3) << where << " channel " << i;
}

// A 2-D camera over the whole test window with the pixel projection applied.
class PrimitiveDrawTest : public veltest::GLTest {
protected:
    void SetUp() override
    {
        veltest::GLTest::SetUp();
        VelDevice::instance()->setDisplaySize(veltest::kGLWindowSize, veltest::kGLWindowSize);
        VelCamera::createCurrent(VelCamera::Kind2D, 0)->applyPixelOrtho();
    }
    void TearDown() override
    {
        VelCamera::releaseCurrent();
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
    }

    const VelColor4F red_{1, 0, 0, 1};
    const VelColor4F blue_{0, 0, 1, 1};
};

TEST_F(PrimitiveDrawTest, FlatFillWithoutColourIsWhite)
{
    VelDrawStyle style(VelDrawStyle::FillFlat, nullptr);
    style.setBlendMode(VelBlendNone);
    // Green is made current only to show that a flat fill with a null colour ignores it and draws
    // white.
    glColor4f(0, 1, 0, 1);
    // The final true is the 2-D flag, so y runs down from the top: the rectangle covers rows and
    // columns 8 to 23, and (30, 16) lies to its right.
    VelPrimitiveDraw::drawStyledRectangle(VelRectF(8, 8, 16, 16), &style, true);
    expectNear(pixelFromTop(16, 16), {255, 255, 255, 255}, "inside");
    expectNear(pixelFromTop(30, 16), {0, 0, 0, 0}, "outside");
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
    EXPECT_TRUE(glIsEnabled(GL_BLEND) == GL_FALSE);
}

TEST_F(PrimitiveDrawTest, HorizontalGradientRunsFromColourTwoToColourOne)
{
    VelDrawStyle style(VelDrawStyle::FillHorizontalGradient, &red_);
    style.setColorAt(VelDrawStyle::ColorGradient, &blue_);
    VelPrimitiveDraw::drawStyledRectangle(VelRectF(0, 0, 64, 16), &style, true);
    expectNear(pixelFromTop(0, 8), {0, 0, 251, 255}, "left edge");
    expectNear(pixelFromTop(63, 8), {251, 0, 0, 255}, "right edge");
    EXPECT_TRUE(glIsEnabled(GL_COLOR_ARRAY));
}

TEST_F(PrimitiveDrawTest, VerticalGradientHasColourOneOnTopInTheTwoDCamera)
{
    VelDrawStyle style(VelDrawStyle::FillVerticalGradient, &red_);
    style.setColorAt(VelDrawStyle::ColorGradient, &blue_);
    VelPrimitiveDraw::drawStyledRectangle(VelRectF(0, 32, 64, 32), &style, true);
    // Over 32 rows the top pixel centre is 0.5/32 of the way down, so red is about 255 × 31.5/32 ≈
    // 251 and blue about 4. The bottom row mirrors this, and the horizontal test's edges come
    // short of 255 the same way.
    expectNear(pixelFromTop(32, 32), {251, 0, 4, 255}, "top edge");
    expectNear(pixelFromTop(32, 63), {4, 0, 251, 255}, "bottom edge");
    expectNear(pixelFromTop(32, 16), {0, 0, 0, 0}, "above");
}

TEST_F(PrimitiveDrawTest, GradientWithoutItsSecondColourKeepsTheCurrentColour)
{
    glColor4f(0, 1, 0, 1);
    // Only the first colour is given, and the test expects neither red nor white but the green set
    // just before.
    VelPrimitiveDraw::drawRectangle(VelRectF(0, 0, 8, 8), VelDrawStyle::FillVerticalGradient, &red_,
                                    nullptr, nullptr, nullptr, VelBlendNone, true);
    expectNear(pixelFromTop(4, 4), {0, 255, 0, 255}, "current colour");
}

TEST_F(PrimitiveDrawTest, TextureFillWithoutATextureDrawsAWhiteQuad)
{
    glColor4f(0, 1, 0, 1);
    glEnable(GL_TEXTURE_2D);
    // GL_TEXTURE_2D is switched on beforehand so the test can see drawTexture leave it off when
    // there is no texture.
    VelPrimitiveDraw::drawTexture(VelRectF(4, 4, 8, 8), nullptr, true);
    expectNear(pixelFromTop(8, 8), {255, 255, 255, 255}, "quad");
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));

    // With a style, no texture: the style's colour and blend mode.
    VelDrawStyle style(VelDrawStyle::FillFlat, &red_);
    VelPrimitiveDraw::drawStyledTexture(VelRectF(20, 4, 8, 8), nullptr, nullptr, &style, true);
    expectNear(pixelFromTop(24, 8), {255, 0, 0, 255}, "styled");
}

TEST_F(PrimitiveDrawTest, BlendModesCombineWithWhatIsDrawn)
{
    const struct {
        uint8_t mode;
        Pixel want;
    } cases[] = {
        {VelBlendNone, {128, 128, 0, 0}},
        {VelBlendAlpha, {96, 64, 0, 0}},         // 0.5 * src + 0.5 * dst
        {VelBlendAdditive, {192, 128, 0, 0}},    // src + dst
        {VelBlendMultiply, {64, 0, 0, 0}},       // src * dst + dst * 0.5
    };
    // The source has alpha 0.5 over a cleared red of 0.25. For additive, red is 0.5 + 0.25 = 0.75,
    // about 192, so the source is added without scaling by its alpha. For alpha blending, red is
    // 0.5 × 0.5 + 0.25 × 0.5 = 0.375, about 96.
    const VelColor4F source(0.5f, 0.5f, 0, 0.5f);
    for (const auto& c : cases) {
        glClearColor(0.25f, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        VelPrimitiveDraw::drawRectangle(VelRectF(0, 0, 16, 16), VelDrawStyle::FillFlat, &source, nullptr,
                                        nullptr, nullptr, c.mode, true);
        expectNear(pixelFromTop(8, 8), c.want, "blend");
    }
}

TEST_F(PrimitiveDrawTest, WithoutTheTwoDFlagYIsUsedAsGiven)
{
    VelPrimitiveDraw::drawRectangle(VelRectF(0, 0, 8, 8), VelDrawStyle::FillFlat, &red_, nullptr, nullptr,
                                    nullptr, VelBlendNone, false);
    // Without the 2-D flag y counts from the bottom, so the same rectangle lands in the window's
    // bottom rows and leaves the top corner black.
    expectNear(pixelFromTop(4, 59), {255, 0, 0, 255}, "bottom-origin");
    expectNear(pixelFromTop(4, 4), {0, 0, 0, 0}, "top");
}

TEST_F(PrimitiveDrawTest, DebugVectorsGoFromGreenToRed)
{
    const VelPoint2F origin(2, 10.5f);  // a pixel row's centre, 10 rows up
    const VelPoint2F offset(60, 0);
    glDisable(GL_BLEND);
    VelPrimitiveDraw::drawVector2D(&origin, &offset);
    const Pixel start = pixelFromTop(3, 53);
    const Pixel end = pixelFromTop(60, 53);
    EXPECT_GT(start[1], 200);
    EXPECT_LT(start[0], 50);
    EXPECT_GT(end[0], 200);
    EXPECT_LT(end[1], 50);
    EXPECT_TRUE(glIsEnabled(GL_COLOR_ARRAY));
    // A null origin is only required to return; nothing is checked after it.
    VelPrimitiveDraw::drawVector2D(nullptr, &offset);
}

TEST_F(PrimitiveDrawTest, WireSphereKeepsTheMatrixAndUsesTheCurrentColour)
{
    std::array<double, 16> before{}, after{};
    // The translation puts the sphere's centre at (32, 32), which the pixel loop measures from.
    // The matrix is read before and after to show that drawWireSphere restores it.
    glTranslatef(32, 32, 0);
    glGetDoublev(GL_MODELVIEW_MATRIX, before.data());
    glColor4f(1, 1, 0, 1);
    glDisable(GL_BLEND);
    VelPrimitiveDraw::drawWireSphere(20);
    glGetDoublev(GL_MODELVIEW_MATRIX, after.data());
    EXPECT_EQ(before, after);
    // Lines are drawn, all on or inside the sphere's outline of radius 20.
    int lit = 0;
    int outside = 0;
    for (int y = 0; y < veltest::kGLWindowSize; ++y) {
        for (int x = 0; x < veltest::kGLWindowSize; ++x) {
            unsigned char rgba[4];
            veltest::readPixel(x, y, rgba);
            // Only yellow pixels count as drawn: red and green at least 200, and blue at most 50.
            if (rgba[0] < 200 || rgba[1] < 200 || rgba[2] > 50)
                continue;
            ++lit;
            const double dx = x + 0.5 - 32, dy = y + 0.5 - 32;
            // Distances are taken from pixel centres, and 21.5 allows one and a half pixels beyond
            // the radius of 20 for line width and rasterising.
            if (dx * dx + dy * dy > 21.5 * 21.5)
                ++outside;
        }
    }
    EXPECT_GT(lit, 100);
    EXPECT_EQ(outside, 0);
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));
}

}  // namespace
