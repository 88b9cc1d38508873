/*
 * Builds the 2-D and 3-D size updaters on top of the shared transition updater. Each constructor
 * passes its size code to the base and, when it is given endpoints, fills the owned transition and
 * then sets the speed from the requested seconds. For each size kind, the four static start
 * variants all lead to startLoopedWithCallback. Where a variant leaves something out, it fills in
 * loops 1, flags 0 and a null callback. That function allocates without throwing and hands the
 * result to velStartUpdater with a null manager.
 */
#include "anim/VelSizeUpdaters.h"

#include <new>

namespace {

constexpr uint16_t kSize2D = 4;
constexpr uint16_t kSize3D = 5;

}  // namespace

// The owned transition keeps its default state until initTransition is called.
VelSize2FUpdater::VelSize2FUpdater() : VelTransitionUpdater(kSize2D, 0)
{
}

// One run with no flags: the same as the full constructor with loops 1 and flags 0.
VelSize2FUpdater::VelSize2FUpdater(const VelSize2F* from, const VelSize2F* to, float seconds) : VelSize2FUpdater(from, to, 1, 0, seconds)
{
}

VelSize2FUpdater::VelSize2FUpdater(const VelSize2F* from, const VelSize2F* to, uint32_t loops, uint8_t flags, float seconds)
    : VelTransitionUpdater(kSize2D, 0)
{
    // Goes through initTransition, so construction and later re-initialisation follow the same
    // order.
    initTransition(from, to, loops, flags, seconds);
}

void VelSize2FUpdater::initTransition(const VelSize2F* from, const VelSize2F* to, uint32_t loops, uint8_t flags, float seconds)
{
    transition_.init(from, to, velLoops16(loops), flags);
    // Must follow init, because setDuration derives the speed from the transition's own duration;
    // called first, it would scale against the previous duration.
    setDuration(seconds);
}

VelSize2FUpdater* VelSize2FUpdater::start(VelSize2F from, VelSize2F to, VelObject* target, float seconds)
{
    // Each shorter start form fills in the defaults and forwards, so all of them share one
    // allocation and start path.
    return startLoopedWithCallback(from, to, target, 1, 0, nullptr, nullptr, seconds);
}

VelSize2FUpdater* VelSize2FUpdater::startWithCallback(VelSize2F from, VelSize2F to, VelObject* target, VelObject* callbackObject,
                                             FinishCallback callback, float seconds)
{
    return startLoopedWithCallback(from, to, target, 1, 0, callbackObject, callback, seconds);
}

VelSize2FUpdater* VelSize2FUpdater::startLooped(VelSize2F from, VelSize2F to, VelObject* target, uint32_t loops, uint8_t flags,
                                       float seconds)
{
    return startLoopedWithCallback(from, to, target, loops, flags, nullptr, nullptr, seconds);
}

VelSize2FUpdater* VelSize2FUpdater::startLoopedWithCallback(VelSize2F from, VelSize2F to, VelObject* target, uint32_t loops,
                                                   uint8_t flags, VelObject* callbackObject,
                                                   FinishCallback callback, float seconds)
{
    // The nothrow allocation yields null rather than throwing when memory runs out, and the result
    // goes to velStartUpdater either way.
    auto* updater = new (std::nothrow) VelSize2FUpdater(&from, &to, loops, flags, seconds);
    // A null manager selects the current one, as in every start form here.
    return velStartUpdater(updater, nullptr, target, callbackObject, callback);
}

// Same construction as the 2-D updater, with the 3-D size code.
VelSize3FUpdater::VelSize3FUpdater() : VelTransitionUpdater(kSize3D, 0)
{
}

VelSize3FUpdater::VelSize3FUpdater(const VelSize3F* from, const VelSize3F* to, float seconds) : VelSize3FUpdater(from, to, 1, 0, seconds)
{
}

VelSize3FUpdater::VelSize3FUpdater(const VelSize3F* from, const VelSize3F* to, uint32_t loops, uint8_t flags, float seconds)
    : VelTransitionUpdater(kSize3D, 0)
{
    initTransition(from, to, loops, flags, seconds);
}

void VelSize3FUpdater::initTransition(const VelSize3F* from, const VelSize3F* to, uint32_t loops, uint8_t flags, float seconds)
{
    // Transition first, then duration, for the same reason as in the 2-D updater.
    transition_.init(from, to, velLoops16(loops), flags);
    setDuration(seconds);
}

VelSize3FUpdater* VelSize3FUpdater::start(VelSize3F from, VelSize3F to, VelObject* target, float seconds)
{
    return startLoopedWithCallback(from, to, target, 1, 0, nullptr, nullptr, seconds);
}

VelSize3FUpdater* VelSize3FUpdater::startWithCallback(VelSize3F from, VelSize3F to, VelObject* target, VelObject* callbackObject,
                                             FinishCallback callback, float seconds)
{
    return startLoopedWithCallback(from, to, target, 1, 0, callbackObject, callback, seconds);
}

VelSize3FUpdater* VelSize3FUpdater::startLooped(VelSize3F from, VelSize3F to, VelObject* target, uint32_t loops, uint8_t flags,
                                       float seconds)
{
    return startLoopedWithCallback(from, to, target, loops, flags, nullptr, nullptr, seconds);
}

VelSize3FUpdater* VelSize3FUpdater::startLoopedWithCallback(VelSize3F from, VelSize3F to, VelObject* target, uint32_t loops,
                                                   uint8_t flags, VelObject* callbackObject,
                                                   FinishCallback callback, float seconds)
{
    // Nothrow allocation, as in the 2-D form.
    auto* updater = new (std::nothrow) VelSize3FUpdater(&from, &to, loops, flags, seconds);
    return velStartUpdater(updater, nullptr, target, callbackObject, callback);
}
