/*
 * Builds the one-float, 2-D and 3-D point updaters and the start operations for each. Each
 * constructor gives the base updater a fixed code (1, 2 or 3). When it also gets endpoints, loops
 * and seconds, it initialises the owned transition and then sets the duration. Every start
 * operation allocates with nothrow new and goes through startWithCode, which puts the caller's
 * property id in place of the constructor's code before velStartUpdater attaches the target,
 * callback and manager. The one-float and 3-D start operations all lead to startInManager, while
 * the 2-D ones all lead to startLoopedWithCallback, which passes a null manager.
 */
#include "anim/VelPointUpdaters.h"

#include <new>

namespace {

// Started updaters carry the caller's propertyId instead, so these codes remain only on updaters
// built without a start operation.
constexpr uint16_t kValue = 1;
constexpr uint16_t kPosition2D = 2;
constexpr uint16_t kPosition3D = 3;

// The start core with the code replaced before target and callback are set.
template <typename U>
U* startWithCode(U* updater, VelObjectUpdateManager* manager, uint16_t propertyId, VelObject* target,
                 VelObject* callbackObject, VelUpdater::FinishCallback callback)
{
    // A failed nothrow allocation arrives as null, skips the id and is passed on unchanged, so the
    // start operation answers whatever velStartUpdater gives for null.
    if (updater)
        updater->setPropertyId(propertyId);
    return velStartUpdater(updater, manager, target, callbackObject, callback);
}

}  // namespace

// The transition is left for a later initTransition call.
VelPoint1FUpdater::VelPoint1FUpdater() : VelTransitionUpdater(kValue, 0)
{
}

// A single run with flags 0, the same defaults the non-looped start operations pass.
VelPoint1FUpdater::VelPoint1FUpdater(float seconds, float from, float to) : VelPoint1FUpdater(1, 0, seconds, from, to)
{
}

VelPoint1FUpdater::VelPoint1FUpdater(uint32_t loops, uint8_t flags, float seconds, float from, float to)
    : VelTransitionUpdater(kValue, 0)
{
    initTransition(loops, flags, seconds, from, to);
}

// The loop count goes through velLoops16 before the transition sees it. This class passes loops
// and flags ahead of the endpoints, the reverse of the 2-D and 3-D init calls, and sets the
// duration only after the transition is initialised.
void VelPoint1FUpdater::initTransition(uint32_t loops, uint8_t flags, float seconds, float from, float to)
{
    transition_.init(velLoops16(loops), flags, from, to);
    setDuration(seconds);
}

// One run, flags 0, no callback, and the current manager (null).
VelPoint1FUpdater* VelPoint1FUpdater::start(uint16_t propertyId, VelObject* target, float seconds, float from,
                                            float to)
{
    return startInManager(nullptr, propertyId, target, 1, 0, nullptr, nullptr, seconds, from, to);
}

// Same defaults as start, plus the callback object and callback that velStartUpdater receives.
VelPoint1FUpdater* VelPoint1FUpdater::startWithCallback(uint16_t propertyId, VelObject* target,
                                                        VelObject* callbackObject, FinishCallback callback,
                                                        float seconds, float from, float to)
{
    return startInManager(nullptr, propertyId, target, 1, 0, callbackObject, callback, seconds, from, to);
}

// The caller chooses loops and flags; no callback is attached.
VelPoint1FUpdater* VelPoint1FUpdater::startLooped(uint16_t propertyId, VelObject* target, uint32_t loops,
                                                  uint8_t flags, float seconds, float from, float to)
{
    return startInManager(nullptr, propertyId, target, loops, flags, nullptr, nullptr, seconds, from, to);
}

VelPoint1FUpdater* VelPoint1FUpdater::startLoopedWithCallback(uint16_t propertyId, VelObject* target,
                                                              uint32_t loops, uint8_t flags,
                                                              VelObject* callbackObject, FinishCallback callback,
                                                              float seconds, float from, float to)
{
    return startInManager(nullptr, propertyId, target, loops, flags, callbackObject, callback, seconds, from, to);
}

// The updater is fully initialised, duration included, before it gets its property id and is
// placed. A null manager selects the current one.
VelPoint1FUpdater* VelPoint1FUpdater::startInManager(VelObjectUpdateManager* manager, uint16_t propertyId,
                                                     VelObject* target, uint32_t loops, uint8_t flags,
                                                     VelObject* callbackObject, FinishCallback callback,
                                                     float seconds, float from, float to)
{
    auto* updater = new (std::nothrow) VelPoint1FUpdater(loops, flags, seconds, from, to);
    return startWithCode(updater, manager, propertyId, target, callbackObject, callback);
}

// Code 2; the transition is left for initTransition.
VelPoint2FUpdater::VelPoint2FUpdater() : VelTransitionUpdater(kPosition2D, 0)
{
}

// Delegates with loops 1 and flags 0.
VelPoint2FUpdater::VelPoint2FUpdater(const VelPoint2F* from, const VelPoint2F* to, float seconds)
    : VelPoint2FUpdater(from, to, 1, 0, seconds)
{
}

VelPoint2FUpdater::VelPoint2FUpdater(const VelPoint2F* from, const VelPoint2F* to, uint32_t loops, uint8_t flags,
                                     float seconds)
    : VelTransitionUpdater(kPosition2D, 0)
{
    initTransition(from, to, loops, flags, seconds);
}

