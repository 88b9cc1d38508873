/*
 * Builds and launches the colour updaters. Each constructor passes a property code and an index to
 * the VelTransitionUpdater base. initTransition then sets up the owned transition with its ends,
 * its flags and a loop count narrowed by velLoops16, and hands the requested seconds to
 * setDuration. The static start functions differ only in which of loops, flags and callback they
 * fix. Each of them ends in a startLoopedWithCallback that allocates with nothrow new and passes
 * the result to velStartUpdater, with a null second argument, the target and the callback pair.
 */
#include "anim/VelColorUpdaters.h"

#include <new>

namespace {

// These are the property codes handed to the base. Only the one-float updater takes its code from
// the caller, and its default constructor alone uses kGrey.
constexpr uint16_t kGrey = 9;
constexpr uint16_t kDiffuse = 10;
constexpr uint16_t kColor = 11;
constexpr uint16_t kMultiColor = 12;

}  // namespace

// There is no initTransition call here, so transition_ keeps its default state (one loop, flags 0,
// both ends 0) and setDuration is never reached.
VelColor1FUpdater::VelColor1FUpdater() : VelTransitionUpdater(kGrey, 0)
{
}

// Runs a single pass with loops 1 and flags 0 by delegating to the full constructor.
VelColor1FUpdater::VelColor1FUpdater(uint16_t propertyId, int32_t index, float seconds, float from, float to)
    : VelColor1FUpdater(propertyId, index, 1, 0, seconds, from, to)
{
}

VelColor1FUpdater::VelColor1FUpdater(uint16_t propertyId, int32_t index, uint32_t loops, uint8_t flags,
                                     float seconds, float from, float to)
    : VelTransitionUpdater(propertyId, index)
{
    initTransition(loops, flags, seconds, from, to);
}

// loops is 32-bit here but the transition takes 16 bits, so it passes through velLoops16. init
// sets the progress duration to |to - from| (0.2 to 0.8 gives 0.6), and seconds goes separately to
// setDuration after init.
void VelColor1FUpdater::initTransition(uint32_t loops, uint8_t flags, float seconds, float from, float to)
{
    transition_.init(velLoops16(loops), flags, from, to);
    setDuration(seconds);
}

VelColor1FUpdater* VelColor1FUpdater::start(uint16_t propertyId, int32_t index, VelObject* target, float seconds,
                                            float from, float to)
{
    // The convenience forms fix loops at 1, flags at 0 and/or a null callback object and callback,
    // then share one construction path.
    return startLoopedWithCallback(propertyId, index, target, 1, 0, nullptr, nullptr, seconds, from, to);
}

VelColor1FUpdater* VelColor1FUpdater::startWithCallback(uint16_t propertyId, int32_t index, VelObject* target,
                                                        VelObject* callbackObject, FinishCallback callback,
                                                        float seconds, float from, float to)
{
    return startLoopedWithCallback(propertyId, index, target, 1, 0, callbackObject, callback, seconds, from, to);
}

VelColor1FUpdater* VelColor1FUpdater::startLooped(uint16_t propertyId, int32_t index, VelObject* target,
                                                  uint32_t loops, uint8_t flags, float seconds, float from, float to)
{
    return startLoopedWithCallback(propertyId, index, target, loops, flags, nullptr, nullptr, seconds, from, to);
}

VelColor1FUpdater* VelColor1FUpdater::startLoopedWithCallback(uint16_t propertyId, int32_t index,
                                                              VelObject* target, uint32_t loops, uint8_t flags,
                                                              VelObject* callbackObject, FinishCallback callback,
                                                              float seconds, float from, float to)
{
    // nothrow new yields null instead of throwing when memory runs out. That pointer goes straight
    // to velStartUpdater, whose result is returned unchanged.
    auto* updater = new (std::nothrow) VelColor1FUpdater(propertyId, index, loops, flags, seconds, from, to);
    return velStartUpdater(updater, nullptr, target, callbackObject, callback);
}

// Leaves the index at 0 and the transition as its own default constructor made it, with null ends
// and so default colours.
VelColor3FUpdater::VelColor3FUpdater() : VelTransitionUpdater(kDiffuse, 0)
{
}

VelColor3FUpdater::VelColor3FUpdater(int32_t index, const VelColor3F* from, const VelColor3F* to, float seconds)
    : VelColor3FUpdater(index, from, to, 1, 0, seconds)
{
}

VelColor3FUpdater::VelColor3FUpdater(int32_t index, const VelColor3F* from, const VelColor3F* to, uint32_t loops,
                                     uint8_t flags, float seconds)
    : VelTransitionUpdater(kDiffuse, index)
{
    initTransition(from, to, loops, flags, seconds);
}

// The transition copies the pointed-to ends and turns null ends into default colours, so the
// caller's colours need not outlive this call.
void VelColor3FUpdater::initTransition(const VelColor3F* from, const VelColor3F* to, uint32_t loops,
                                       uint8_t flags, float seconds)
{
    transition_.init(from, to, velLoops16(loops), flags);
    setDuration(seconds);
}

// from and to arrive by value. Their addresses reach the constructor, which copies them into the
// transition before these parameters go out of scope.
VelColor3FUpdater* VelColor3FUpdater::start(int32_t index, VelColor3F from, VelColor3F to, VelObject* target,
                                            float seconds)
{
    return startLoopedWithCallback(index, from, to, target, 1, 0, nullptr, nullptr, seconds);
}

