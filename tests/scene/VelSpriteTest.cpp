/*
 * Exercises VelSprite2D and VelSprite3D: corner geometry from size and pivot, and texture
 * coordinates from pixel rectangles. It also covers colour and visibility set through numeric
 * message codes, 3D size scaling, and texture animation frames that change only what the sprite
 * has not fixed. Tests that touch textures set defaultTextureShareMode to 1 and restore it
 * afterwards. The SpriteGLTest fixture installs a fresh current camera so its tests can set a
 * pixel projection, draw and read pixels back. Afterwards it releases the camera and turns off the
 * GL state that drawing may have enabled.
 */
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <array>
#include <memory>

#include "graphics/VelTexture.h"
#include "graphics/VelTextureAnimFrame.h"
#include "math/VelColor4F.h"
#include "math/VelColorFloat.h"
#include "math/VelRect.h"
#include "scene/SceneTestUtil.h"
#include "scene/VelSprite2D.h"
#include "scene/VelSprite3D.h"

namespace {

// Compares one corner or texture coordinate with float tolerance.
void expectCorner(const VelPoint2F& p, float x, float y)
{
    EXPECT_FLOAT_EQ(p.x(), x);
    EXPECT_FLOAT_EQ(p.y(), y);
}

// Copies four floats so a whole colour compares in one EXPECT_EQ; c must point at four readable
// values.
std::array<float, 4> rgba(const float* c)
{
    return {c[0], c[1], c[2], c[3]};
}

// An RGBA texture with pixel storage of the given size and nothing uploaded.
VelRef<VelTexture> textureOfSize(int w, int h)
{
    auto t = VelRef<VelTexture>::adopt(new VelTexture);
    t->setFormatCode(VelTexture::FormatRGBA);
    t->allocatePixels(w, h);
    return t;
}

TEST(VelSpriteTest, GeometryFromSizeAndPivot)
{
    VelSprite2D sprite;
    sprite.setSize(100, 50);
    sprite.setPivot(0.5f, 0.5f);
    EXPECT_TRUE(sprite.isGeometryStale());
    sprite.refreshGeometry();
    // Pivot 0.5 on 100 x 50 centres the quad: x runs from -50 to 50 and y from 25 down to -25,
    // with corners going clockwise from the top-left.
    expectCorner(sprite.corners()[0], -50, 25);
    expectCorner(sprite.corners()[1], 50, 25);
    expectCorner(sprite.corners()[2], 50, -25);
    expectCorner(sprite.corners()[3], -50, -25);

    // Setting the size the sprite already has does not mark the geometry stale, and neither does
    // setSizeWH(10, 10); changing whether the pivot is fixed does.
    sprite.setSize(100, 50);
    EXPECT_FALSE(sprite.isGeometryStale());
    sprite.setSizeWH(10, 10);
    EXPECT_FALSE(sprite.isGeometryStale());
    sprite.setFixedPivot(true);
    EXPECT_TRUE(sprite.isGeometryStale());
}

TEST(VelSpriteTest, TexCoordsFromAPixelRectangle)
{
    uint8_t saved = defaultTextureShareMode;
    defaultTextureShareMode = 1;
    VelSprite2D sprite;
    const VelRectF rect(0, 0, 64, 32);
    // Fails with -1 while the sprite has no texture to measure the rectangle against.
    EXPECT_EQ(sprite.setTexCoordsFromPixelRect(&rect, false, true), -1);  // no texture
    auto texture = textureOfSize(256, 128);
    sprite.setTexture(texture.get());
    // The sprite holds its own reference, so the count is 2 until setTexture(nullptr) drops it
    // back to 1.
    EXPECT_EQ(texture->retainCount(), 2);
    EXPECT_EQ(sprite.setTexCoordsFromPixelRect(nullptr, false, true), -1);
    EXPECT_EQ(sprite.setTexCoordsFromPixelRect(&rect, false, true), 0);
    // On a 256 x 128 texture the 64 x 32 rectangle spans 64/256 = 0.25 in u and 32/128 = 0.25 in
    // v, measured down from the top, so v runs from 1 to 0.75.
    expectCorner(sprite.texCoord(0), 0, 1);
    expectCorner(sprite.texCoord(1), 0.25f, 1);
    expectCorner(sprite.texCoord(2), 0.25f, 0.75f);
    expectCorner(sprite.texCoord(3), 0, 0.75f);
    EXPECT_EQ(sprite.width(), 64.0f);
    EXPECT_EQ(sprite.height(), 32.0f);
    // Flipping both axes swaps corner 0 with corner 2.
    sprite.flipTexCoords(true, true);
    expectCorner(sprite.texCoord(0), 0.25f, 0.75f);
    expectCorner(sprite.texCoord(2), 0, 1);
    sprite.setWrapModes(9, 1);
    EXPECT_EQ(sprite.wrapMode(0), 3);
    EXPECT_EQ(sprite.wrapMode(1), 1);
    sprite.setTexture(nullptr);
    EXPECT_EQ(texture->retainCount(), 1);
    defaultTextureShareMode = saved;
}

TEST(VelSpriteTest, ColourAndVisibilityCodes)
{
    VelSprite2D noColour;
    // Setting alpha on a sprite with no colours gives it one white colour carrying that alpha.
    noColour.setAlpha(0.5f);
    ASSERT_EQ(noColour.colorMode(), VelSprite::ColorSingle);
    const float* c = noColour.colorAt(0);
    EXPECT_EQ(rgba(c), (std::array<float, 4>{1, 1, 1, 0.5f}));

    VelSprite2D coloured;
    const VelColor3F rgb(0.2f, 0.4f, 0.6f);
    // Message 10 with an RGB value sets a single colour with alpha 1; a null value leaves the mode
    // single, while setColorFrom3F(nullptr) leaves no colour at all.
    coloured.handleMessage(nullptr, 10, 0, &rgb);
    c = coloured.colorAt(7);  // out of range: the first colour
    EXPECT_EQ(rgba(c), (std::array<float, 4>{0.2f, 0.4f, 0.6f, 1}));
    coloured.handleMessage(nullptr, 10, 0, nullptr);
    EXPECT_EQ(coloured.colorMode(), VelSprite::ColorSingle);
    coloured.setColorFrom3F(nullptr);
    EXPECT_EQ(coloured.colorAt(0), nullptr);

    const int8_t toggle = -1;
    VelSprite base;
    VelSprite2D flat;
    VelSprite3D world;
    // Message 41 with -1 flips hidden, so two sends restore it; the loop checks the base class and
    // both subclasses.
    for (VelSprite* s : {&base, static_cast<VelSprite*>(&flat), static_cast<VelSprite*>(&world)}) {
        s->handleMessage(nullptr, 41, 0, &toggle);
        EXPECT_TRUE(s->isHidden()) << s->spriteKind();
        s->handleMessage(nullptr, 41, 0, &toggle);
        EXPECT_FALSE(s->isHidden()) << s->spriteKind();
    }
}

TEST(VelSpriteTest, ThreeDSpritesDivideSizesByTheirFactor)
{
    VelSprite3D sprite;
    const VelSize2F pixels(512, 256);
    // Message 4 gives a size in pixels that is divided by the scale factor: 512/256 = 2 and
    // 256/256 = 1. A factor of 128 rescales the same pixels to 4 x 2, and once the size is fixed a
    // factor of 64 changes nothing.
    sprite.handleMessage(nullptr, 4, 0, &pixels);
    EXPECT_EQ(sprite.width(), 2.0f);
    EXPECT_EQ(sprite.height(), 1.0f);
    EXPECT_TRUE(sprite.isGeometryStale());
    sprite.setScaleFactor(128);
    EXPECT_EQ(sprite.width(), 4.0f);
    EXPECT_EQ(sprite.height(), 2.0f);
    sprite.setFixedSize(true);
    sprite.setScaleFactor(64);
    EXPECT_EQ(sprite.width(), 4.0f);

    const float angle = 30;
    // Message 23 with 30 is expected to leave the rotation at (0, 30, 0).
    sprite.handleMessage(nullptr, 23, 0, &angle);
    ASSERT_NE(sprite.rotation(), nullptr);
    EXPECT_TRUE(sprite.rotation()->equals(VelPoint3F(0, 30, 0)));
}

TEST(VelSpriteTest, TextureFramesSetWhatIsNotFixed)
{
    uint8_t saved = defaultTextureShareMode;
    defaultTextureShareMode = 1;
    auto sheet = textureOfSize(128, 64);
    auto frame = std::make_unique<VelTextureAnimFrame>();
    frame->setTexture(sheet.get());
    frame->setTexCoord(0, 0, 1);
    frame->setTexCoord(1, 0.5f, 1);
    frame->setTexCoord(2, 0.5f, 0.5f);
    frame->setTexCoord(3, 0, 0.5f);
    frame->setPivot(0.5f, 0.25f);
    // Half of the 128 x 64 sheet in each direction gives a 64 x 32 frame.
    ASSERT_EQ(frame->pixelWidth(), 64);
    ASSERT_EQ(frame->pixelHeight(), 32);

    VelSprite2D free;
    // Message 39 with a frame: a sprite with nothing fixed takes the frame's pixel size, pivot,
    // texture and coordinates, and its geometry goes stale.
    free.handleMessage(nullptr, 39, 0, frame.get());
    EXPECT_EQ(free.size().width(), 64.0f);
    EXPECT_EQ(free.size().height(), 32.0f);
    EXPECT_EQ(free.pivotY(), 0.25f);
    EXPECT_EQ(free.texture(), sheet.get());
    expectCorner(free.texCoord(2), 0.5f, 0.5f);
    EXPECT_TRUE(free.isGeometryStale());

    auto own = textureOfSize(8, 8);
    VelSprite2D fixed;
    fixed.setFixedSize(true);
    fixed.setFixedPivot(true);
    fixed.setFixedTexture(true);
    fixed.setTexture(own.get());
    // With size, pivot and texture fixed, only the texture coordinates come from the frame; the
    // sprite keeps its own width, pivot 0 and 8 x 8 texture.
    fixed.handleMessage(nullptr, 39, 0, frame.get());
    EXPECT_EQ(fixed.size().width(), 16.0f);
    EXPECT_EQ(fixed.pivotY(), 0.0f);
    EXPECT_EQ(fixed.texture(), own.get());
    expectCorner(fixed.texCoord(1), 0.5f, 1);  // coordinates still follow

    VelSprite3D world;
    world.handleMessage(nullptr, 39, 0, frame.get());
    EXPECT_EQ(world.width(), 0.25f);  // 64 pixels over the factor 256
    defaultTextureShareMode = saved;
}

class SpriteGLTest : public veltest::SceneGLTest {
protected:
    // A new camera becomes current before each test, so applyPixelOrtho never works on a camera
    // left over from another test.
    void SetUp() override
    {
        SceneGLTest::SetUp();
        flat_ = VelRef<VelCamera>::adopt(new VelCamera);
        VelCamera::setCurrent(flat_.get());
    }
    void TearDown() override
    {
        // The current camera is released before the fixture drops its reference. Texturing and the
        // texture and colour arrays are turned off so one test's draw cannot leave them on for the
        // next.
        VelCamera::releaseCurrent();
        flat_.reset();
        glDisable(GL_TEXTURE_2D);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        SceneGLTest::TearDown();
    }
    VelRef<VelCamera> flat_;
};

TEST_F(SpriteGLTest, PixelProjectionPlacesAndDrawsTheSprite)
{
    // On a 1080-high viewport the top-origin y 300 becomes 780.
    VelDevice::instance()->setDisplaySize(1920, 1080);
    // Each setDisplaySize is followed by fitToDisplay and applyPixelOrtho so that the projection
    // matches the new size.
    flat_->fitToDisplay();
    flat_->applyPixelOrtho();
    VelSprite2D big;
    big.setSize(100, 50);
    big.setPivot(0.5f, 0.5f);
    big.setPosition(400, 300);
    EXPECT_EQ(flat_->convertY(big.positionY()), 780.0f);
    const float half = 0.5f;
    // Message 48 with 0.5 is expected to put the x position at half of the 1920 width, 960.
    big.handleMessage(nullptr, 48, 0, &half);
    EXPECT_EQ(big.positionX(), 960.0f);

    VelDevice::instance()->setDisplaySize(64, 64);
    flat_->fitToDisplay();
    flat_->applyPixelOrtho();
    clearFrame();
    VelSprite2D sprite;
    sprite.setSize(16, 16);
    sprite.setPivot(0.5f, 0.5f);
    sprite.setPosition(32, 32);
    sprite.setColor(1, 0, 0, 1);
    // Draws a red 16 x 16 square centred at (32, 32): the centre pixel is red, and (10, 10) lies
    // outside the square.
    sprite.draw();
    EXPECT_EQ(veltest::pixelAt(32, 32)[0], 255);
    EXPECT_EQ(veltest::pixelAt(10, 10)[0], 0);
    const auto after = veltest::glMatrixNow(GL_MODELVIEW_MATRIX);
    EXPECT_EQ(after[12], 0.0);  // restored by the push and pop
}

TEST_F(SpriteGLTest, TextureIsTheRightWayUpAndCornersCarryColours)
{
    defaultTextureShareMode = 1;
    VelDevice::instance()->setDisplaySize(64, 64);
    flat_->fitToDisplay();
    flat_->applyPixelOrtho();
    // 2 x 2, rows bottom first: bottom red, green; top blue, white.
    auto texture = textureOfSize(2, 2);
    const uint8_t red[4] = {255, 0, 0, 255}, green[4] = {0, 255, 0, 255};
    const uint8_t blue[4] = {0, 0, 255, 255}, white[4] = {255, 255, 255, 255};
    // Arguments are x then y, with y = 0 the bottom row, as the comment above lays out.
    texture->setPixelBytes(0, 0, red);
    texture->setPixelBytes(1, 0, green);
    texture->setPixelBytes(0, 1, blue);
    texture->setPixelBytes(1, 1, white);
    VelSprite2D sprite;
    sprite.setTexture(texture.get());
    sprite.resetTexCoords();
    sprite.setWrapModes(3, 3);
    sprite.setSize(64, 64);
    sprite.setPosition(0, 0);  // pivot (0, 0): top-left on the position
    clearFrame();
    sprite.draw();
    // Corner 0 (top-left of the screen) shows the image's top-left texel.
    const auto topLeft = veltest::pixelAt(4, 60);
    // Read-back y counts up from the bottom, so (4, 60) is near the top-left and must be blue,
    // while (60, 4) is near the bottom-right and must be green.
    EXPECT_EQ(topLeft[2], 255);
    EXPECT_EQ(topLeft[0], 0);
    const auto bottomRight = veltest::pixelAt(60, 4);
    EXPECT_EQ(bottomRight[1], 255);
    EXPECT_EQ(bottomRight[0], 0);

    VelSprite2D shaded;
    shaded.setSize(64, 64);
    // All four corners start white, and colorAt(0) hands back a writable pointer, so zeroing green
    // and blue makes corner 0 red while corner 2 stays white.
    shaded.setCornerColorsWhite();
    float* c0 = shaded.colorAt(0);
    c0[1] = c0[2] = 0;  // corner 0 red
    clearFrame();
    shaded.draw();
    const auto nearCorner0 = veltest::pixelAt(1, 62);
    EXPECT_GT(nearCorner0[0], 240);
    EXPECT_LT(nearCorner0[1], 20);
    const auto nearCorner2 = veltest::pixelAt(62, 1);
    EXPECT_GT(nearCorner2[1], 240);
}

}  // namespace
