/*
 * Checks how a font file's texture page is loaded and shared. Glyph pixel rectangles become
 * fractions of the page, and fonts naming one page share a single texture. Page names that are
 * missing, or that lead out of the font's folder, are refused. Writing a font back turns the
 * fractions into whole pixels again. The fixture's acquire helper checks the result code and
 * adopts the font into a VelRef, so each test releases what it loaded when it ends.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "TextTestUtil.h"
#include "graphics/VelTexture.h"
#include "graphics/VelTextureContainer.h"
#include "support/GLTestContext.h"
#include "text/VelFont.h"

using texttest::fixture;

namespace {

class VelFontPageTest : public texttest::TextTest {
protected:
    // Checks the acquire result against expected and tags a failure with the path, then adopts
    // whatever pointer came back. On failure the pointer stays null, so the returned reference is
    // empty and a test can assert on it with EXPECT_FALSE.
    VelRef<VelFont> acquire(const std::string& path, int32_t expected = 0)
    {
        VelFont* font = nullptr;
        EXPECT_EQ(VelFont::acquire(path.c_str(), &font), expected) << path;
        return VelRef<VelFont>::adopt(font);
    }
    // Scratch directory for files a test writes, such as the foreign font and the rewritten copy.
    veltest::TempDir tmp;
};

}  // namespace

TEST_F(VelFontPageTest, TurnsGlyphRectanglesIntoTextureCoordinates)
{
    VelRef<VelFont> font = acquire(fixture("fonts/paged.vft"));
    ASSERT_TRUE(font && font->texture());
    // The page is 32 pixels wide, so B's rectangle from pixel 8 to 16 reads back as 0.25 to 0.5,
    // giving width 8 and texWidth 8 / 32 = 0.25.
    EXPECT_EQ(font->texture()->width(), 32u);
    EXPECT_EQ(font->texture()->formatCode(), VelTexture::FormatAlpha);
    const VelFontChar* b = font->glyphFor('B');
    ASSERT_NE(b, nullptr);
    EXPECT_FLOAT_EQ(b->left, 0.25f);
    EXPECT_FLOAT_EQ(b->right, 0.5f);
    EXPECT_FLOAT_EQ(b->top, 0.0f);
    EXPECT_FLOAT_EQ(b->bottom, 0.5f);
    EXPECT_EQ(b->width(), 8);
    EXPECT_FLOAT_EQ(b->texWidth(), 0.25f);
}

TEST_F(VelFontPageTest, FontsNamingOnePageShareItFlippedOnce)
{
    VelRef<VelFont> first = acquire(fixture("fonts/paged.vft"));
    VelRef<VelFont> second = acquire(fixture("fonts/paged_too.vft"));
    ASSERT_TRUE(first && second);
    VelTexture* page = first->texture();
    // The second font gets the very same texture object: one retain per font gives 2, and the
    // container holds a single entry.
    EXPECT_EQ(second->texture(), page);
    EXPECT_EQ(page->retainCount(), 2);
    EXPECT_EQ(textureContainer().size(), 1u);
    // Row 0 holds the image's top row: B's top row is lit, the next is not.
    uint8_t* pixel = nullptr;
    // (8, 0) is B's top-left pixel and is lit, while the pixel below it and (0, 15) are both dark.
    ASSERT_GE(page->pixelAddress(8, 0, &pixel), 0);
    EXPECT_EQ(*pixel, 255);
    ASSERT_GE(page->pixelAddress(8, 1, &pixel), 0);
    EXPECT_EQ(*pixel, 0);
    ASSERT_GE(page->pixelAddress(0, 15, &pixel), 0);
    EXPECT_EQ(*pixel, 0);
}

TEST_F(VelFontPageTest, RefusesAMissingOrForeignPage)
{
    // A page file that does not exist and a page name with ../ that leads out of the font's folder
    // both fail with -7, and neither leaves a texture in the container.
    EXPECT_FALSE(acquire(fixture("fonts/missing_page.vft"), -7));
    const std::string outside = tmp.file("outside.vft");
    std::ofstream(outside) << R"({"height": 8, "texture_file_name": "../fonts/paged"})";
    EXPECT_FALSE(acquire(outside, -7));
    EXPECT_TRUE(textureContainer().empty());
}

TEST_F(VelFontPageTest, WriterKeepsPixelsOfOddPageSizes)
{
    VelRef<VelFont> font = acquire(fixture("fonts/wide.vft"));
    ASSERT_TRUE(font);
    // Written beside a copy of its page, so the copy reads the same page.
    const std::string dir = tmp.path() + "/";
    // The page is copied next to the output because the rewritten font names its page without a
    // directory, and the copy must find it when read back.
    std::ifstream page(fixture("fonts/page100.tga"), std::ios::binary);
    std::ofstream(dir + "page100.tga", std::ios::binary) << page.rdbuf();
    ASSERT_EQ(font->writeToFile((dir + "wide.vft").c_str(), false), 0);
    std::ifstream written(dir + "wide.vft");
    const std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    // Coordinates are written as whole pixels. A's rectangle from 53 to 59 comes back with width 6
    // in the copy, and B's left edge survives as the same fraction, 0.03.
    EXPECT_NE(text.find("\"tex_coords\":[53,0,59,4]"), std::string::npos) << text;
    EXPECT_NE(text.find("\"texture_file_name\":\"page100\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"texture_pixel_format\":\"alpha\""), std::string::npos) << text;
    VelRef<VelFont> copy = acquire(dir + "wide.vft");
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->glyphFor('A')->width(), 6);
    EXPECT_FLOAT_EQ(copy->glyphFor('B')->left, 0.03f);
}
