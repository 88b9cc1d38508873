// The title's film look: flicker tables, scratch frames and their random
// showings, the missing-texture cases, and the vignette's blending.

#include <gtest/gtest.h>
#include <GL/gl.h>

#include <cmath>

#include "core/VelRef.h"
#include "demo/SetupReport.h"
#include "demo/TitleOverlays.h"
#include "graphics/VelTexture.h"
#include "math/VelRandomizer.h"
#include "scene/SceneTestUtil.h"

namespace {

// A w by h RGBA texture, white throughout, with one alpha for every pixel; the overlay tests read
// only that alpha.
VelRef<VelTexture> texture(int w, int h, uint8_t alpha = 255)
{
    auto t = VelRef<VelTexture>::adopt(new VelTexture);
    t->setFormatCode(VelTexture::FormatRGBA);
    t->allocatePixels(w, h);
    const uint8_t white[4] = {255, 255, 255, alpha};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->setPixelBytes(x, y, white);
    return t;
}

class TitleOverlaysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Kept here and put back in TearDown, since the share mode is global.
        saved_ = defaultTextureShareMode;
        defaultTextureShareMode = 1;  // no GL upload
        // Seeds the shared sequence, so the scratch showings below repeat from run to run.
        VelRandomizer::initShared(true, 3);
        vignette_ = texture(4, 4);
        scratches_ = texture(1024, 256);
    }
    void TearDown() override
    {
        VelRandomizer::releaseShared();
        defaultTextureShareMode = saved_;
    }
    uint8_t saved_ = 0;
    // The fixture's report serves tests that build once. Tests that loop make a new report for
    // each case, so misses do not add up across cases.
    SetupReport report_{"title"};
    VelRef<VelTexture> vignette_, scratches_;
};

TEST_F(TitleOverlaysTest, FlickerCyclesThroughBothTables)
{
    TitleOverlays o;
    o.start();
    // 0.5625 is the page height for a width of 1, matching 720 / 1280; the sprites below must come
    // out 1 by 0.5625.
    o.build(0.5625f, vignette_.get(), scratches_.get(), report_);
    EXPECT_EQ(report_.misses(), 0u);
    // Five steps; ten frames check that frame 5 starts over at the first entry.
    const float veil[] = {0, 0.03f, 0.06f, 0.09f, 0.045f};
    const float vignette[] = {0.97f, 0.98f, 0.99f, 1.0f, 0.98f};
    for (int frame = 0; frame < 10; ++frame) {
        o.stepFlicker();
        EXPECT_EQ(o.veil()->colorAt(0)[3], veil[frame % 5]) << frame;
        EXPECT_EQ(o.vignette()->colorAt(0)[3], vignette[frame % 5]) << frame;
    }
    for (VelSprite2D* s : {o.veil(), o.vignette()}) {
        EXPECT_EQ(s->width(), 1.0f);
        EXPECT_EQ(s->height(), 0.5625f);
    }
}

TEST_F(TitleOverlaysTest, ScratchFramesAndShowings)
{
    TitleOverlays o;
    o.start();
    o.build(0.5625f, vignette_.get(), scratches_.get(), report_);
    for (int i = 0; i < 8; ++i) {
        VelSprite2D* s = o.scratch(i);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->isHidden());
        // Scratch i takes the i-th eighth of the texture across: corners 0 and 3 at i/8, corners 1
        // and 2 at (i+1)/8, with v running from 0 to 1.
        EXPECT_FLOAT_EQ(s->texCoordU(0), i / 8.0f);
        EXPECT_FLOAT_EQ(s->texCoordU(1), (i + 1) / 8.0f);
        EXPECT_FLOAT_EQ(s->texCoordU(2), (i + 1) / 8.0f);
        EXPECT_FLOAT_EQ(s->texCoordU(3), i / 8.0f);
        EXPECT_EQ(s->texCoordV(0), 0.0f);
        EXPECT_EQ(s->texCoordV(2), 1.0f);
    }
    int shown = 0;
    // About one frame in three shows a scratch, so 3000 frames should give close to 1000 showings,
    // within 90 either way.
    for (int frame = 0; frame < 3000; ++frame) {
        o.updateScratches(0.5625f);
        int visible = 0;
        for (int i = 0; i < 8; ++i) {
            VelSprite2D* s = o.scratch(i);
            if (s->isHidden())
                continue;
            ++visible;
            EXPECT_EQ(i, o.scratchIndex());
            const float alpha = s->colorAt(0)[3];
            // Alpha, width scale and position each stay inside the ranges checked, with the
            // position inside the page.
            EXPECT_TRUE(alpha >= 0.05f && alpha < 0.9f);
            EXPECT_TRUE(s->scaleX() >= 0.1f && s->scaleX() < 1.8f);
            EXPECT_TRUE(s->positionX() >= 0 && s->positionX() < 1);
            EXPECT_TRUE(s->positionY() >= 0 && s->positionY() < 0.5625f);
        }
        ASSERT_LE(visible, 1);
        shown += visible;
    }
    EXPECT_NEAR(shown / 3000.0, 1.0 / 3, 0.03);
}

