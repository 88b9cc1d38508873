/*
 * Tests texture upload and drawing against a live GL context: format selection from bytes per
 * pixel, file-name suffix or an explicit code, refusal of bad codes and oversized images, filter,
 * wrap and environment state, sharing and pixel retention, orientation of drawn TGA files,
 * draw-style texture fills with their reference counts, and framebuffer grabs. TextureGL unbinds
 * the 2-D texture after each test and checks that no texture stayed in the container. TextureDraw
 * adds a 2-D pixel camera over the window, so rectangles are in window pixels, and switches client
 * arrays and texturing back off afterwards. Drawn results are read through pixelFromTop, which
 * turns top-based rows into GL's bottom-origin rows.
 */
#include <gtest/gtest.h>
#include <GL/gl.h>

#include <array>
#include <cjson/cJSON.h>
#include <string>
#include <vector>

#include "app/VelDevice.h"
#include "graphics/VelBlendMode.h"
#include "graphics/VelDrawStyle.h"
#include "graphics/VelFrameGrab.h"
#include "graphics/VelImage.h"
#include "graphics/VelPrimitiveDraw.h"
#include "graphics/VelTGA.h"
#include "graphics/VelTexture.h"
#include "graphics/VelTextureContainer.h"
#include "math/VelColor4F.h"
#include "scene/VelCamera.h"
#include "support/GLTestContext.h"
#include "graphics/TGATestFiles.h"

namespace {

using Pixel = std::array<int, 3>;

Pixel pixelFromTop(int x, int y)
{
    unsigned char rgba[4];
    // GL rows count from the bottom, so y 0 reads row kGLWindowSize - 1.
    veltest::readPixel(x, veltest::kGLWindowSize - 1 - y, rgba);
    return {rgba[0], rgba[1], rgba[2]};
}

// Within a few steps of linear filtering between texel centres.
void expectNear(const Pixel& got, const Pixel& want, int where)
{
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], 12) << "at " << where << " channel " << i;
}

GLint boundTexture()
{
    // Starts at -1 so a failed query cannot pass for texture 0.
    GLint name = -1;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    return name;
}

GLint levelParameter(GLenum which, GLint level = 0)
{
    GLint value = -1;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, which, &value);
    return value;
}

class TextureGL : public veltest::GLTest {
protected:
    void TearDown() override
    {
        glBindTexture(GL_TEXTURE_2D, 0);
        EXPECT_TRUE(textureContainer().empty()) << "a test leaked a texture";
    }
    veltest::TempDir dir_;
};

// code is the format asked of the loader, 0 letting it choose; storedCode is the code the texture
// reports after upload; the three flags say which GL component sizes must be nonzero.
struct FormatCase {
    const char* name;
    int bytesPerPixel;
    uint8_t code;
    uint8_t storedCode;
    bool red, alpha, luminance;
};

class TextureFormatTable : public TextureGL, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(TextureFormatTable, UploadsWithTheChosenFormat)
{
    const FormatCase& c = GetParam();
    const std::string path = dir_.file(c.name);
    // A 2 x 2 image with every byte 200, sized by the case's bytes per pixel.
    ASSERT_TRUE(veltest::writeTestTGA(path, 2, 2, c.bytesPerPixel,
                                      std::vector<uint8_t>(size_t(4 * c.bytesPerPixel), 200), false));
    VelTexture* t = nullptr;
    ASSERT_EQ(loadTextureWithMode(path.c_str(), &t, VelShareUpload, 0, c.code), 0) << c.name;
    EXPECT_EQ(t->formatCode(), c.storedCode);
    ASSERT_TRUE(t->isUploaded());
    EXPECT_FALSE(t->hasPixels()) << "uploading frees the pixels";
    EXPECT_EQ(boundTexture(), GLint(t->glName())) << "the texture stays bound";
    EXPECT_EQ(levelParameter(GL_TEXTURE_RED_SIZE) > 0, c.red) << c.name;
    EXPECT_EQ(levelParameter(GL_TEXTURE_ALPHA_SIZE) > 0, c.alpha) << c.name;
    EXPECT_EQ(levelParameter(GL_TEXTURE_LUMINANCE_SIZE) > 0, c.luminance) << c.name;
    velRelease(t);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, TextureFormatTable,
    ::testing::Values(FormatCase{"rgba.tga", 4, 0, 1, true, true, false},
                      FormatCase{"rgb.tga", 3, 0, 2, true, false, false},
                      FormatCase{"glow_alpha.tga", 1, 0, 5, false, true, false},
                      FormatCase{"glow.tga", 1, 0, 4, false, false, true},
                      FormatCase{"Glow_ALPHA.tga", 1, 0, 4, false, false, true},
                      FormatCase{"one_byte_as_rgba.tga", 1, 1, 1, true, true, false},
                      FormatCase{"rgb_as_alpha.tga", 3, 5, 5, false, true, false}));

