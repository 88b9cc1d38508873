// The point updaters: each owns a point transition and delivers its value
// every frame it moves (one float with code 1, a 2-D point with code 2, a
// 3-D point with code 3; the start operations take the code to use). One
// run takes the requested seconds. The start operations place the new
// updater in the given manager, or the current one; they answer the
// updater while a manager holds it, or null.
#pragma once

#include <cstdint>

#include "anim/VelPointTrans.h"
#include "anim/VelTransitionUpdater.h"

// Only used as a pointer parameter type, so a forward declaration is enough.
class VelObjectUpdateManager;

// One-float updater over a VelPoint1FTrans. Its start operations take the target before the
// seconds and endpoints, while the point classes take the endpoints first.
class VelPoint1FUpdater : public VelTransitionUpdater<VelPoint1FTrans> {
public:
    // Does not call initTransition; the transition is set up only by a later call to it.
    VelPoint1FUpdater();
    VelPoint1FUpdater(float seconds, float from, float to);
    // Same as calling initTransition on a default-constructed updater.
    VelPoint1FUpdater(uint32_t loops, uint8_t flags, float seconds, float from, float to);

    // Can re-initialise an existing updater: the endpoints, loops and flags are replaced and the
    // duration is reset to seconds.
    void initTransition(uint32_t loops, uint8_t flags, float seconds, float from, float to);

    // Loops 1, flags 0, no callback.
    static VelPoint1FUpdater* start(uint16_t propertyId, VelObject* target, float seconds, float from, float to);
    // callbackObject and callback go to velStartUpdater together with the target.
    static VelPoint1FUpdater* startWithCallback(uint16_t propertyId, VelObject* target, VelObject* callbackObject,
                                                FinishCallback callback, float seconds, float from, float to);
    static VelPoint1FUpdater* startLooped(uint16_t propertyId, VelObject* target, uint32_t loops, uint8_t flags,
                                          float seconds, float from, float to);
    static VelPoint1FUpdater* startLoopedWithCallback(uint16_t propertyId, VelObject* target, uint32_t loops,
                                                      uint8_t flags, VelObject* callbackObject,
                                                      FinishCallback callback, float seconds, float from, float to);
    // The only one-float start that accepts a manager; the other four pass null.
    static VelPoint1FUpdater* startInManager(VelObjectUpdateManager* manager, uint16_t propertyId, VelObject* target,
                                             uint32_t loops, uint8_t flags, VelObject* callbackObject,
                                             FinishCallback callback, float seconds, float from, float to);
};

// 2-D updater; endpoints arrive as pointers or references in the constructors and by value in the
// start operations.
class VelPoint2FUpdater : public VelTransitionUpdater<VelPoint2FTrans> {
public:
    VelPoint2FUpdater();
    VelPoint2FUpdater(const VelPoint2F* from, const VelPoint2F* to, float seconds);
    // Forwards the addresses of the references, so it behaves exactly like the pointer form.
    VelPoint2FUpdater(const VelPoint2F& from, const VelPoint2F& to, float seconds)
        : VelPoint2FUpdater(&from, &to, seconds)
    {
    }
    VelPoint2FUpdater(const VelPoint2F* from, const VelPoint2F* to, uint32_t loops, uint8_t flags, float seconds);

    // Endpoints first, the reverse of the one-float initTransition's parameter order.
    void initTransition(const VelPoint2F* from, const VelPoint2F* to, uint32_t loops, uint8_t flags, float seconds);

    // The 2-D class has no startInManager, so every 2-D start uses the current manager.
    static VelPoint2FUpdater* start(uint16_t propertyId, VelPoint2F from, VelPoint2F to, VelObject* target,
                                    float seconds);
    static VelPoint2FUpdater* startWithCallback(uint16_t propertyId, VelPoint2F from, VelPoint2F to,
                                                VelObject* target, VelObject* callbackObject,
                                                FinishCallback callback, float seconds);
    static VelPoint2FUpdater* startLooped(uint16_t propertyId, VelPoint2F from, VelPoint2F to, VelObject* target,
                                          uint32_t loops, uint8_t flags, float seconds);
    static VelPoint2FUpdater* startLoopedWithCallback(uint16_t propertyId, VelPoint2F from, VelPoint2F to,
                                                      VelObject* target, uint32_t loops, uint8_t flags,
                                                      VelObject* callbackObject, FinishCallback callback,
                                                      float seconds);
};

// 3-D updater; unlike the 2-D class it has no reference constructor, but it does offer
// startInManager.
class VelPoint3FUpdater : public VelTransitionUpdater<VelPoint3FTrans> {
public:
    VelPoint3FUpdater();
    VelPoint3FUpdater(const VelPoint3F* from, const VelPoint3F* to, float seconds);
    VelPoint3FUpdater(const VelPoint3F* from, const VelPoint3F* to, uint32_t loops, uint8_t flags, float seconds);

    // Endpoints first, matching the 2-D class.
    void initTransition(const VelPoint3F* from, const VelPoint3F* to, uint32_t loops, uint8_t flags, float seconds);

    static VelPoint3FUpdater* start(uint16_t propertyId, VelPoint3F from, VelPoint3F to, VelObject* target,
                                    float seconds);
    static VelPoint3FUpdater* startWithCallback(uint16_t propertyId, VelPoint3F from, VelPoint3F to,
                                                VelObject* target, VelObject* callbackObject,
                                                FinishCallback callback, float seconds);
    static VelPoint3FUpdater* startLooped(uint16_t propertyId, VelPoint3F from, VelPoint3F to, VelObject* target,
                                          uint32_t loops, uint8_t flags, float seconds);
    static VelPoint3FUpdater* startLoopedWithCallback(uint16_t propertyId, VelPoint3F from, VelPoint3F to,
                                                      VelObject* target, uint32_t loops, uint8_t flags,
                                                      VelObject* callbackObject, FinishCallback callback,
                                                      float seconds);
    // The only 3-D start that accepts a manager; the four others pass null.
    static VelPoint3FUpdater* startInManager(VelObjectUpdateManager* manager, uint16_t propertyId, VelPoint3F from,
                                             VelPoint3F to, VelObject* target, uint32_t loops, uint8_t flags,
                                             VelObject* callbackObject, FinishCallback callback, float seconds);
};
