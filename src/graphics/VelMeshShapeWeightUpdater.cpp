/*
 * Each constructor passes code 37 and the index to the transition base; the full constructor then
 * sets the transition and the duration. Every start helper forwards to startLoopedWithCallback and
 * fills in one loop, flags 0 and no callback where none is given.
 */
#include "graphics/VelMeshShapeWeightUpdater.h"

#include <new>

#include "anim/VelUpdaterStart.h"

// Calls no initTransition, so the transition stays as the base leaves it.
VelMeshShapeWeightUpdater::VelMeshShapeWeightUpdater() : VelTransitionUpdater(kPropertyShapeWeight, 0) {}

VelMeshShapeWeightUpdater::VelMeshShapeWeightUpdater(int32_t index, float seconds, float from, float to)
    : VelMeshShapeWeightUpdater(index, 1, 0, seconds, from, to)
{
}

VelMeshShapeWeightUpdater::VelMeshShapeWeightUpdater(int32_t index, uint16_t loops, uint8_t flags, float seconds,
                                                     float from, float to)
    : VelTransitionUpdater(kPropertyShapeWeight, index)
{
    initTransition(loops, flags, seconds, from, to);
}

VelMeshShapeWeightUpdater::~VelMeshShapeWeightUpdater() = default;

void VelMeshShapeWeightUpdater::initTransition(uint16_t loops, uint8_t flags, float seconds, float from, float to)
{
    transition_.init(loops, flags, from, to);
    setDuration(seconds);
}

VelMeshShapeWeightUpdater* VelMeshShapeWeightUpdater::start(int32_t index, VelObject* target, float seconds,
                                                            float from, float to)
{
    return startLoopedWithCallback(index, target, 1, 0, nullptr, nullptr, seconds, from, to);
}

VelMeshShapeWeightUpdater* VelMeshShapeWeightUpdater::startWithCallback(int32_t index, VelObject* target,
                                                                        VelObject* callbackObject,
                                                                        FinishCallback callback, float seconds,
                                                                        float from, float to)
{
    return startLoopedWithCallback(index, target, 1, 0, callbackObject, callback, seconds, from, to);
}

VelMeshShapeWeightUpdater* VelMeshShapeWeightUpdater::startLooped(int32_t index, VelObject* target, uint16_t loops,
                                                                  uint8_t flags, float seconds, float from, float to)
{
    return startLoopedWithCallback(index, target, loops, flags, nullptr, nullptr, seconds, from, to);
}

VelMeshShapeWeightUpdater* VelMeshShapeWeightUpdater::startLoopedWithCallback(int32_t index, VelObject* target,
                                                                              uint16_t loops, uint8_t flags,
                                                                              VelObject* callbackObject,
                                                                              FinishCallback callback,
                                                                              float seconds, float from, float to)
{
    // Allocates without throwing and passes the updater to velStartUpdater with the target and the
    // callback, so the result is whatever velStartUpdater returns.
    auto* updater = new (std::nothrow) VelMeshShapeWeightUpdater(index, loops, flags, seconds, from, to);
    return velStartUpdater(updater, nullptr, target, callbackObject, callback);
}