TEST_F(TextureGL, TwoBytesChooseLuminanceAlpha)
{
    VelTexture t;
    // Allocating as luminance-alpha gives two bytes per pixel; resetting to the default code then
    // makes upload choose from that byte count and store the choice.
    t.setFormatCode(VelTexture::FormatLuminanceAlpha);
    ASSERT_EQ(t.allocatePixels(2, 2), 0);
    t.setFormatCode(VelTexture::FormatDefault);
    ASSERT_EQ(t.upload(false), 0);
    EXPECT_EQ(t.formatCode(), VelTexture::FormatLuminanceAlpha);
    EXPECT_GT(levelParameter(GL_TEXTURE_LUMINANCE_SIZE), 0);
    EXPECT_GT(levelParameter(GL_TEXTURE_ALPHA_SIZE), 0);
}

TEST_F(TextureGL, RefusedImagesKeepTheirPixelsAndGetNoName)
{
    VelTexture badCode;
    ASSERT_EQ(badCode.allocatePixels(2, 2), 0);
    // Codes above 5 are refused with -3 before any GL call, so no name is made and nothing is
    // bound.
    badCode.setFormatCode(9);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(badCode.upload(false), -3);
    EXPECT_EQ(badCode.glName(), 0u);
    EXPECT_EQ(boundTexture(), 0) << "no GL call for a code above 5";

    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    ASSERT_GT(maxSize, 0);
    VelTexture tooWide;
    // One texel wider than GL allows is refused the same way, keeping the pixels because they are
    // the only copy.
    ASSERT_EQ(tooWide.allocatePixels(maxSize + 1, 1), 0);
    EXPECT_EQ(tooWide.upload(false), -3);
    EXPECT_FALSE(tooWide.isUploaded());
    EXPECT_TRUE(tooWide.hasPixels()) << "the only copy of the pixels stays";
    EXPECT_EQ(tooWide.glName(), 0u);
    // No GL error means the size check happens before glTexImage is reached.
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // A texture that cannot upload refuses to bind with -5 and leaves texture 0 bound.
    EXPECT_EQ(tooWide.bind(), -5);
    EXPECT_EQ(boundTexture(), 0);

    // Through the loader the refusal is an upload failure.
    VelTexture* t = nullptr;
    // createTexture reports the refusal as -1 but still hands out the texture, which the caller
    // must release.
    EXPECT_EQ(createTexture("wide", &t, VelShareUpload, 0, maxSize + 1, 1, 0), -1);
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->hasPixels());
    velRelease(t);
}

