// The colour updaters: each owns a colour transition and delivers its
// value every frame it moves. One pass takes the requested seconds (the
// speed is the distance over the seconds). The static start operations
// place a new updater in the current activity's update manager (else the
// application's), which owns it until it finishes; they answer the
// updater while the manager holds it, or null.
#pragma once

#include <cstdint>

#include "anim/VelColorTrans.h"
#include "anim/VelTransitionUpdater.h"

// Drives a single float. Unlike the colour-object updaters, the caller picks both the property
// code and the index, and the ends are plain floats.
class VelColor1FUpdater : public VelTransitionUpdater<VelColor1FTrans> {
public:
    // Code 9 (grey), 0 to 0.
    VelColor1FUpdater();
    // Runs one loop with flags 0.
    VelColor1FUpdater(uint16_t propertyId, int32_t index, float seconds, float from, float to);
    // loops is 32-bit here; initTransition narrows it to the transition's 16-bit count with
    // velLoops16.
    VelColor1FUpdater(uint16_t propertyId, int32_t index, uint32_t loops, uint8_t flags, float seconds, float from,
                      float to);

    // The default constructor skips this step, so a default-made updater keeps its transition's
    // default ends until this is called.
    void initTransition(uint32_t loops, uint8_t flags, float seconds, float from, float to);

    // Each of the four start forms returns what startLoopedWithCallback returns.
    static VelColor1FUpdater* start(uint16_t propertyId, int32_t index, VelObject* target, float seconds,
                                    float from, float to);
    static VelColor1FUpdater* startWithCallback(uint16_t propertyId, int32_t index, VelObject* target,
                                                VelObject* callbackObject, FinishCallback callback, float seconds,
                                                float from, float to);
    static VelColor1FUpdater* startLooped(uint16_t propertyId, int32_t index, VelObject* target, uint32_t loops,
                                          uint8_t flags, float seconds, float from, float to);
    // In the parameter order, loops and flags come before the callback pair, and seconds comes
    // before the float ends.
    static VelColor1FUpdater* startLoopedWithCallback(uint16_t propertyId, int32_t index, VelObject* target,
                                                      uint32_t loops, uint8_t flags, VelObject* callbackObject,
                                                      FinishCallback callback, float seconds, float from, float to);
};

// Code 10 (diffuse colour).
class VelColor3FUpdater : public VelTransitionUpdater<VelColor3FTrans> {
public:
    // Uses code 10, index 0 and the default transition, with no setDuration call.
    VelColor3FUpdater();
    // Runs one loop with flags 0.
    VelColor3FUpdater(int32_t index, const VelColor3F* from, const VelColor3F* to, float seconds);
    VelColor3FUpdater(int32_t index, const VelColor3F* from, const VelColor3F* to, uint32_t loops, uint8_t flags,
                      float seconds);

    // Copies the pointed-to ends into the transition; null ends give default colours.
    void initTransition(const VelColor3F* from, const VelColor3F* to, uint32_t loops, uint8_t flags, float seconds);

    // Takes the colours by value, so callers may pass temporaries.
    static VelColor3FUpdater* start(int32_t index, VelColor3F from, VelColor3F to, VelObject* target, float seconds);
    static VelColor3FUpdater* startWithCallback(int32_t index, VelColor3F from, VelColor3F to, VelObject* target,
                                                VelObject* callbackObject, FinishCallback callback, float seconds);
    static VelColor3FUpdater* startLooped(int32_t index, VelColor3F from, VelColor3F to, VelObject* target,
                                          uint32_t loops, uint8_t flags, float seconds);
    // All the other three-component start forms end here.
    static VelColor3FUpdater* startLoopedWithCallback(int32_t index, VelColor3F from, VelColor3F to,
                                                      VelObject* target, uint32_t loops, uint8_t flags,
                                                      VelObject* callbackObject, FinishCallback callback,
                                                      float seconds);
};

// Code 11 (colour with alpha).
class VelColor4FUpdater : public VelTransitionUpdater<VelColor4FTrans> {
public:
    // Uses code 11, index 0 and the default transition.
    VelColor4FUpdater();
    VelColor4FUpdater(int32_t index, const VelColor4F* from, const VelColor4F* to, float seconds);
    VelColor4FUpdater(int32_t index, const VelColor4F* from, const VelColor4F* to, uint32_t loops, uint8_t flags,
                      float seconds);

    void initTransition(const VelColor4F* from, const VelColor4F* to, uint32_t loops, uint8_t flags, float seconds);

    // There is no start form without a callback; the other updaters pass a null callback object
    // and callback to mean none.
    static VelColor4FUpdater* startWithCallback(int32_t index, VelColor4F from, VelColor4F to, VelObject* target,
                                                VelObject* callbackObject, FinishCallback callback, float seconds);
    static VelColor4FUpdater* startLoopedWithCallback(int32_t index, VelColor4F from, VelColor4F to,
                                                      VelObject* target, uint32_t loops, uint8_t flags,
                                                      VelObject* callbackObject, FinishCallback callback,
                                                      float seconds);
};

// Code 12, index 0.
class VelColorMulti4FUpdater : public VelTransitionUpdater<VelColorMulti4FTrans> {
public:
    // Uses code 12 and index 0.
    VelColorMulti4FUpdater();
    VelColorMulti4FUpdater(const VelColorMulti4F* from, const VelColorMulti4F* to, float seconds);
    VelColorMulti4FUpdater(const VelColorMulti4F* from, const VelColorMulti4F* to, uint32_t loops, uint8_t flags,
                           float seconds);

    void initTransition(const VelColorMulti4F* from, const VelColorMulti4F* to, uint32_t loops, uint8_t flags,
                        float seconds);

    // Returns void, unlike the other updaters' start functions, so the started updater is not
    // handed back.
    static void startWithCallback(const VelColorMulti4F* from, const VelColorMulti4F* to, VelObject* target,
                                  VelObject* callbackObject, FinishCallback callback, float seconds);
    // Loops and flags come before the target here; in the other start functions the target comes
    // first.
    static void startLoopedWithCallback(const VelColorMulti4F* from, const VelColorMulti4F* to, uint32_t loops,
                                        uint8_t flags, VelObject* target, VelObject* callbackObject,
                                        FinishCallback callback, float seconds);
};
