/*
 * Checks that bitmap and vector image views place their drawn rectangle inside the frame, with and
 * without keeping the aspect ratio. It also checks that they resize to their picture only when
 * wrap flags are set, and that texture coordinates come out in a fixed corner order. Each view is
 * built without a parent, placed with layoutTree, and read back through imageRect, frame,
 * texCoords and naturalSize.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "graphics/VelVertexArrayData.h"
#include "support/RectExpect.h"
#include "ui/VelUIBitmapImage.h"
#include "ui/VelUIVectorImage.h"

using namespace VelViewFlags;

namespace {

class VelUIImageTest : public uitest::WidgetTest {};

// Loads a vertex array fixture by name from uidata/data/vectors/. A negative loadFromFile result
// is recorded as a non-fatal failure, but the data is still returned.
VelRef<VelVertexArrayData> vectors(const char* name)
{
    auto data = VelRef<VelVertexArrayData>::adopt(new VelVertexArrayData());
    EXPECT_GE(data->loadFromFile(uitest::fixture(std::string("uidata/data/vectors/") + name).c_str()), 0);
    return data;
}

}  // namespace

TEST_F(VelUIImageTest, BitmapFitsTheContentBox)
{
    VelRef<VelTexture> texture = blankTexture(64, 32);
    VelUIBitmapImage image(VelRectF(10, 20, 100, 100));
    image.setTexture(texture.get());
    image.layoutTree();
    // The 64 x 32 texture scales by 100 / 64 to 100 x 50, which fits the 100 x 100 box. It is
    // centred vertically, so y is 20 + (100 - 50) / 2 = 45.
    veltest::expectRect(image.imageRect(), 10, 45, 100, 50);
    image.setKeepsAspect(false);
    image.layoutTree();
    veltest::expectRect(image.imageRect(), 10, 20, 100, 100);
    EXPECT_FALSE(image.sizeToFit());  // no wrap flags

    VelUIBitmapImage wrapped(VelRectF(0, 0, 5, 5), VelUIImage::KeepAspect, wrapWidth | wrapHeight);
    wrapped.setTexture(texture.get());
    // The first call grows the 5 x 5 frame to the texture's 64 x 32 and reports the change. The
    // second call finds nothing to change and returns false.
    EXPECT_TRUE(wrapped.sizeToFit());
    veltest::expectRect(wrapped.frame(), 0, 0, 64, 32);
    EXPECT_FALSE(wrapped.sizeToFit());
    VelUIBitmapImage empty(VelRectF(0, 0, 5, 5), VelUIImage::KeepAspect, wrapWidth);
    // A wrapping image with no texture has nothing to fit to.
    EXPECT_FALSE(empty.sizeToFit());
}

TEST_F(VelUIImageTest, TextureCoordinatesFollowTheCornerOrder)
{
    VelUIBitmapImage image;
    EXPECT_EQ(image.texCoords(), nullptr);
    const VelRectF quarter(0, 0, 0.5f, 0.5f);
    // Clearing the flag first lets the check below show that setting texture coordinates does not
    // ask for layout.
    image.setNeedsLayout(false);
    image.setTexCoordsFromRect(&quarter);
    ASSERT_NE(image.texCoords(), nullptr);
    // Four u, v pairs, one per corner, starting at (x, y + height) of the rect: (0, 0.5), then
    // (0.5, 0.5), (0.5, 0), (0, 0).
    const float expected[8] = {0, 0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(image.texCoords()[i], expected[i]) << i;
    EXPECT_FALSE(image.needsLayout());
    image.setTexCoords(0.1f, 0.2f, 0.3f, 0.4f);
    // The first corner pairs the first and fourth arguments, just as the rect form starts at (x, y
    // + height).
    EXPECT_EQ(image.texCoords()[0], 0.1f);
    EXPECT_EQ(image.texCoords()[1], 0.4f);
    image.setTexCoordsFromRect(nullptr);
    EXPECT_EQ(image.texCoords(), nullptr);
}

TEST_F(VelUIImageTest, VectorImageScalesItsNaturalSize)
{
    VelRef<VelVertexArrayData> box = vectors("box.vva");  // reaches (20, 10)
    VelUIVectorImage image(VelRectF(5, 5, 40, 40));
    image.setVectorData(box.get());
    EXPECT_EQ(image.naturalSize().width(), 20.0f);
    EXPECT_EQ(image.naturalSize().height(), 10.0f);
    image.layoutTree();
    // Unlike the bitmap above, which was centred, the vector rect keeps the top-left of the
    // content box.
    veltest::expectRect(image.imageRect(), 5, 5, 40, 20);  // scale 2 from the content origin
    image.setKeepsAspect(false);
    image.layoutTree();
    veltest::expectRect(image.imageRect(), 5, 5, 40, 40);

    VelUIVectorImage wrapped(VelRectF(), VelUIImage::KeepAspect, wrapWidth | wrapHeight);
    wrapped.setVectorData(box.get());
    // Starting from an empty frame, the wrapped view takes the data's natural 20 x 10.
    EXPECT_TRUE(wrapped.sizeToFit());
    veltest::expectRect(wrapped.frame(), 0, 0, 20, 10);
    wrapped.setVectorData(nullptr);
    // Clearing the data drops the natural size back to zero.
    EXPECT_EQ(wrapped.naturalSize().width(), 0.0f);
}