TEST_F(TextureGL, UploadSetsFiltersWrapAndEnvironment)
{
    VelTexture plain;
    ASSERT_EQ(plain.allocatePixels(4, 4), 0);
    ASSERT_EQ(plain.upload(false), 0);
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &value);
    EXPECT_EQ(value, GL_REPEAT);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &value);
    EXPECT_EQ(value, GL_REPEAT);
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &value);
    EXPECT_EQ(value, GL_MODULATE);
    // Without the mipmap flag only level 0 exists, so level 1 reports width 0.
    EXPECT_EQ(levelParameter(GL_TEXTURE_WIDTH, 1), 0) << "no mipmap levels";
    // A second upload of a texture already on GL returns 1 without work.
    EXPECT_EQ(plain.upload(false), 1);

    VelTexture mip;
    mip.setFlags(VelTexture::FlagMipmapped | VelTexture::FlagKeepPixels);
    ASSERT_EQ(mip.allocatePixels(4, 4), 0);
    ASSERT_EQ(mip.upload(false), 0);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR_MIPMAP_NEAREST);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &value);
    EXPECT_EQ(value, GL_LINEAR);
    // A 4 x 4 image gets levels 4, 2 and 1, so level 2 is 1 texel wide.
    EXPECT_EQ(levelParameter(GL_TEXTURE_WIDTH, 2), 1) << "levels down to 1 x 1";
    EXPECT_TRUE(mip.hasPixels()) << "keep-pixels flag";

    const GLuint old = mip.glName();
    // Passing true uploads again even though the texture is on GL; this needs the kept pixels. GL
    // may reuse the old name, so the deleted-name check only runs when the name changed.
    ASSERT_EQ(mip.upload(true), 0);
    EXPECT_NE(mip.glName(), 0u);
    if (old != mip.glName()) {
        EXPECT_FALSE(glIsTexture(old));
    }
    EXPECT_EQ(mip.unload(), 0);
    // unload answers 0 when it deleted the GL texture and 2 when nothing was uploaded.
    EXPECT_EQ(mip.unload(), 2);
    EXPECT_FALSE(glIsTexture(old));
}

TEST_F(TextureGL, BindOfAnEmptyTextureFailsWithNothingBound)
{
    VelTexture loaded;
    ASSERT_EQ(loaded.allocatePixels(1, 1), 0);
    // Binding a texture that has pixels but no GL name still succeeds and binds a name.
    ASSERT_EQ(loaded.bind(), 0);
    EXPECT_NE(boundTexture(), 0);
    VelTexture empty;
    // The failed bind also unbinds the texture bound just before it.
    EXPECT_EQ(empty.bind(), -5);
    EXPECT_EQ(boundTexture(), 0);
}

TEST_F(TextureGL, SharingNeverDropsPixelsTheTextureKeepsItself)
{
    const std::string path = dir_.file("kept.tga");
    ASSERT_TRUE(veltest::writeSolidTGA(path, 1, 2, 3));
    VelTexture* owner = nullptr;
    // The owner keeps its pixels after upload because of the keep-pixels flag.
    ASSERT_EQ(loadTextureWithMode(path.c_str(), &owner, VelShareShareable | VelShareUpload,
                                  VelTexture::FlagShareable | VelTexture::FlagKeepPixels, 0),
              0);
    ASSERT_TRUE(owner->isUploaded());
    ASSERT_TRUE(owner->hasPixels());
    for (uint8_t mode : {uint8_t(VelShareShareable), uint8_t(VelShareShareable | VelShareUpload)}) {
        VelTexture* user = nullptr;
        // A load that finds the shared texture returns 1 instead of 0; neither sharing mode takes
        // the owner's pixels while the flag is set.
        ASSERT_EQ(loadTextureWithMode(path.c_str(), &user, mode, 0, 0), 1);
        EXPECT_TRUE(owner->hasPixels()) << "mode " << int(mode);
        velRelease(user);
    }
    // A texture without the flag loses them to a sharer that uploads.
    owner->setFlags(VelTexture::FlagShareable | VelTexture::FlagUploaded);
    VelTexture* user = nullptr;
    ASSERT_EQ(loadTextureWithMode(path.c_str(), &user, VelShareShareable | VelShareUpload, 0, 0), 1);
    EXPECT_FALSE(owner->hasPixels());
    velRelease(user);
    velRelease(owner);
}

TEST_F(TextureGL, TeardownUnloadsEveryTexture)
{
    // A stack texture is covered too: unloadAllTextures deletes its GL name even though it is
    // never released.
    VelTexture a;
    ASSERT_EQ(a.allocatePixels(1, 1), 0);
    ASSERT_EQ(a.upload(false), 0);
    const GLuint name = a.glName();
    unloadAllTextures();
    EXPECT_FALSE(a.isUploaded());
    EXPECT_FALSE(glIsTexture(name));
}

