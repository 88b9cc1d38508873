// Plays a texture animation: at each key change it picks the frame of the
// key's frame id from a texture framer and hands the frame itself to its
// targets (code 39 by default), which sprites turn into their texture and
// coordinates. Holds its framer by one reference.
#pragma once

#include <cstdint>

#include "anim/VelFrameAnimUpdater.h"

class VelTextureAnimFrame;
class VelTextureAnimFramer;

class VelTextureFrameAnimUpdater : public VelFrameAnimUpdater {
public:
    static constexpr uint16_t kPropertyTextureFrame = 39;

    VelTextureFrameAnimUpdater();
    explicit VelTextureFrameAnimUpdater(uint16_t propertyId);
    ~VelTextureFrameAnimUpdater() override;

    // 0 without a framer or inside a key; else the controller's code with
    // the current key's frame picked.
    int32_t advance(float dt) override;
    void reset() override;
    const void* value() const override { return currentFrame_; }
    void setValueFromKey(uint32_t keyIndex) override;
    virtual VelTextureAnimFrame* currentFrame() const { return currentFrame_; }
    virtual void clearCurrentFrame() { currentFrame_ = nullptr; }

    VelTextureAnimFramer* framer() const { return framer_; }
    // 1 when it already is the framer; else swaps (retaining): 0.
    int8_t setFramer(VelTextureAnimFramer* framer);
    // A new empty framer: 0, or -1 without memory.
    int8_t createFramer();
    void releaseFramer();
    void clearFramer();

private:
    VelTextureAnimFramer* framer_ = nullptr;
    VelTextureAnimFrame* currentFrame_ = nullptr;
};
