/*
 * Builds, animates and draws the title's old-film overlays. build makes the veil, vignette and
 * scratch sprites once. Each frame, stepFlicker sets the veil and vignette alphas from two
 * five-step tables, and updateScratches hides the last scratch and may place a new one from the
 * seeded randomizer. draw then multiplies the vignette and veil over the frame, in one pass when
 * both apply, and alpha-blends any shown scratch. start must come before updateScratches, which
 * does nothing without a randomizer.
 */
#include "demo/TitleOverlays.h"

#include <GL/gl.h>

#include <new>

#include "demo/SetupReport.h"
#include "graphics/VelBlendMode.h"
#include "graphics/VelTexture.h"

// Step i of the flicker pairs kVeilAlpha[i] with kVignetteAlpha[i]; at step 0 the veil is clear,
// so draw skips it that frame.
const float TitleOverlays::kVeilAlpha[kFlickerSteps] = {0.0f, 0.03f, 0.06f, 0.09f, 0.045f};
const float TitleOverlays::kVignetteAlpha[kFlickerSteps] = {0.97f, 0.98f, 0.99f, 1.0f, 0.98f};

namespace {

VelRef<VelSprite2D> newSprite()
{
    // Null when allocation fails; every caller here checks before use.
    return VelRef<VelSprite2D>::adopt(new (std::nothrow) VelSprite2D);
}

}  // namespace

TitleOverlays::TitleOverlays() = default;

TitleOverlays::~TitleOverlays() = default;

void TitleOverlays::start()
{
    // A fresh randomizer on the fixed seed, so each start replays the same run of scratches.
    random_ = VelRef<VelRandomizer>::adopt(new (std::nothrow) VelRandomizer(kSeed));
    scratchIndex_ = -1;
    flickerIndex_ = 0;
}

void TitleOverlays::build(float inverseAspect, VelTexture* vignette, VelTexture* scratches, SetupReport& report)
{
    veil_ = newSprite();
    if (veil_) {
        veil_->setPosition(0, 0);
        veil_->setSize(1, inverseAspect);
        veil_->setColor(0, 0, 0, 0);
    }
    // Drawn multiplied, an untextured black sprite would blacken the frame.
    vignette_.reset();
    if (!vignette) {
        report.miss("no vignette texture");
    } else if ((vignette_ = newSprite())) {
        vignette_->setTexture(vignette);
        vignette_->resetTexCoords();
        vignette_->setWrapModes(1, 1);
        vignette_->setPosition(0, 0);
        vignette_->setSize(1, inverseAspect);
        vignette_->setColor(0, 0, 0, 1);
    }
    haveScratches_ = false;
    for (auto& s : scratches_)
        s.reset();
    // A width of 0 is refused because f below divides by it.
    if (!scratches || scratches->width() == 0) {
        report.miss("no scratch texture");
        return;
    }
    // Each scratch takes a slice of u width f. With a 1024 × 256 texture, f = 256 · 0.5 / 1024 =
    // 0.125, so the eight slices cover u from 0 to 1.
    const float f = float(scratches->height()) * 0.5f / float(scratches->width());
    for (int i = 0; i < kScratches; ++i) {
        VelRef<VelSprite2D> s = newSprite();
        if (!s)
            continue;
        s->setTexture(scratches);
        s->setPivot(0.5f, 0.5f);
        // Corners 0 and 1 take v 0 and corners 3 and 2 take v 1, each spanning u from i·f to
        // (i+1)·f.
        s->setTexCoord(0, float(i) * f, 0);
        s->setTexCoord(1, float(i) * f + f, 0);
        s->setTexCoord(3, float(i) * f, 1);
        s->setTexCoord(2, float(i) * f + f, 1);
        s->setColorWhite();
        s->setSize(0.05f, 0.1f);
        // All start hidden; updateScratches shows at most one of them per frame.
        s->setHidden(1);
        scratches_[i] = s;
    }
    haveScratches_ = true;
}