// A 2-D camera over the window; the quad drawn at the top-left.
class TextureDraw : public TextureGL {
protected:
    void SetUp() override
    {
        TextureGL::SetUp();
        // The display size and pixel ortho make one rectangle unit one window pixel.
        VelDevice::instance()->setDisplaySize(veltest::kGLWindowSize, veltest::kGLWindowSize);
        VelCamera::createCurrent(VelCamera::Kind2D, 0)->applyPixelOrtho();
        savedMode_ = defaultTextureShareMode;
    }
    void TearDown() override
    {
        defaultTextureShareMode = savedMode_;
        VelCamera::releaseCurrent();
        glDisable(GL_TEXTURE_2D);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        TextureGL::TearDown();
    }
    uint8_t savedMode_ = 0;
};

// Top-left red, top-right green, bottom-left blue, bottom-right white,
// each a 2 x 2 block so filtering and wrapping cannot blur the samples.
std::vector<uint8_t> quadrants(int bytesPerPixel)
{
    // Colours are RGBA; three bytes per pixel take the first three, four add the alpha.
    const uint8_t colours[4][4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    std::vector<uint8_t> out;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Each 2 x 2 block picks one colour: x 3, y 1 gives (1 / 2) * 2 + 3 / 2 = 1, green.
            const uint8_t* c = colours[(y / 2) * 2 + x / 2];
            out.insert(out.end(), c, c + bytesPerPixel);
        }
    }
    return out;
}

struct OrientationCase {
    int bytesPerPixel;
    bool topDown;
};

class TextureOrientation : public TextureDraw, public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(TextureOrientation, QuadrantsLandWhereThePictureHasThem)
{
    const OrientationCase& c = GetParam();
    const std::string path = dir_.file("quadrants.tga");
    ASSERT_TRUE(veltest::writeTestTGA(path, 4, 4, c.bytesPerPixel, quadrants(c.bytesPerPixel), c.topDown));
    VelTexture* t = nullptr;
    ASSERT_EQ(loadTexture(path.c_str(), &t), 0);
    // The 4 x 4 image drawn at 32 x 32 makes each texel 8 pixels, so samples at 4 and 27 sit deep
    // inside the 16-pixel colour blocks; x 40 lies outside the quad and shows the clear colour.
    VelPrimitiveDraw::drawTexture(VelRectF(0, 0, 32, 32), t, true);
    EXPECT_EQ(pixelFromTop(4, 4), (Pixel{255, 0, 0})) << "top-left";
    EXPECT_EQ(pixelFromTop(27, 4), (Pixel{0, 255, 0})) << "top-right";
    EXPECT_EQ(pixelFromTop(4, 27), (Pixel{0, 0, 255})) << "bottom-left";
    EXPECT_EQ(pixelFromTop(27, 27), (Pixel{255, 255, 255})) << "bottom-right";
    EXPECT_EQ(pixelFromTop(40, 4), (Pixel{0, 0, 0})) << "outside";
    velRelease(t);
}

INSTANTIATE_TEST_SUITE_P(Files, TextureOrientation,
                         ::testing::Values(OrientationCase{3, false}, OrientationCase{3, true},
                                           OrientationCase{4, false}, OrientationCase{4, true}));

TEST_F(TextureDraw, OddRowsNeedTheUnpackAlignment)
{
    // Rows of 9 bytes: without byte alignment GL would read them skewed.
    std::vector<uint8_t> pixels;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Columns red, green and blue; 3 pixels of 3 bytes make 9-byte rows, which GL's
            // default 4-byte unpack alignment would skew.
            const uint8_t c[3] = {uint8_t(x == 0 ? 255 : 0), uint8_t(x == 1 ? 255 : 0), uint8_t(x == 2 ? 255 : 0)};
            pixels.insert(pixels.end(), c, c + 3);
        }
    }
    const std::string path = dir_.file("odd.tga");
    ASSERT_TRUE(veltest::writeTestTGA(path, 3, 3, 3, pixels, false));
    VelTexture* t = nullptr;
    ASSERT_EQ(loadTextureWithMode(path.c_str(), &t, VelShareUpload, 0, 0), 0);
    VelPrimitiveDraw::drawTexture(VelRectF(0, 0, 48, 48), t, true);
    // 48 pixels over 3 texels put texel centres at 8, 24 and 40.
    for (int y : {8, 24, 40}) {
        expectNear(pixelFromTop(8, y), {255, 0, 0}, y);
        expectNear(pixelFromTop(24, y), {0, 255, 0}, y);
        expectNear(pixelFromTop(40, y), {0, 0, 255}, y);
    }
    velRelease(t);
}

