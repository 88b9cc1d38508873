// Turns a rotation about a fixed axis from one angle to another and
// delivers the quaternion (code 28) every frame it moves; one run takes
// the requested seconds. The start operations place it in the current
// activity's update manager (else the application's) and answer it while
// the manager holds it, or null.
#pragma once

#include <cstdint>

#include "anim/VelQuaternion4FTrans.h"
#include "anim/VelTransitionUpdater.h"

class VelQuaternion4FUpdater : public VelTransitionUpdater<VelQuaternion4FTrans> {
public:
    VelQuaternion4FUpdater();
    VelQuaternion4FUpdater(const VelPoint3F* axis, float seconds, float from, float to);
    VelQuaternion4FUpdater(const VelPoint3F* axis, uint32_t loops, uint8_t flags, float seconds, float from, float to);

    void initTransition(const VelPoint3F* axis, uint32_t loops, uint8_t flags, float seconds, float from, float to);

    static VelQuaternion4FUpdater* start(const VelPoint3F* axis, VelObject* target, float seconds, float from,
                                         float to);
    static VelQuaternion4FUpdater* startWithCallback(const VelPoint3F* axis, VelObject* target,
                                                     VelObject* callbackObject, FinishCallback callback,
                                                     float seconds, float from, float to);
    static VelQuaternion4FUpdater* startLooped(const VelPoint3F* axis, VelObject* target, uint32_t loops,
                                               uint8_t flags, float seconds, float from, float to);
    static VelQuaternion4FUpdater* startLoopedWithCallback(const VelPoint3F* axis, VelObject* target,
                                                           uint32_t loops, uint8_t flags, VelObject* callbackObject,
                                                           FinishCallback callback, float seconds, float from,
                                                           float to);
};