void TitleOverlays::updateScratches(float inverseAspect)
{
    if (!haveScratches_ || !random_)
        return;
    if (scratchIndex_ >= 0 && scratches_[scratchIndex_])
        scratches_[scratchIndex_]->setHidden(1);
    // The range holds more negative values than sprite indices, and a negative draw leaves no
    // scratch shown for this frame.
    scratchIndex_ = int8_t(random_->nextIntBetween(-16, 8));
    if (scratchIndex_ < 0)
        return;
    // All five values are drawn before the sprite's null check, so a missing sprite does not shift
    // the sequence for later frames.
    const float x = random_->nextFloat();
    const float y = random_->nextFloatUpTo(inverseAspect);
    const float scale = random_->nextFloatBetween(0.1f, 1.8f);
    const float rotation = random_->nextFloatUpTo(360);
    const float alpha = random_->nextFloatBetween(0.05f, 0.9f);
    VelSprite2D* s = scratches_[scratchIndex_].get();
    if (!s)
        return;
    s->setHidden(0);
    s->setPosition(x, y);
    s->setScaleUniform(scale);
    s->setRotation(rotation);
    s->setAlpha(alpha);
}

void TitleOverlays::stepFlicker()
{
    if (veil_)
        veil_->setAlpha(kVeilAlpha[flickerIndex_]);
    if (vignette_)
        vignette_->setAlpha(kVignetteAlpha[flickerIndex_]);
    // Wraps after the last step: index 4 goes back to 0.
    flickerIndex_ = int8_t((flickerIndex_ + 1) % kFlickerSteps);
}

void TitleOverlays::draw()
{
    glShadeModel(GL_FLAT);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // Multiply mode: with a black source, the frame keeps 1 − alpha of itself.
    applyBlendMode(4);
    // A clear veil multiplies the frame by one: a full-screen pass for
    // nothing.
    const float* veilColor = veil_ ? veil_->colorAt(0) : nullptr;
    const float veilAlpha = veilColor ? veilColor[3] : 0.0f;
    if (vignette_ && veilAlpha > 0.0f) {
        drawVignetteWithVeil(veilAlpha);
    } else {
        if (vignette_)
            vignette_->draw();
        if (veilAlpha > 0.0f)
            veil_->draw();
    }
    // Scratches go on with ordinary alpha blending, after the multiplied layers.
    applyBlendMode(2);
    for (const auto& s : scratches_)
        if (s && !s->isHidden())
            s->draw();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glShadeModel(GL_SMOOTH);
}

void TitleOverlays::drawVignetteWithVeil(float veilAlpha)
{
    // Both layers are black and multiply the frame: the vignette keeps
    // 1 - a*t of it (a its alpha, t the texel's), the veil 1 - v. Together
    // that is 1 - A with A = c*t + v*(1 - t) and c = 1 - (1 - a)(1 - v),
    // which the texture stage interpolates: one full-screen pass, not two.
    const float* color = vignette_->colorAt(0);
    const float a = color ? color[3] : 1.0f;
    const float constant[4] = {0.0f, 0.0f, 0.0f, 1.0f - (1.0f - a) * (1.0f - veilAlpha)};
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PRIMARY_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_INTERPOLATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_CONSTANT);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, GL_PRIMARY_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_ALPHA, GL_TEXTURE);
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);
    // The primary alpha now carries v, the constant carries c and the texel carries t, so
    // interpolation gives c·t + v·(1 − t). With a = 0.98 and v = 0.03, c = 1 − 0.02·0.97 = 0.9806.
    vignette_->setAlpha(veilAlpha);
    vignette_->draw();
    // Puts back the vignette's own alpha for the next flicker step and draw.
    vignette_->setAlpha(a);
    // The texture stage's defaults again.
    const float clear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, clear);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, GL_PREVIOUS);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_ALPHA, GL_CONSTANT);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PREVIOUS);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}