TEST_F(TextureDraw, StyleTextureFillShowsTheTexture)
{
    const std::string path = dir_.file("q.tga");
    ASSERT_TRUE(veltest::writeTestTGA(path, 4, 4, 3, quadrants(3), false));
    VelTexture* t = nullptr;
    ASSERT_EQ(loadTexture(path.c_str(), &t), 0);
    VelDrawStyle style(VelDrawStyle::FillTexture, nullptr, t, 0);
    style.setBlendMode(VelBlendNone);
    // The style holds its own reference next to the loader's.
    EXPECT_EQ(t->retainCount(), 2);
    VelPrimitiveDraw::drawStyledRectangle(VelRectF(0, 0, 32, 32), &style, true);
    EXPECT_EQ(pixelFromTop(4, 4), (Pixel{255, 0, 0}));
    EXPECT_EQ(pixelFromTop(27, 27), (Pixel{255, 255, 255}));

    velRelease(t);
}

TEST_F(TextureDraw, FlatColourOverAWhiteTextureIsTheColour)
{
    const std::string path = dir_.file("white.tga");
    ASSERT_TRUE(veltest::writeSolidTGA(path, 255, 255, 255));
    VelTexture* t = nullptr;
    ASSERT_EQ(loadTexture(path.c_str(), &t), 0);
    const VelColor4F red(1, 0, 0, 1);
    VelDrawStyle style(VelDrawStyle::FillFlat | VelDrawStyle::FillTexture, &red, t, 0);
    style.setBlendMode(VelBlendNone);
    VelPrimitiveDraw::drawStyledRectangle(VelRectF(0, 0, 16, 16), &style, true);
    // The default modulate environment multiplies the flat red by white texels, leaving red.
    EXPECT_EQ(pixelFromTop(8, 8), (Pixel{255, 0, 0}));
    velRelease(t);
}

