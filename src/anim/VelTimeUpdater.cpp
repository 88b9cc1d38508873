/*
 * Implements the countdown. Every state change is forwarded to the owned progress, and afterwards
 * the progress's remaining time is copied into remaining_, which value() hands to targets. The
 * static starters all reach startInManager. Where a starter leaves something out, it fills in
 * loops 1, flags 0 and null target or callback. startInManager allocates without throwing and
 * passes the result to velStartUpdater.
 */
#include "anim/VelTimeUpdater.h"

#include <new>

#include "anim/VelUpdaterStart.h"

namespace {

constexpr uint16_t kTime = 15;

}  // namespace

VelTimeUpdater::VelTimeUpdater(uint32_t loops, uint8_t flags, float duration) : VelUpdater(kTime, 0)
{
    initProgress(loops, flags, duration);
}

void VelTimeUpdater::initProgress(uint32_t loops, uint8_t flags, float duration)
{
    // Seeded from the duration argument, not read back from the progress; later calls refresh it
    // from the progress.
    remaining_ = duration;
    progress_.init(velLoops16(loops), flags, duration);
}

int32_t VelTimeUpdater::advance(float dt)
{
    const int8_t r = progress_.update(dt);
    // Refreshed after every step so value() always matches the progress.
    remaining_ = progress_.remaining();
    return r;
}

void VelTimeUpdater::reset()
{
    progress_.reset();
    remaining_ = progress_.remaining();
}

int32_t VelTimeUpdater::setPaused(bool paused)
{
    const int8_t r = progress_.setPaused(paused);
    remaining_ = progress_.remaining();
    return r;
}

void VelTimeUpdater::setDuration(float seconds)
{
    // The speed scales the progress's own duration. Example: a duration of 2 with seconds 4 gives
    // speed 0.5, and with seconds 0 it gives speed 2.
    const float d = progress_.duration();
    // A zero duration would give speed 0: a timer that never fires.
    if (d == 0.0f)
        setSpeed(1.0f);
    else
        setSpeed(seconds > 0.0f ? d / seconds : d);
}

VelTimeUpdater* VelTimeUpdater::start(VelObject* target, float duration)
{
    return startInManager(nullptr, 1, 0, target, nullptr, nullptr, duration);
}

VelTimeUpdater* VelTimeUpdater::callAfter(VelObject* callbackObject, FinishCallback callback, float duration)
{
    // No target: the updater exists only to invoke the callback when the countdown ends.
    return startInManager(nullptr, 1, 0, nullptr, callbackObject, callback, duration);
}

VelTimeUpdater* VelTimeUpdater::startWithCallback(VelObject* target, VelObject* callbackObject,
                                                  FinishCallback callback, float duration)
{
    return startInManager(nullptr, 1, 0, target, callbackObject, callback, duration);
}

VelTimeUpdater* VelTimeUpdater::startLoopedWithCallback(uint32_t loops, uint8_t flags, VelObject* target,
                                                        VelObject* callbackObject, FinishCallback callback,
                                                        float duration)
{
    return startInManager(nullptr, loops, flags, target, callbackObject, callback, duration);
}

VelTimeUpdater* VelTimeUpdater::startInManager(VelObjectUpdateManager* manager, uint32_t loops, uint8_t flags,
                                               VelObject* target, VelObject* callbackObject,
                                               FinishCallback callback, float duration)
{
    // Nothrow allocation, so the result handed to velStartUpdater may be null.
    auto* updater = new (std::nothrow) VelTimeUpdater(loops, flags, duration);
    return velStartUpdater(updater, manager, target, callbackObject, callback);
}
