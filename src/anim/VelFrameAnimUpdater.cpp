/*
 * Keeps the controller that plays a frame animation for an updater: every constructor creates one,
 * pausing maps onto stop and play, and attaching an animation shows the first key's value and
 * takes that key's time as the duration. The base advance only reports running and the base has no
 * value; subclasses compute both.
 */
#include "anim/VelFrameAnimUpdater.h"

#include <new>

VelFrameAnimUpdater::VelFrameAnimUpdater()
{
    createController();
}

VelFrameAnimUpdater::VelFrameAnimUpdater(uint16_t propertyId) : VelUpdater(propertyId)
{
    createController();
}

VelFrameAnimUpdater::VelFrameAnimUpdater(uint16_t propertyId, int32_t index) : VelUpdater(propertyId, index)
{
    createController();
}

VelFrameAnimUpdater::~VelFrameAnimUpdater()
{
    releaseController();
}

int32_t VelFrameAnimUpdater::advance(float)
{
    return AdvanceRunning;
}

void VelFrameAnimUpdater::reset()
{
    if (controller_)
        controller_->rewind();
}

int32_t VelFrameAnimUpdater::setPaused(bool paused)
{
    if (!controller_)
        return 1;
    const bool wasStopped = controller_->isStopped() != 0;
    if (paused)
        controller_->stop();
    else
        controller_->play();
    // Example: a playing controller told to pause gives 0, a change; pausing one that is already
    // stopped gives 1.
    return wasStopped == paused ? 1 : 0;
}

bool VelFrameAnimUpdater::isPaused() const
{
    return controller_ && controller_->isStopped();
}

void VelFrameAnimUpdater::setValueFromKey(uint32_t)
{
}

int32_t VelFrameAnimUpdater::setController(VelFrameAnimController* controller)
{
    if (controller == controller_.get())
        return 1;
    controller_.set(controller);
    return 0;
}

void VelFrameAnimUpdater::createController()
{
    auto* controller = new (std::nothrow) VelFrameAnimController;
    // Progress is switched on before the controller is handed to controller_.
    if (controller)
        controller->enableProgress();
    controller_ = VelRef<VelFrameAnimController>::adopt(controller);
}

int32_t VelFrameAnimUpdater::recreateController()
{
    createController();
    return 0;
}

void VelFrameAnimUpdater::setFrameAnim(VelFrameAnim* anim)
{
    // Without a controller, a new one is made only when there is an animation to attach; if that
    // allocation fails, the call has no effect.
    if (!controller_) {
        if (!anim)
            return;
        recreateController();
        if (!controller_)
            return;
    }
    controller_->setFrameAnim(anim);
    const uint32_t first = controller_->firstKeyIndex();
    setValueFromKey(first);
    setDuration(controller_->keyTimeAt(first));
}