TEST_F(TextureDraw, TextureThatCannotUploadDrawsWhiteUntextured)
{
    VelTexture empty;
    VelDrawStyle style(VelDrawStyle::FillTexture, nullptr, &empty, 0);
    style.setBlendMode(VelBlendNone);
    // The green current colour must not show: a texture that cannot upload falls back to plain
    // white with texturing off.
    glColor4f(0, 1, 0, 1);
    VelPrimitiveDraw::drawStyledRectangle(VelRectF(0, 0, 16, 16), &style, true);
    EXPECT_EQ(pixelFromTop(8, 8), (Pixel{255, 255, 255}));
    EXPECT_EQ(boundTexture(), 0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
}

TEST(VelDrawStyleTexture, ReferencesFollowTheStyle)
{
    VelTexture* t = new VelTexture;
    VelTexture* u = new VelTexture;
    {
        VelDrawStyle style(VelDrawStyle::FillTexture, nullptr, t, 0);
        // The constructor retains the texture.
        EXPECT_EQ(t->retainCount(), 2);
        style.setTexture(t);
        EXPECT_EQ(t->retainCount(), 2) << "the same texture changes nothing";
        // A texture message swaps the texture, releasing t and retaining u.
        style.handleMessage(nullptr, VelDrawStyle::PropertyTexture, 0, u);
        EXPECT_EQ(style.texture(), u);
        EXPECT_EQ(t->retainCount(), 1);
        EXPECT_EQ(u->retainCount(), 2);
        style.handleMessage(nullptr, VelDrawStyle::PropertyTexture, 0, nullptr);
        EXPECT_EQ(style.texture(), u) << "a null value is ignored";

        VelDrawStyle copy;
        copy.copyFrom(&style);
        EXPECT_EQ(copy.texture(), u);
        VelDrawStyle* clone = style.clone();
        ASSERT_NE(clone, nullptr);
        EXPECT_EQ(clone->texture(), u);
        VelDrawStyle* pressed = style.stateStyleCreate(VelDrawStyle::StatePressed);
        ASSERT_NE(pressed, nullptr);
        EXPECT_EQ(pressed->texture(), u);
        // style, copy, clone and pressed each hold u: 1 + 4 = 5 references.
        EXPECT_EQ(u->retainCount(), 5);
        velRelease(clone);
        EXPECT_EQ(u->retainCount(), 4);
    }
    // The count falls from 4 to 1 with no release of pressed, so the pressed style's reference
    // ends with the scope too.
    EXPECT_EQ(u->retainCount(), 1) << "the destructors release";
    velRelease(u);
    velRelease(t);
}

TEST(VelDrawStyleTexture, FilesNameTheTextureByItsStem)
{
    VelTexture* t = new VelTexture;
    t->setName("panel.tga");
    VelDrawStyle style(VelDrawStyle::FillTexture, nullptr, t, 0);
    // A texture present wins over the stored name, and its name is written without the .tga
    // extension.
    style.setTextureName("older");
    cJSON* json = style.toJSON(false);
    const cJSON* name = cJSON_GetObjectItem(cJSON_GetObjectItem(json, "texture"), "texture_file_name");
    ASSERT_TRUE(cJSON_IsString(name));
    EXPECT_STREQ(name->valuestring, "panel");
    cJSON_Delete(json);

    cJSON* doc = cJSON_Parse(R"({"fill_mode": "texture", "texture": {"texture_file_name": "read"}})");
    ASSERT_EQ(style.fromJSON(doc), 0);
    cJSON_Delete(doc);
    // Reading a texture name releases the held texture, leaving the test's own single reference.
    EXPECT_EQ(style.texture(), nullptr) << "reading clears the texture";
    EXPECT_EQ(style.textureName(), "read");
    EXPECT_EQ(t->retainCount(), 1);
    json = style.toJSON(false);
    name = cJSON_GetObjectItem(cJSON_GetObjectItem(json, "texture"), "texture_file_name");
    ASSERT_TRUE(cJSON_IsString(name));
    EXPECT_STREQ(name->valuestring, "read");
    cJSON_Delete(json);
    velRelease(t);
}

TEST_F(TextureDraw, FrameGrabGivesBottomUpBlueGreenRed)
{
    glEnable(GL_SCISSOR_TEST);
    const float colours[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
    // Bottom-left red, bottom-right green, top-left blue, top-right white
    // around the point (32, 32).
    const int origins[4][2] = {{0, 0}, {32, 0}, {0, 32}, {32, 32}};
    for (int i = 0; i < 4; ++i) {
        glScissor(origins[i][0], origins[i][1], 32, 32);
        glClearColor(colours[i][0], colours[i][1], colours[i][2], 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    // Put back so later clears are black again.
    glClearColor(0, 0, 0, 0);

    VelImage* grab = grabFramebuffer(31, 31, 2, 2);
    ASSERT_NE(grab, nullptr);
    EXPECT_EQ(grab->bytesPerPixel(), 3);
    const std::vector<uint8_t> bytes(grab->pixels(), grab->pixels() + 12);
    // The grab is bottom row first and BGR: bottom-left red, bottom-right green, then top-left
    // blue and top-right white.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255}));
    VelColor4F c;
    ASSERT_EQ(grab->colorAtPixel(0, 0, &c), 0);
    EXPECT_TRUE(c.equals(1, 0, 0, 1)) << "sampling reads the grab's byte order";

    const std::string path = dir_.file("grab.tga");
    ASSERT_EQ(grab->saveTGA(path.c_str()), 0);
    uint32_t w = 0, h = 0;
    uint8_t bpp = 0;
    // Read back bottom row first, the file gives the same texels in RGB order; the buffer comes
    // from new[], hence delete[].
    uint8_t* back = readTGA(path, &w, &h, &bpp, kTGABottomRowFirst);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(back, back + 12),
              (std::vector<uint8_t>{255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}));
    delete[] back;
    velRelease(grab);

    VelImage* screen = grabScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->width(), uint32_t(veltest::kGLWindowSize));
    EXPECT_EQ(screen->height(), uint32_t(veltest::kGLWindowSize));
    velRelease(screen);
    // A zero-width grab returns null instead of an empty image.
    EXPECT_EQ(grabFramebuffer(0, 0, 0, 4), nullptr);
}

}  // namespace
