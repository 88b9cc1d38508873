// The launcher's moving decoration: the butterfly's wing strokes and the
// light sprites drifting up (layer 0) and down (layer 1) the screen.
#include "anim/VelPointUpdaters.h"
#include "anim/VelTimeUpdater.h"
#include "app/VelDevice.h"
#include "demo/Launcher.h"
#include "demo/PartSupport.h"
#include "graphics/VelBlendMode.h"
#include "graphics/VelTexture.h"
#include "scene/VelSprite2D.h"

namespace {

constexpr uint16_t kSpriteY = 18;

}  // namespace

void Launcher::flapWings(int32_t phase)
{
    // Any nonzero phase is passed as true.
    ProcessorButterfly::startWingPhase(this, phase != 0,
                                       static_cast<VelUpdater::FinishCallback>(&Launcher::onWingPauseFinished));
}

void Launcher::onWingPauseFinished(int32_t, VelUpdater* updater)
{
    // Phase 1 follows the opening pause and phase 0 follows any other pause, so strokes keep
    // alternating through this callback.
    flapWings(updater && updater->index() == kOpeningPauseIndex ? 1 : 0);
}

void Launcher::spawnGlowSprite(uint32_t layer)
{
    // Sprites need the texture, and only layers 0 and 1 exist.
    if (!glowTexture_ || layer > 1)
        return;
    const VelDevice* device = VelDevice::instance();
    const VelSize2F display = device ? device->displaySizeInPoints() : VelSize2F(0, 0);
    // The side is 15% to 25% of the display diagonal: a 1600 by 1200 point display has a diagonal
    // of 2000, giving a side of 300 to 500.
    float side = display.diagonal() * sharedFloatBetween(0.15f, 0.25f);
    float grey = sharedFloatBetween(0.03f, 0.1f);
    float duration = sharedFloatBetween(1.5f, 4.5f);
    const float x = sharedFloatBetween(0.0f, display.width());
    // Starting half a side beyond one edge and ending half a side beyond the other makes each
    // sprite enter and leave fully off screen.
    float from = -side / 2.0f;
    float to = display.height() + side / 2.0f;
    // Layer 1 runs the opposite way, half the size, 60% as bright and 1.5 times as slow.
    if (layer == 1) {
        duration *= 1.5f;
        std::swap(from, to);
        side /= 2.0f;
        grey *= 0.6f;
    }

    VelSprite2D* sprite = new (std::nothrow) VelSprite2D();
    if (!sprite)
        return;
    sprite->setPivot(0.5f, 0.5f);
    sprite->setSize(side, side);
    sprite->setColor(grey, grey, grey, 1.0f);
    sprite->setPosition(x, from);
    sprite->setTexture(glowTexture_.get());
    sprite->resetTexCoordsFlipped();
    VelPoint1FUpdater* drift = VelPoint1FUpdater::startWithCallback(
        kSpriteY, sprite, this, static_cast<VelUpdater::FinishCallback>(&Launcher::onGlowSpriteFinished), duration,
        from, to);
    // Without a running updater the sprite would never finish, so it is released and not tracked.
    if (!drift) {
        velRelease(sprite);
        return;
    }
    // The updater's index carries the layer so the finish callback knows which list to search.
    drift->setIndex(int32_t(layer));
    // The list keeps the creation reference until onGlowSpriteFinished releases it.
    glowSprites_[layer].push_back(sprite);
}

void Launcher::onGlowSpriteFinished(int32_t, VelUpdater* updater)
{
    // Only indexes 0 and 1 name a layer; anything else is ignored.
    if (!updater || updater->index() < 0 || updater->index() > 1)
        return;
    const uint32_t layer = uint32_t(updater->index());
    std::vector<VelSprite2D*>& sprites = glowSprites_[layer];
    VelObject* finished = updater->targetAt(0);
    // The finished sprite is found by its updater's first target, removed and released; then one
    // replacement is spawned while the layer is under kMaxGlowSprites.
    for (size_t i = 0; i < sprites.size(); ++i) {
        if (sprites[i] != finished)
            continue;
        VelSprite2D* sprite = sprites[i];
        sprites.erase(sprites.begin() + std::ptrdiff_t(i));
        velRelease(sprite);
        break;
    }
    if (sprites.size() < kMaxGlowSprites)
        spawnGlowSprite(layer);
}

void Launcher::fillGlowLayers()
{
    // Each call adds at most one sprite per layer, and the timer is rescheduled until both layers
    // are full.
    for (uint32_t layer = 0; layer < 2; ++layer)
        if (glowSprites_[layer].size() < kMaxGlowSprites)
            spawnGlowSprite(layer);
    if (glowSprites_[0].size() < kMaxGlowSprites || glowSprites_[1].size() < kMaxGlowSprites)
        VelTimeUpdater::callAfter(this, static_cast<VelUpdater::FinishCallback>(&Launcher::onFillGlowLayers),
                                  kGlowSpawnInterval);
}

void Launcher::onFillGlowLayers(int32_t, VelUpdater*)
{
    fillGlowLayers();
}

void Launcher::drawGlowSprites(double dt)
{
    if (glowSprites_[0].empty() && glowSprites_[1].empty())
        return;
    applyBlendMode(3);
    // By index: a sprite's update may finish its drift and change the layer.
    for (auto& layer : glowSprites_) {
        for (size_t i = 0; i < layer.size(); ++i) {
            VelSprite2D* sprite = layer[i];
            sprite->update(this, dt);
            sprite->draw();
        }
    }
}
