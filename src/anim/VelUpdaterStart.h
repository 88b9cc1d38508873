// What the value updaters share: the speed that covers a transition's
// distance in the requested seconds, the saturating loop count, and the
// start core that hands a new updater to an update manager.
#pragma once

#include <cstdint>

#include "app/VelObjectUpdateManager.h"
#include "app/VelUpdater.h"

// distance / seconds; 1.0 for a zero distance or seconds <= 0.
inline float velTransitionSpeed(float distance, float seconds)
{
    return distance != 0.0f && seconds > 0.0f ? distance / seconds : 1.0f;
}

// Loop counts arrive as 32 bits; a progress counts 16.
inline uint16_t velLoops16(uint32_t loops)
{
    return loops > 0xFFFF ? uint16_t(0xFFFF) : static_cast<uint16_t>(loops);
}

// Adds the target and the finish callback, hands the updater to the
// manager (the current one when null: the activity's, else the
// application's) and gives up the creator's reference. The updater while
// a manager holds it; null when none could.
template <typename U>
U* velStartUpdater(U* updater, VelObjectUpdateManager* manager, VelObject* target, VelObject* callbackObject,
                   VelUpdater::FinishCallback callback)
{
    if (!updater)
        return nullptr;
    updater->addTarget(target);
    updater->setFinishCallback(callbackObject, callback);
    if (!manager)
        manager = VelUpdater::currentManager();
    if (manager)
        manager->addUpdater(updater, false);
    return velRelease(updater) > 0 ? updater : nullptr;
}
