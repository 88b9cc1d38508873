/*
 * Draws text from the paged font fixture into the 64-pixel test window and reads pixels back.
 * SetUp pairs the GL fixture with a one-to-one pixel camera and a blue clear. Tests draw with
 * VelFont::drawText and compare colours at chosen points, and TearDown releases the font, camera
 * and matrix stack before checking that the font and texture registries are empty.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "TextTestUtil.h"
#include "app/VelDevice.h"
#include "graphics/VelDrawTextStyle.h"
#include "graphics/VelVertexArrayData.h"
#include "math/VelColor4F.h"
#include "scene/VelCamera.h"
#include "scene/VelMatrixStack.h"
#include "support/GLTestContext.h"
#include "text/VelFont.h"

using texttest::fixture;

namespace {

// A 64 x 64 pixel display with a current pixel-orthographic camera and a
// current matrix stack, cleared to blue.
class VelFontDrawTest : public veltest::GLTest {
protected:
    void SetUp() override
    {
        veltest::GLTest::SetUp();
        // Pixel scale 1 and a display the size of the window make one ortho unit one window pixel,
        // which the coordinates in the tests rely on.
        VelDevice::instance()->setPixelScale(1.0f);
        VelDevice::instance()->setDisplaySize(veltest::kGLWindowSize, veltest::kGLWindowSize);
        VelMatrixStack::createCurrent(VelMatrixStack::SaveModelview);
        VelCamera* camera = VelCamera::createCurrent(VelCamera::Kind2D, 0);
        ASSERT_NE(camera, nullptr);
        camera->setViewport(0, 0, veltest::kGLWindowSize, veltest::kGLWindowSize);
        camera->applyPixelOrtho();
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        ASSERT_EQ(VelFont::acquire(fixture("fonts/paged.vft").c_str(), &font), 0);
    }
    void TearDown() override
    {
        velRelease(font);
        VelCamera::releaseCurrent();
        VelMatrixStack::releaseCurrent();
        EXPECT_TRUE(fontRegistry.empty());
        EXPECT_TRUE(textureContainer().empty());
    }
    // The colour at (x, y) from the top-left, as 0..255.
    static std::vector<int> pixel(int x, int y)
    {
        unsigned char px[4];
        // readPixel counts rows from the bottom, so y is flipped: y 0 reads row 63.
        veltest::readPixel(x, veltest::kGLWindowSize - 1 - y, px);
        return {px[0], px[1], px[2]};
    }
    static void save(const char* path)
    {
        const int n = veltest::kGLWindowSize;
        std::vector<unsigned char> rgb(size_t(n * n * 3));
        glReadPixels(0, 0, n, n, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        if (FILE* f = std::fopen(path, "wb")) {
            std::fprintf(f, "P6\n%d %d\n255\n", n, n);
            // PPM rows run top down while GL rows run bottom up, so rows are written from the
            // last; no assertion reads the image.
            for (int y = n - 1; y >= 0; --y)
                std::fwrite(&rgb[size_t(y * n * 3)], 1, size_t(n * 3), f);
            std::fclose(f);
        }
    }

    VelFont* font = nullptr;
};

}  // namespace

TEST_F(VelFontDrawTest, ShadowOutlineAndFillLandWhereEachBelongs)
{
    const VelColor4F white(1, 1, 1, 1), black(0, 0, 0, 1), red(1, 0, 0, 1);
    VelDrawTextStyle style(VelDrawStyle::FillFlat, &white, VelDrawStyle::FlagShadow | VelDrawStyle::FlagOutline);
    style.setShadowShift(0.5f);  // 4 pixels of the 8-pixel line
    style.setOutlineSize(0.25f);  // 2 pixels
    style.setColorAt(VelDrawStyle::ColorShadow, &black);
    style.setColorAt(VelDrawStyle::ColorOutline, &red);
    VelStringU16 a("A", 0);  // a solid 8 x 8 glyph
    // The glyph covers 20..27 on both axes, the shadow shifted 4 covers 24..31, and the 2-pixel
    // outline makes a ring from 18 to 29; (16, 16) and (17, 30) fall outside all three.
    font->drawText(&a, 0, &style, nullptr, 20, 20);
    save("/tmp/textui_font_passes.ppm");
    EXPECT_EQ(pixel(23, 23), (std::vector<int>{255, 255, 255}));  // fill, drawn last
    EXPECT_EQ(pixel(20, 20), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(pixel(30, 30), (std::vector<int>{0, 0, 0}));        // shadow: down and right
    EXPECT_EQ(pixel(19, 23), (std::vector<int>{255, 0, 0}));      // outline ring, left
    EXPECT_EQ(pixel(23, 18), (std::vector<int>{255, 0, 0}));      // outline ring, above
    EXPECT_EQ(pixel(16, 16), (std::vector<int>{0, 0, 255}));      // untouched
    EXPECT_EQ(pixel(17, 30), (std::vector<int>{0, 0, 255}));
}

TEST_F(VelFontDrawTest, TheScratchGeometryIsEmptiedAndACacheKept)
{
    VelStringU16 ab("AB", 0);
    font->drawText(&ab, 0, nullptr, nullptr, 5, 5);
    // Without a cache the draw goes through the scratch geometry, which is left without vertices
    // and marked for rebuild.
    EXPECT_FALSE(font->scratchGeometry()->hasArray(VelVertexArrayData::SlotVertices));
    EXPECT_TRUE(font->scratchGeometry()->needsUpdate());
    EXPECT_EQ(pixel(6, 6), (std::vector<int>{255, 255, 255}));

    auto cache = VelRef<VelVertexArrayData>::adopt(new VelVertexArrayData());
    // With a cache the arrays are kept; the redraw below with other text reuses them unchanged
    // because nothing marks the cache for update.
    font->drawText(&ab, 0, nullptr, cache.get(), 5, 30);
    void* built = cache->attribData(VelVertexArrayData::SlotVertices);
    ASSERT_NE(built, nullptr);
    VelStringU16 other("BA", 0);
    font->drawText(&other, 0, nullptr, cache.get(), 5, 30);  // not marked: the same arrays, the old text
    EXPECT_EQ(cache->attribData(VelVertexArrayData::SlotVertices), built);
    // Both points lie inside the solid glyph drawn at (5, 30).
    EXPECT_EQ(pixel(6, 31), (std::vector<int>{255, 255, 255}));  // still 'A' first
    EXPECT_EQ(pixel(6, 32), (std::vector<int>{255, 255, 255}));
}

TEST_F(VelFontDrawTest, AFontWithoutAPageDrawsNothing)
{
    VelFont* plain = nullptr;
    ASSERT_EQ(VelFont::acquire(fixture("fonts/plain.vft").c_str(), &plain), 0);
    VelStringU16 text("aaaa", 0);
    // The row at y 5 stays blue after both draws: the paged font has no 'a' glyph and the plain
    // font has no page.
    font->drawText(&text, 0, nullptr, nullptr, 0, 0);  // paged font: no glyph 'a'
    plain->drawText(&text, 0, nullptr, nullptr, 0, 0);
    EXPECT_FALSE(plain->scratchGeometry()->hasArray(VelVertexArrayData::SlotVertices));
    for (int x = 0; x < 40; x += 5)
        EXPECT_EQ(pixel(x, 5), (std::vector<int>{0, 0, 255})) << x;
    velRelease(plain);
}
