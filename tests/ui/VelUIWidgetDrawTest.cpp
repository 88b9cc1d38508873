/*
 * Draws real toolkit widgets into the shared 64 x 64 GL window and checks single pixel colours
 * against fixed RGB triples. SetUp resets the focus holder, the current theme and the device
 * metrics, creates a current matrix stack and a 2D camera, clears to blue and makes a root view
 * covering the window. Each test hangs widgets under that root through uitest::adopt, calls draw()
 * to lay out and render the tree, and samples with pixel(), which takes top-down coordinates.
 * TearDown drops the root, the font and the camera, then expects the font registry and texture
 * container to be empty, so every font or texture a test acquires must be released by then.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "UITestSupport.h"
#include "app/VelDevice.h"
#include "graphics/VelDrawTextStyle.h"
#include "graphics/VelVertexArrayData.h"
#include "math/VelColor4F.h"
#include "scene/VelMatrixStack.h"
#include "support/GLTestContext.h"
#include "ui/VelUIBitmapImage.h"
#include "ui/VelUIButton.h"
#include "ui/VelUICycleButton.h"
#include "ui/VelUILabel.h"
#include "ui/VelUIVectorImage.h"

namespace {

// The shared 64 x 64 window with a pixel-orthographic camera and a
// current matrix stack, cleared to blue; the widget fixture's checks.
class VelUIWidgetDrawTest : public veltest::GLTest {
protected:
    void SetUp() override
    {
        // The base fixture's setup runs before any GL state is set here.
        veltest::GLTest::SetUp();
        // Focus and theme are process-wide, so they are cleared to keep a previous test's choices
        // from reaching this one.
        VelUIView::releaseFocusHolder();
        VelUITheme::releaseCurrent();
        // A pixel scale of 1 and a display the size of the window make one view unit one window
        // pixel, which the pixel coordinates in the tests rely on.
        VelDevice::instance()->setPixelScale(1.0f);
        VelDevice::instance()->setDisplaySize(veltest::kGLWindowSize, veltest::kGLWindowSize);
        VelMatrixStack::createCurrent(VelMatrixStack::SaveModelview);
        VelCamera* camera = VelCamera::createCurrent(VelCamera::Kind2D, 0);
        ASSERT_NE(camera, nullptr);
        camera->setViewport(0, 0, veltest::kGLWindowSize, veltest::kGLWindowSize);
        camera->applyPixelOrtho();
        // Blue is the background: any pixel no widget touches reads kBlue.
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        root = VelRef<VelUIView>::adopt(new VelUIView(VelRectF(0, 0, 64, 64)));
    }
    void TearDown() override
    {
        // The root goes first so its widgets drop their fonts and textures before the registries
        // are checked below.
        root.reset();
        velRelease(font);
        VelCamera::releaseCurrent();
        VelMatrixStack::releaseCurrent();
        // Leak checks: a font or texture still held by anything fails the test here.
        EXPECT_TRUE(fontRegistry.empty());
        EXPECT_TRUE(textureContainer().empty());
    }
    void draw()
    {
        // The loop repeats while layoutTree() returns true, but never more than ten passes, so a
        // layout that keeps reporting changes cannot hang the test.
        for (int i = 0; i < 10 && root->layoutTree(); ++i) {
        }
        root->drawTree(nullptr, nullptr, VelUIView::StateNormal);
    }
    static std::vector<int> pixel(int x, int y)
    {
        unsigned char px[4];
        // glReadPixels rows count from the bottom, so y is flipped: a test's y = 0 reads window
        // row 63.
        veltest::readPixel(x, veltest::kGLWindowSize - 1 - y, px);
        // Alpha is dropped so the result compares directly with the three-component constants.
        return {px[0], px[1], px[2]};
    }
    static void save(const char* path)
    {
        const int n = veltest::kGLWindowSize;
        // One RGB byte triple per pixel: 64 * 64 * 3 = 12288 bytes.
        std::vector<unsigned char> rgb(size_t(n * n * 3));
        glReadPixels(0, 0, n, n, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        // If the file cannot be opened the dump is skipped; no check depends on it.
        if (FILE* f = std::fopen(path, "wb")) {
            // Binary PPM header: width, height and the maximum channel value.
            std::fprintf(f, "P6\n%d %d\n255\n", n, n);
            // GL returns the bottom row first, so rows are written from the last one back to put
            // the top of the window first in the file.
            for (int y = n - 1; y >= 0; --y)
                std::fwrite(&rgb[size_t(y * n * 3)], 1, size_t(n * 3), f);
            std::fclose(f);
        }
    }

    VelRef<VelUIView> root;
    // Set by tests that acquire a font and released in TearDown.
    VelFont* font = nullptr;
};

const std::vector<int> kRed{255, 0, 0}, kGreen{0, 255, 0}, kWhite{255, 255, 255}, kBlue{0, 0, 255};

}  // namespace

// Both buttons share one text style whose pressed-state sub-style is red; only the second button
// is put in the pressed state, so the same text draws white in one and red in the other.
TEST_F(VelUIWidgetDrawTest, LabelInAPressedButtonUsesThePressedStyle)
{
    ASSERT_EQ(VelFont::acquire(uitest::fixture("fonts/paged.vft").c_str(), &font), 0);
    const VelColor4F white(1, 1, 1, 1), red(1, 0, 0, 1);
    auto style = VelRef<VelDrawTextStyle>::adopt(new VelDrawTextStyle(VelDrawStyle::FillFlat, &white));
    style->stateStyleCreate(VelUIView::StatePressed)->setColor(&red);
    auto* normal = uitest::adopt(root.get(), new VelUIButton(VelRectF(4, 4, 40, 8), VelUIButton::HasTitle));
    auto* pressed = uitest::adopt(root.get(), new VelUIButton(VelRectF(4, 30, 40, 8), VelUIButton::HasTitle));
    for (VelUIButton* button : {normal, pressed}) {
        button->titleLabel()->setFont(font);
        button->titleLabel()->setTextStyle(style.get());
        button->titleLabel()->setText("AB", 0);
    }
    // Only this button changes state; the shared style must pick its colour per button at draw
    // time.
    pressed->setState(VelUIView::StatePressed);
    draw();
    save("/tmp/textui_widgets_label.ppm");
    // The same offset into the first glyph of each label: white in the normal button, red in the
    // pressed one.
    EXPECT_EQ(pixel(6, 6), kWhite);
    EXPECT_EQ(pixel(6, 32), kRed);
    EXPECT_EQ(pixel(14, 4), kWhite);  // B: its top row lit
    EXPECT_EQ(pixel(14, 6), kBlue);                                    // and nothing below it
    // Past the end of the two glyphs the blue clear colour shows through.
    EXPECT_EQ(pixel(30, 6), kBlue);
}

// A tint recolours a bitmap and a vector whose data has no colours of its own, but a vector that
// carries colours keeps them, and a vector with no height draws nothing.
TEST_F(VelUIWidgetDrawTest, PicturesTakeTheTintUnlessTheyCarryColours)
{
    const VelColor4F red(1, 0, 0, 1);
    VelTexture* texture = nullptr;
    ASSERT_EQ(loadTexture(uitest::fixture("uidata/data/textures/wide.tga").c_str(), &texture), 0);
    auto* bitmap = uitest::adopt(root.get(), new VelUIBitmapImage(VelRectF(2, 2, 20, 10)));
    bitmap->setTexture(texture);
    // The creator's reference is dropped here; the test relies on the first image holding its own
    // reference, so the texture stays valid for the second setTexture below.
    velRelease(texture);
    bitmap->setTintColor(&red);
    auto* plain = uitest::adopt(root.get(), new VelUIBitmapImage(VelRectF(2, 14, 20, 10)));
    plain->setTexture(texture);

    VelRef<VelVertexArrayData> box = VelRef<VelVertexArrayData>::adopt(new VelVertexArrayData());
    VelRef<VelVertexArrayData> green = VelRef<VelVertexArrayData>::adopt(new VelVertexArrayData());
    ASSERT_GE(box->loadFromFile(uitest::fixture("uidata/data/vectors/box.vva").c_str()), 0);
    ASSERT_GE(green->loadFromFile(uitest::fixture("uidata/data/vectors/green_box.vva").c_str()), 0);
    auto* tinted = uitest::adopt(root.get(), new VelUIVectorImage(VelRectF(30, 2, 20, 10)));
    tinted->setVectorData(box.get());
    tinted->setTintColor(&red);
    auto* coloured = uitest::adopt(root.get(), new VelUIVectorImage(VelRectF(30, 20, 40, 40)));
    coloured->setVectorData(green.get());
    coloured->setTintColor(&red);
    auto* flat = uitest::adopt(root.get(), new VelUIVectorImage(VelRectF(2, 40, 20, 20)));
    auto line = VelRef<VelVertexArrayData>::adopt(new VelVertexArrayData());
    ASSERT_GE(line->loadFromFile(uitest::fixture("uidata/data/vectors/flat.vva").c_str()), 0);
    flat->setVectorData(line.get());  // no height: nothing drawn
    draw();
    save("/tmp/textui_widgets_pictures.ppm");
    // The tinted bitmap reads red, while the same texture without a tint reads white at the
    // matching point.
    EXPECT_EQ(pixel(5, 5), kRed);
    EXPECT_EQ(pixel(5, 17), kWhite);
    // The tinted vector box with no colours in its data takes the red tint.
    EXPECT_EQ(pixel(35, 5), kRed);
    EXPECT_EQ(pixel(40, 30), kGreen);   // scaled by 2: 40 x 20 from (30, 20)
    EXPECT_EQ(pixel(40, 45), kBlue);    // below its 20 points
    // Inside the flat image's frame nothing was drawn, so the background remains.
    EXPECT_EQ(pixel(5, 45), kBlue);
}

// A cycle button with no icon must still draw the label of its item.
TEST_F(VelUIWidgetDrawTest, CycleButtonWithoutIconDrawsItsItem)
{
    ASSERT_EQ(VelFont::acquire(uitest::fixture("fonts/paged.vft").c_str(), &font), 0);
    auto* cycle = uitest::adopt(root.get(), new VelUICycleButton(VelRectF(10, 10, 40, 8)));
    ASSERT_EQ(cycle->icon(), nullptr);
    cycle->label()->setFont(font);
    cycle->addItem("A", 0);
    draw();
    // Inside the glyph of "A"; further right, past the single glyph, the background remains.
    EXPECT_EQ(pixel(12, 12), kWhite);
    EXPECT_EQ(pixel(22, 12), kBlue);
}
