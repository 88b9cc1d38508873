/*
 * Keeps a texture frame in step with a frame animation. Each time the controller moves on, is
 * reset or is asked for a key, the frame id it reports is looked up in the held framer, and the
 * result becomes the value that the base updater hands to its targets. The framer is held by one
 * reference, taken through setFramer or createFramer and dropped by releaseFramer. The current
 * frame is only borrowed from that framer.
 */
#include "graphics/VelTextureFrameAnimUpdater.h"

#include <new>

#include "graphics/VelTextureAnimFrame.h"
#include "graphics/VelTextureAnimFramer.h"

VelTextureFrameAnimUpdater::VelTextureFrameAnimUpdater() : VelFrameAnimUpdater(kPropertyTextureFrame) {}

VelTextureFrameAnimUpdater::VelTextureFrameAnimUpdater(uint16_t propertyId) : VelFrameAnimUpdater(propertyId) {}

VelTextureFrameAnimUpdater::~VelTextureFrameAnimUpdater()
{
    // The frame belongs to the framer, so it is only forgotten here, never released.
    currentFrame_ = nullptr;
    releaseFramer();
}

int32_t VelTextureFrameAnimUpdater::advance(float dt)
{
    VelFrameAnimController* c = controller();
    if (!c || !framer_)
        return 0;
    const int32_t r = c->update(dt);
    // A code of 1 is reported as 0 with the frame unchanged. Only codes above 1 pick a new frame;
    // zero and negative codes pass through untouched.
    if (r == 1)
        return 0;
    if (r <= 0)
        return r;
    currentFrame_ = framer_->textureFrameAt(c->currentFrameId());
    return r;
}

void VelTextureFrameAnimUpdater::reset()
{
    VelFrameAnimUpdater::reset();
    if (!controller() || !framer_)
        return;
    // After the base reset, the frame for the controller's current id is picked again and pushed
    // to the targets at once, so they do not keep showing the frame from before the reset.
    currentFrame_ = framer_->textureFrameAt(controller()->currentFrameId());
    sendValueToTargets();
}

void VelTextureFrameAnimUpdater::setValueFromKey(uint32_t keyIndex)
{
    if (controller() && framer_)
        currentFrame_ = framer_->textureFrameAt(controller()->frameIdAt(keyIndex));
}

int8_t VelTextureFrameAnimUpdater::setFramer(VelTextureAnimFramer* framer)
{
    if (framer == framer_)
        return 1;
    VelTextureAnimFramer* old = framer_;
    // The new framer is retained before the old one is released. The early return for the same
    // framer keeps it from being released and retained again.
    framer_ = velRetain(framer);
    velRelease(old);
    return 0;
}

int8_t VelTextureFrameAnimUpdater::createFramer()
{
    releaseFramer();
    framer_ = new (std::nothrow) VelTextureAnimFramer;
    return framer_ ? 0 : -1;
}

void VelTextureFrameAnimUpdater::releaseFramer()
{
    velRelease(framer_);
    framer_ = nullptr;
}

void VelTextureFrameAnimUpdater::clearFramer()
{
    // Cleared first, so value() no longer hands out a frame taken from the framer being released.
    clearCurrentFrame();
    releaseFramer();
}