void VelPoint2FUpdater::initTransition(const VelPoint2F* from, const VelPoint2F* to, uint32_t loops,
                                       uint8_t flags, float seconds)
{
    // Here the endpoints come first, then the loop count from velLoops16 and the flags; the
    // duration follows.
    transition_.init(from, to, velLoops16(loops), flags);
    setDuration(seconds);
}

// All 2-D start operations route through startLoopedWithCallback, so none of them can name a
// manager.
VelPoint2FUpdater* VelPoint2FUpdater::start(uint16_t propertyId, VelPoint2F from, VelPoint2F to,
                                            VelObject* target, float seconds)
{
    return startLoopedWithCallback(propertyId, from, to, target, 1, 0, nullptr, nullptr, seconds);
}

VelPoint2FUpdater* VelPoint2FUpdater::startWithCallback(uint16_t propertyId, VelPoint2F from, VelPoint2F to,
                                                        VelObject* target, VelObject* callbackObject,
                                                        FinishCallback callback, float seconds)
{
    return startLoopedWithCallback(propertyId, from, to, target, 1, 0, callbackObject, callback, seconds);
}

VelPoint2FUpdater* VelPoint2FUpdater::startLooped(uint16_t propertyId, VelPoint2F from, VelPoint2F to,
                                                  VelObject* target, uint32_t loops, uint8_t flags, float seconds)
{
    return startLoopedWithCallback(propertyId, from, to, target, loops, flags, nullptr, nullptr, seconds);
}

VelPoint2FUpdater* VelPoint2FUpdater::startLoopedWithCallback(uint16_t propertyId, VelPoint2F from, VelPoint2F to,
                                                              VelObject* target, uint32_t loops, uint8_t flags,
                                                              VelObject* callbackObject, FinishCallback callback,
                                                              float seconds)
{
    // from and to are taken by value. The constructor receives the addresses of these parameter
    // copies, which live until this call returns.
    auto* updater = new (std::nothrow) VelPoint2FUpdater(&from, &to, loops, flags, seconds);
    return startWithCode(updater, nullptr, propertyId, target, callbackObject, callback);
}

// Code 3; the transition is left for initTransition.
VelPoint3FUpdater::VelPoint3FUpdater() : VelTransitionUpdater(kPosition3D, 0)
{
}

// Delegates with loops 1 and flags 0.
VelPoint3FUpdater::VelPoint3FUpdater(const VelPoint3F* from, const VelPoint3F* to, float seconds)
    : VelPoint3FUpdater(from, to, 1, 0, seconds)
{
}

VelPoint3FUpdater::VelPoint3FUpdater(const VelPoint3F* from, const VelPoint3F* to, uint32_t loops, uint8_t flags,
                                     float seconds)
    : VelTransitionUpdater(kPosition3D, 0)
{
    initTransition(from, to, loops, flags, seconds);
}

void VelPoint3FUpdater::initTransition(const VelPoint3F* from, const VelPoint3F* to, uint32_t loops,
                                       uint8_t flags, float seconds)
{
    transition_.init(from, to, velLoops16(loops), flags);
    setDuration(seconds);
}

// As with the one-float class, every 3-D start operation passes a null manager to startInManager,
// the only one that accepts a caller's manager.
VelPoint3FUpdater* VelPoint3FUpdater::start(uint16_t propertyId, VelPoint3F from, VelPoint3F to,
                                            VelObject* target, float seconds)
{
    return startInManager(nullptr, propertyId, from, to, target, 1, 0, nullptr, nullptr, seconds);
}

VelPoint3FUpdater* VelPoint3FUpdater::startWithCallback(uint16_t propertyId, VelPoint3F from, VelPoint3F to,
                                                        VelObject* target, VelObject* callbackObject,
                                                        FinishCallback callback, float seconds)
{
    return startInManager(nullptr, propertyId, from, to, target, 1, 0, callbackObject, callback, seconds);
}

VelPoint3FUpdater* VelPoint3FUpdater::startLooped(uint16_t propertyId, VelPoint3F from, VelPoint3F to,
                                                  VelObject* target, uint32_t loops, uint8_t flags, float seconds)
{
    return startInManager(nullptr, propertyId, from, to, target, loops, flags, nullptr, nullptr, seconds);
}

VelPoint3FUpdater* VelPoint3FUpdater::startLoopedWithCallback(uint16_t propertyId, VelPoint3F from, VelPoint3F to,
                                                              VelObject* target, uint32_t loops, uint8_t flags,
                                                              VelObject* callbackObject, FinishCallback callback,
                                                              float seconds)
{
    return startInManager(nullptr, propertyId, from, to, target, loops, flags, callbackObject, callback, seconds);
}

VelPoint3FUpdater* VelPoint3FUpdater::startInManager(VelObjectUpdateManager* manager, uint16_t propertyId,
                                                     VelPoint3F from, VelPoint3F to, VelObject* target,
                                                     uint32_t loops, uint8_t flags, VelObject* callbackObject,
                                                     FinishCallback callback, float seconds)
{
    // Fully initialised, duration included, before startWithCode sets the property id and places
    // it.
    auto* updater = new (std::nothrow) VelPoint3FUpdater(&from, &to, loops, flags, seconds);
    return startWithCode(updater, manager, propertyId, target, callbackObject, callback);
}
