// The updater that owns a frame animation controller: the base of every
// key-frame updater (colours and points here, textures and meshes in
// graphics), which turn the controller's position into their value.
// Pausing stops the controller; resuming plays it again.
#pragma once

#include <cstdint>

#include "anim/VelFrameAnimController.h"
#include "app/VelUpdater.h"
#include "core/VelRef.h"

class VelFrameAnimUpdater : public VelUpdater {
public:
    // Each creates a controller that tracks its progress.
    VelFrameAnimUpdater();
    explicit VelFrameAnimUpdater(uint16_t propertyId);
    VelFrameAnimUpdater(uint16_t propertyId, int32_t index);
    ~VelFrameAnimUpdater() override;

    int32_t advance(float dt) override;
    // Rewinds the controller.
    void reset() override;
    // Stops the controller, or plays it: 0 when that changed its state,
    // 1 when it already was so (or there is no controller).
    int32_t setPaused(bool paused) override;
    bool isPaused() const override;
    // Sets the value from a key's numbers (or frame id), without
    // interpolation; the base has no value.
    virtual void setValueFromKey(uint32_t keyIndex);

    VelFrameAnimController* controller() const { return controller_.get(); }
    // 1 when it already is the controller; else replaces it (null allowed): 0.
    int32_t setController(VelFrameAnimController* controller);
    // A new tracking controller replaces the held one (null without memory).
    void createController();
    int32_t recreateController();
    void releaseController() { controller_.reset(); }

    // Plays the animation from its first key, showing that key's value.
    void setFrameAnim(VelFrameAnim* anim);
    VelFrameAnim* frameAnim() const { return controller_ ? controller_->frameAnim() : nullptr; }

private:
    VelRef<VelFrameAnimController> controller_;
};