TEST_F(TitleOverlaysTest, MissingTexturesLeaveTheirOverlaysOut)
{
    const struct {
        bool vignette, scratches, zeroWidth;
        uint32_t misses;
    } cases[] = {{false, true, false, 1}, {true, false, false, 1}, {true, true, true, 1}, {false, false, false, 2}};
    // Never allocated, so its width is 0.
    auto empty = VelRef<VelTexture>::adopt(new VelTexture);
    for (const auto& c : cases) {
        SetupReport report("title");
        TitleOverlays o;
        o.start();
        o.build(0.5625f, c.vignette ? vignette_.get() : nullptr,
                c.zeroWidth ? empty.get() : (c.scratches ? scratches_.get() : nullptr), report);
        EXPECT_EQ(report.misses(), c.misses);
        EXPECT_EQ(o.vignette() != nullptr, c.vignette);
        EXPECT_NE(o.veil(), nullptr);
        const bool scratches = c.scratches && !c.zeroWidth;
        EXPECT_EQ(o.scratch(0) != nullptr, scratches);
        if (!scratches) {
            // No draws at all: the sequence stays where it was.
            VelRandomizer::initShared(true, 11);
            const int32_t first = VelRandomizer::shared()->nextRaw();
            VelRandomizer::initShared(true, 11);
            o.updateScratches(0.5625f);
            EXPECT_EQ(VelRandomizer::shared()->nextRaw(), first);
        }
    }
}

class TitleOverlaysGLTest : public veltest::SceneGLTest {};

TEST_F(TitleOverlaysGLTest, VignetteDarkensByItsAlphaOnly)
{
    // Textures go to GL here, since drawing needs them uploaded.
    defaultTextureShareMode = 0;
    const struct {
        uint8_t alpha;
        int low, high;
    } cases[] = {{0, 120, 136}, {255, 0, 8}};
    for (const auto& c : cases) {
        SetupReport report("title");
        auto vignette = texture(2, 2, c.alpha);
        TitleOverlays o;
        o.start();
        o.build(1.0f, vignette.get(), nullptr, report);
        o.stepFlicker();  // veil 0, vignette 0.97
        glClearColor(0.5f, 0.5f, 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        camera_->applyUnitOrtho();
        o.draw();
        glDisable(GL_BLEND);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        const auto p = veltest::pixelAt(32, 32);
        EXPECT_GE(p[0], c.low) << int(c.alpha);
        EXPECT_LE(p[0], c.high) << int(c.alpha);
        // Drawing must leave depth testing on and smooth shading, as the scene's other drawing
        // expects.
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        GLint shade = 0;
        glGetIntegerv(GL_SHADE_MODEL, &shade);
        EXPECT_EQ(shade, GL_SMOOTH);
    }
}

// The vignette and a veil above 0 go in one pass: every flicker step must
// darken as the two multiplied layers do, and leave the texture stage as
// the other drawing expects it.
TEST_F(TitleOverlaysGLTest, VignetteAndVeilDarkenAsTwoLayers)
{
    defaultTextureShareMode = 0;
    for (const uint8_t texel : {uint8_t(0), uint8_t(128), uint8_t(255)}) {
        SetupReport report("title");
        auto vignette = texture(2, 2, texel);
        TitleOverlays o;
        o.start();
        o.build(1.0f, vignette.get(), nullptr, report);
        for (int step = 0; step < TitleOverlays::kFlickerSteps; ++step) {
            o.stepFlicker();
            glClearColor(0.5f, 0.5f, 0.5f, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            // Read before drawing, so the expectation starts from the grey the clear actually
            // produced, 127 or 128.
            const int grey = veltest::pixelAt(32, 32)[0];
            camera_->applyUnitOrtho();
            o.draw();
            glDisable(GL_BLEND);
            // Light kept through the two multiplied layers. With a texel of 128 and step alphas of
            // 0.98 and 0.03: (1 - 0.98 * 128 / 255) * (1 - 0.03) = 0.493, so a grey of 128 becomes
            // 63.
            const double keep = (1.0 - TitleOverlays::kVignetteAlpha[step] * texel / 255.0) *
                                (1.0 - TitleOverlays::kVeilAlpha[step]);
            EXPECT_NEAR(veltest::pixelAt(32, 32)[0], std::lround(grey * keep), 2)
                << "texel alpha " << int(texel) << ", step " << step;
            GLint mode = 0;
            glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
            // The texture stage must be back in modulate mode after every draw.
            EXPECT_EQ(mode, GL_MODULATE);
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        }
        // The vignette keeps this frame's alpha for the next draw.
        EXPECT_EQ(o.vignette()->colorAt(0)[3], TitleOverlays::kVignetteAlpha[TitleOverlays::kFlickerSteps - 1]);
    }
}

}  // namespace