VelColor3FUpdater* VelColor3FUpdater::startWithCallback(int32_t index, VelColor3F from, VelColor3F to,
                                                        VelObject* target, VelObject* callbackObject,
                                                        FinishCallback callback, float seconds)
{
    return startLoopedWithCallback(index, from, to, target, 1, 0, callbackObject, callback, seconds);
}

VelColor3FUpdater* VelColor3FUpdater::startLooped(int32_t index, VelColor3F from, VelColor3F to, VelObject* target,
                                                  uint32_t loops, uint8_t flags, float seconds)
{
    return startLoopedWithCallback(index, from, to, target, loops, flags, nullptr, nullptr, seconds);
}

VelColor3FUpdater* VelColor3FUpdater::startLoopedWithCallback(int32_t index, VelColor3F from, VelColor3F to,
                                                              VelObject* target, uint32_t loops, uint8_t flags,
                                                              VelObject* callbackObject, FinishCallback callback,
                                                              float seconds)
{
    // Same launch path as the one-float form: a null allocation result is passed on to
    // velStartUpdater as it is.
    auto* updater = new (std::nothrow) VelColor3FUpdater(index, &from, &to, loops, flags, seconds);
    return velStartUpdater(updater, nullptr, target, callbackObject, callback);
}

// The four-component default uses code kColor and index 0 and leaves the transition's default
// ends.
VelColor4FUpdater::VelColor4FUpdater() : VelTransitionUpdater(kColor, 0)
{
}

VelColor4FUpdater::VelColor4FUpdater(int32_t index, const VelColor4F* from, const VelColor4F* to, float seconds)
    : VelColor4FUpdater(index, from, to, 1, 0, seconds)
{
}

VelColor4FUpdater::VelColor4FUpdater(int32_t index, const VelColor4F* from, const VelColor4F* to, uint32_t loops,
                                     uint8_t flags, float seconds)
    : VelTransitionUpdater(kColor, index)
{
    initTransition(from, to, loops, flags, seconds);
}

void VelColor4FUpdater::initTransition(const VelColor4F* from, const VelColor4F* to, uint32_t loops,
                                       uint8_t flags, float seconds)
{
    transition_.init(from, to, velLoops16(loops), flags);
    setDuration(seconds);
}

// Four components have only the callback forms; this one fixes one loop and flags 0.
VelColor4FUpdater* VelColor4FUpdater::startWithCallback(int32_t index, VelColor4F from, VelColor4F to,
                                                        VelObject* target, VelObject* callbackObject,
                                                        FinishCallback callback, float seconds)
{
    return startLoopedWithCallback(index, from, to, target, 1, 0, callbackObject, callback, seconds);
}

VelColor4FUpdater* VelColor4FUpdater::startLoopedWithCallback(int32_t index, VelColor4F from, VelColor4F to,
                                                              VelObject* target, uint32_t loops, uint8_t flags,
                                                              VelObject* callbackObject, FinishCallback callback,
                                                              float seconds)
{
    // The by-value ends are copied into the transition through their addresses during
    // construction.
    auto* updater = new (std::nothrow) VelColor4FUpdater(index, &from, &to, loops, flags, seconds);
    return velStartUpdater(updater, nullptr, target, callbackObject, callback);
}

VelColorMulti4FUpdater::VelColorMulti4FUpdater() : VelTransitionUpdater(kMultiColor, 0)
{
}

VelColorMulti4FUpdater::VelColorMulti4FUpdater(const VelColorMulti4F* from, const VelColorMulti4F* to,
                                               float seconds)
    : VelColorMulti4FUpdater(from, to, 1, 0, seconds)
{
}

VelColorMulti4FUpdater::VelColorMulti4FUpdater(const VelColorMulti4F* from, const VelColorMulti4F* to,
                                               uint32_t loops, uint8_t flags, float seconds)
    : VelTransitionUpdater(kMultiColor, 0)
{
    initTransition(from, to, loops, flags, seconds);
}

void VelColorMulti4FUpdater::initTransition(const VelColorMulti4F* from, const VelColorMulti4F* to, uint32_t loops,
                                            uint8_t flags, float seconds)
{
    // The multi-colour init also clears the cached delta before it recomputes, so a reinitialised
    // updater keeps no sub-colour deltas from earlier ends.
    transition_.init(from, to, velLoops16(loops), flags);
    setDuration(seconds);
}

// Returns nothing: the updater from startLoopedWithCallback is not handed back.
void VelColorMulti4FUpdater::startWithCallback(const VelColorMulti4F* from, const VelColorMulti4F* to,
                                               VelObject* target, VelObject* callbackObject,
                                               FinishCallback callback, float seconds)
{
    startLoopedWithCallback(from, to, 1, 0, target, callbackObject, callback, seconds);
}

// Unlike the other start functions, loops and flags come before the target here, and the ends are
// pointers that the transition copies.
void VelColorMulti4FUpdater::startLoopedWithCallback(const VelColorMulti4F* from, const VelColorMulti4F* to,
                                                     uint32_t loops, uint8_t flags, VelObject* target,
                                                     VelObject* callbackObject, FinishCallback callback,
                                                     float seconds)
{
    auto* updater = new (std::nothrow) VelColorMulti4FUpdater(from, to, loops, flags, seconds);
    // velStartUpdater's result is discarded, so the caller has no pointer to the started updater.
    velStartUpdater(updater, nullptr, target, callbackObject, callback);
}
