/*
 * Builds rotation updaters. Each constructor fills the held quaternion transition with axis,
 * loops, flags and angles and gives the updater its own run time in seconds. Every start operation
 * funnels into startLoopedWithCallback, which allocates one and hands it to velStartUpdater with
 * the target and an optional callback.
 */
#include "anim/VelQuaternion4FUpdater.h"

#include <new>

namespace {

// This is the value code given to the base for every updater built here.
constexpr uint16_t kRotationQuaternion = 28;

}  // namespace

// The transition keeps its default: the zero axis with both angles 0.
VelQuaternion4FUpdater::VelQuaternion4FUpdater() : VelTransitionUpdater(kRotationQuaternion, 0)
{
}

VelQuaternion4FUpdater::VelQuaternion4FUpdater(const VelPoint3F* axis, float seconds, float from, float to)
    : VelQuaternion4FUpdater(axis, 1, 0, seconds, from, to)
{
}

VelQuaternion4FUpdater::VelQuaternion4FUpdater(const VelPoint3F* axis, uint32_t loops, uint8_t flags,
                                               float seconds, float from, float to)
    : VelTransitionUpdater(kRotationQuaternion, 0)
{
    initTransition(axis, loops, flags, seconds, from, to);
}

void VelQuaternion4FUpdater::initTransition(const VelPoint3F* axis, uint32_t loops, uint8_t flags, float seconds,
                                            float from, float to)
{
    // The transition's progress takes the angle span as its duration, while the seconds go
    // separately to the updater, so run time and angle span are set independently.
    transition_.init(axis, velLoops16(loops), flags, from, to);
    setDuration(seconds);
}

VelQuaternion4FUpdater* VelQuaternion4FUpdater::start(const VelPoint3F* axis, VelObject* target, float seconds,
                                                      float from, float to)
{
    // One run, no flags and no callback.
    return startLoopedWithCallback(axis, target, 1, 0, nullptr, nullptr, seconds, from, to);
}

VelQuaternion4FUpdater* VelQuaternion4FUpdater::startWithCallback(const VelPoint3F* axis, VelObject* target,
                                                                  VelObject* callbackObject,
                                                                  FinishCallback callback, float seconds,
                                                                  float from, float to)
{
    // One run with no flags.
    return startLoopedWithCallback(axis, target, 1, 0, callbackObject, callback, seconds, from, to);
}

VelQuaternion4FUpdater* VelQuaternion4FUpdater::startLooped(const VelPoint3F* axis, VelObject* target,
                                                            uint32_t loops, uint8_t flags, float seconds,
                                                            float from, float to)
{
    // Loops and flags as given, with no callback.
    return startLoopedWithCallback(axis, target, loops, flags, nullptr, nullptr, seconds, from, to);
}

VelQuaternion4FUpdater* VelQuaternion4FUpdater::startLoopedWithCallback(const VelPoint3F* axis, VelObject* target,
                                                                        uint32_t loops, uint8_t flags,
                                                                        VelObject* callbackObject,
                                                                        FinishCallback callback, float seconds,
                                                                        float from, float to)
{
    // The allocation is nothrow, so a failure gives null, which velStartUpdater receives as it is.
    auto* updater = new (std::nothrow) VelQuaternion4FUpdater(axis, loops, flags, seconds, from, to);
    return velStartUpdater(updater, nullptr, target, callbackObject, callback);
}
